#pragma once
// The headword list's rows in memory: the columns, one array each, and their texts.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <vector>

#include "dictionary/entries/entry_list.h"

namespace dico {

// The columns, one array each, the texts in one block of UTF-8 bytes. A row keeps its slot
// for the store's life; a deleted row's slot stays, marked dead.
class HeadwordStore {
public:
    using Slot = quint32;

    int slotCount() const { return int(ids_.size()); }
    bool live(Slot s) const { return !(flags_[s] & kDead); }
    qint64 id(Slot s) const { return ids_[s]; }
    // The headword as listed (the properties row listed first shows it less two characters).
    QString headword(Slot s) const;
    QByteArrayView motBytes(Slot s) const { return view(texts_[s].mot); }
    QByteArrayView keyBytes(Slot s) const { return view(texts_[s].key); }
    bool motNull(Slot s) const { return flags_[s] & kMotNull; }
    bool keyNull(Slot s) const { return flags_[s] & kKeyNull; }
    bool tagNull(Slot s) const { return flags_[s] & kTagNull; }
    qint64 tag(Slot s) const { return tags_[s]; }  // 0 when NULL, as a listed row reads it
    bool visible(Slot s) const { return flags_[s] & kVisible; }
    // Whether the visible flag hides the row: 0 or NULL. (1 shows it; any other number, which
    // only another program writes, does neither.)
    bool hidden(Slot s) const {
        return !(flags_[s] & kVisible) && !std::binary_search(oddVisible_.begin(), oddVisible_.end(), s);
    }
    bool isPropertiesRow(Slot s) const { return flags_[s] & kPropertiesTagged; }
    // A row of a damaged file whose columns could not all be read: listed by its headword when
    // that could be read (empty otherwise), sorted by it, untagged and shown.
    bool unreadable(Slot s) const { return std::binary_search(unreadable_.begin(), unreadable_.end(), s); }
    bool anyUnreadable() const { return !unreadable_.empty(); }

    Row row(Slot s, bool shortened = false) const;

    // Bytes held for the rows (the arrays and the text block).
    std::size_t memoryBytes() const;

private:
    friend class HeadwordIndex;
    struct Span {
        quint32 offset = 0;
        quint32 size = 0;
    };
    struct Texts {
        Span mot, key;
    };
    enum : unsigned char {
        kVisible = 1,
        kMotNull = 2,
        kKeyNull = 4,
        kTagNull = 8,
        kDead = 16,
        kPropertiesTagged = 32,  // the tag is the properties row's
        kMotPlain = 64,          // the texts are plain (isPlainText): LIKE compares their bytes
        kKeyPlain = 128,
    };
    QByteArrayView view(Span s) const { return QByteArrayView(text_.constData() + s.offset, s.size); }
    Span append(QByteArrayView bytes);
    void setOddVisible(Slot s, bool odd);
    // Forgets the rows from slot `rows` on, their texts from `textSize` on.
    void truncate(Slot rows, qsizetype textSize);

    std::vector<qint64> ids_;
    std::vector<qint64> tags_;
    std::vector<Texts> texts_;
    std::vector<unsigned char> flags_;
    std::vector<Slot> oddVisible_;  // the rows whose visible flag is neither 1, 0 nor NULL, by slot
    std::vector<Slot> unreadable_;  // by slot
    QByteArray text_;
    qsizetype unusedText_ = 0;  // bytes of texts replaced or deleted
};

}  // namespace dico
