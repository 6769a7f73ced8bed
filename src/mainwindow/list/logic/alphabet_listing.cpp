/*
 * Builds list clauses that are meant to be listed group after group, one for each sign or kana.
 * Each clause states its test twice, as SQL with bound values and as a HeadwordTest for the list
 * in memory; both must select the same rows in the same order, so a change to one has to be made
 * in the other.
 */
#include "mainwindow/list/logic/alphabet_listing.h"

#include "mainwindow/list/logic/alphabet_filter.h"

namespace mainwindow::alphabet {

namespace {
// The properties row is the dictionary's first row.
const QString kNotProperties = QStringLiteral("WHERE ID <> 1 AND ");

// The text is escaped before the "%" is added, so only that last character acts as a wildcard.
QVariantList startsWith(const QString &text) { return {dico::escapeLike(text) + QLatin1Char('%')}; }
}  // namespace

std::vector<dico::ListClause> signGroups(dico::CharTable signs) {
    std::vector<dico::ListClause> out;
    for (size_t i = 0; i < signs.size(); ++i) {
        const QString sign = dico::Element(signs, qsizetype(i));
        // An empty sign would give the pattern "%", which matches every headword.
        if (sign.isEmpty()) continue;
        dico::HeadwordTest test;
        test.id = dico::HeadwordTest::Id::NotProperties;
        test.anyOf.push_back({dico::HeadwordTest::Column::MotAscii, startsWith(sign).first().toString()});
        out.push_back({kNotProperties + QStringLiteral("mot_ascii LIKE ? ESCAPE '\\' ") + defaultListOrder(),
                       startsWith(sign), test});
    }
    return out;
}

std::vector<dico::ListClause> japaneseGroups() {
    std::vector<dico::ListClause> out;
    dico::HeadwordTest properties;
    properties.id = dico::HeadwordTest::Id::OnlyProperties;
    // This group has no headword test. The later groups exclude ID 1, so the properties row
    // appears once, at the top.
    out.push_back({QStringLiteral("WHERE ID = 1"), {}, properties});
    for (size_t i = 0; i < dico::japonais.size(); ++i) {
        const QVariantList kana = startsWith(dico::Element(dico::japonais, qsizetype(i)));
        dico::HeadwordTest test;
        test.id = dico::HeadwordTest::Id::NotProperties;
        // Has to agree with the ORDER BY mot below; signGroups sorts by mot_ascii and leaves this
        // field alone.
        test.order = dico::HeadwordTest::Column::Mot;
        test.anyOf.push_back({dico::HeadwordTest::Column::Mot, kana.first().toString()});
        out.push_back(
            {kNotProperties + QStringLiteral("mot LIKE ? ESCAPE '\\' ORDER BY mot COLLATE NOCASE ASC, ID"),
             kana, test});
    }
    for (dico::CharTable signs : {dico::debut_caracteres_ASCII, dico::fin_caracteres_ASCII})
        for (auto &group : signGroups(signs)) out.push_back(std::move(group));
    return out;
}

}  // namespace mainwindow::alphabet
