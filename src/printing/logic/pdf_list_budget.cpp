/*
 * Measures how much of one PDF's budget the written entries use up. A page's start tags and
 * characters are counted, added to the running totals, and the new totals are kept only when the
 * combined share stays within the limits.
 */
#include "printing/logic/pdf_list_budget.h"

namespace printing {

qint64 writtenElements(const QString &copy) {
    qint64 n = 0;
    // Stops one short because each "<" is judged by the character after it; an empty copy gives -1
    // and no pass.
    const qsizetype end = copy.size() - 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (copy[i] != QLatin1Char('<')) continue;
        const char16_t next = copy[i + 1].unicode();
        if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')) ++n;
    }
    return n;
}

QString writtenBody(const QString &copy) {
    const qsizetype open = copy.indexOf(QLatin1String("<body"));
    if (open < 0) return {};
    const qsizetype start = copy.indexOf(QLatin1Char('>'), open);
    const qsizetype close = copy.lastIndexOf(QLatin1String("</body>"));
    if (start < 0 || close < start) return {};
    return copy.mid(start + 1, close - start - 1);
}

bool ListBudget::bears(qint64 elements, qint64 characters) const {
    // elements / elementLimit + characters / characterLimit <= 1, in whole numbers (each term
    // below a few times 10^14).
    if (elements > elementLimit_ || characters > characterLimit_) return false;
    // With the default limits, 50,000 elements and 6,000,000 characters give 6e11 + 6e11 = 1.2e12,
    // exactly the limit: accepted, and one more character is refused.
    return elements * characterLimit_ + characters * elementLimit_ <= elementLimit_ * characterLimit_;
}

bool ListBudget::take(const QString &written) {
    const qint64 elements = elements_ + writtenElements(written);
    const qint64 characters = characters_ + written.size();
    if (!bears(elements, characters)) return false;
    elements_ = elements;
    characters_ = characters;
    return true;
}

}  // namespace printing
