#pragma once
// What a list clause selects when it tests only the columns the headword list keeps (ID, mot,
// mot_ascii, tag, visible), said so that the list can be answered from memory. The clause's
// SQL stays the reference: the memory answer lists the same rows in the same order.
#include <QString>
#include <optional>
#include <vector>

namespace dico {

struct HeadwordTest {
    enum class Column : unsigned char { Mot, MotAscii };

    // column LIKE pattern ESCAPE '\'
    struct Like {
        Column column = Column::MotAscii;
        QString pattern;
        bool operator==(const Like &) const = default;
    };

    // tag IS NOT NULL AND tag <> '' AND tag <op> value; op is one of = <> < <= > >=.
    struct Tag {
        QString op;
        qint64 value = 0;
        bool operator==(const Tag &) const = default;
    };

    // ID <> 1, or ID = 1.
    enum class Id : unsigned char { Any, NotProperties, OnlyProperties };

    // (tag IS NULL OR tag <> 2147483647) and visible = 1, or and (visible IS NULL OR visible <> 1).
    enum class Shown : unsigned char { Any, Visible, Hidden };

    std::vector<Like> anyOf;  // joined by OR; no test when empty
    Id id = Id::Any;
    std::optional<Tag> tag;
    Shown shown = Shown::Any;
    Column order = Column::MotAscii;  // ORDER BY <order> COLLATE NOCASE ASC, ID

    bool operator==(const HeadwordTest &) const = default;
};

}  // namespace dico
