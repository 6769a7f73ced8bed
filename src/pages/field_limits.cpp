#include "pages/field_limits.h"

#include <QStringDecoder>

#include "app/verbaro.h"
#include "pages/definition_page.h"
#include "platform/database.h"

namespace pages {

namespace {

QString shortened(QStringView mot) {
    qsizetype n = std::min(mot.size(), kShortenedHeadword);
    if (n > 0 && n < mot.size() && mot[n - 1].isHighSurrogate()) --n;  // no half of a pair
    return mot.first(n).toString() + QChar(0x2026);
}

}  // namespace

bool fieldTooLarge(const QString &def, const QString &ref, const QString &notes) {
    return def.size() > kLargestShownField || ref.size() > kLargestShownField ||
           notes.size() > kLargestShownField;
}

bool headwordTooLarge(QStringView mot) { return mot.size() > kLargestShownHeadword; }

bool headwordTooLarge(QByteArrayView utf8) {
    // A byte decodes to one unit at most, and four bytes to one at least; in between the
    // bytes are decoded, so that the answer is the decoded text's, malformed bytes included.
    if (utf8.size() <= kLargestShownHeadword) return false;
    if (utf8.size() > 4 * kLargestShownHeadword) return true;
    return platform::utf8Text(utf8).size() > kLargestShownHeadword;
}

QString shownHeadword(const QString &mot) { return headwordTooLarge(mot) ? shortened(mot) : mot; }

QString shownHeadword(QByteArrayView utf8) {
    if (!headwordTooLarge(utf8)) return platform::utf8Text(utf8);
    // Four bytes a unit at most decode to at least as many units as are shown.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString head = decoder(utf8.first(std::min(utf8.size(), 4 * kShortenedHeadword + 4)));
    return shortened(head);
}

Oversize oversize(const QString &mot, const QString &def, const QString &ref, const QString &notes) {
    if (fieldTooLarge(def, ref, notes)) return Oversize::Field;
    return headwordTooLarge(mot) ? Oversize::Headword : Oversize::None;
}

Oversize oversize(const EntryRow &row) { return oversize(row.mot, row.def, row.ref, row.notes); }

QString entryTooLargeText(const Verbaro &app, Oversize why) {
    if (why == Oversize::Headword)
        return app.Msg_MotTropLong + QLatin1Char(' ') + QString::number(kLargestShownHeadword);
    return app.Msg_EntreeTropVolumineuse + QLatin1Char(' ') + QString::number(kLargestShownField);
}

QString entryTooLargeParagraph(const Verbaro &app, Oversize why) {
    return QStringLiteral("<p>") + escapeHtml(entryTooLargeText(app, why)) + QStringLiteral("</p>");
}

}  // namespace pages
