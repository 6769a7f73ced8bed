/*
 * Reads and maintains the rows' column arrays and the shared text block, where each text is found
 * by offset and size.
 */
#include "dictionary/entries/headword_store.h"

#include <algorithm>

#include "platform/database.h"

namespace dico {

QString HeadwordStore::headword(Slot s) const {
    const QByteArrayView bytes = motBytes(s);
    return motNull(s) ? QString() : platform::utf8Text(bytes);
}

Row HeadwordStore::row(Slot s, bool shortened) const {
    QString mot = headword(s);
    if (shortened) mot = mot.mid(2);
    return {id(s), mot, tag(s), visible(s)};
}

// The offsets stay valid when the block grows and moves; a view taken before the append may not.
HeadwordStore::Span HeadwordStore::append(QByteArrayView bytes) {
    const Span span{quint32(text_.size()), quint32(bytes.size())};
    text_.append(bytes);
    return span;
}

// Slot numbers from `rows` on are given out again, so both side lists must drop them, or a new row
// would inherit an old mark.
void HeadwordStore::truncate(Slot rows, qsizetype textSize) {
    ids_.resize(rows);
    tags_.resize(rows);
    texts_.resize(rows);
    flags_.resize(rows);
    text_.truncate(textSize);
    std::erase_if(oddVisible_, [&](Slot s) { return s >= rows; });
    std::erase_if(unreadable_, [&](Slot s) { return s >= rows; });
}

// Keeps the list sorted and without duplicates, as the binary search in hidden() needs; repeating
// a call changes nothing.
void HeadwordStore::setOddVisible(Slot s, bool odd) {
    const auto at = std::lower_bound(oddVisible_.begin(), oddVisible_.end(), s);
    const bool listed = at != oddVisible_.end() && *at == s;
    if (odd && !listed)
        oddVisible_.insert(at, s);
    else if (!odd && listed)
        oddVisible_.erase(at);
}

std::size_t HeadwordStore::memoryBytes() const {
    return ids_.capacity() * sizeof(qint64) + tags_.capacity() * sizeof(qint64) +
           texts_.capacity() * sizeof(Texts) + flags_.capacity() + oddVisible_.capacity() * sizeof(Slot) +
           std::size_t(text_.capacity());
}

}  // namespace dico
