/*
 * Builds the HTML reference line of a dictionary and reads the creation date back out of a stored
 * one, so the two must agree on the text around the date.
 */
#include "dictionary/reference_text.h"

#include <QRegularExpression>

#include "app/verbaro.h"

namespace dico {

QString referenceDate(const QDate &date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

// The date counts when "<br />" follows it directly, as composeReferenceText writes it: "Dico
// created on 03/07/2021<br />..." gives "03/07/2021". Without a match the result is a null string.
QString storedCreationDate(const QString &storedReference) {
    static const QRegularExpression date(QStringLiteral("(\\d{1,2}/\\d{1,2}/\\d{4})<br />"));
    const auto m = date.match(storedReference);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString webCode(qint64 languageCode) {
    static const char *const codes[] = {"fr", "en", "de", "es", "it", "pt", "nl", "pl", "ru", "hr",
                                        "hr", "sr", "el", "uk", "bg", "sr", "ro", "sv", "ja"};
    // Codes count from 1: 1 gives "fr", 19 "ja", and 0 or 20 "en".
    if (languageCode < 1 || languageCode > 19) return QStringLiteral("en");
    return QString::fromLatin1(codes[languageCode - 1]);
}

QString composeReferenceText(const Verbaro &app, bool free, const QString &freeCaption,
                             const QString &creationDate) {
    return (free ? freeCaption : app.Str_Dico) + QLatin1Char(' ') + app.Str_DateCreation.toLower() +
           QLatin1Char(' ') + creationDate + QStringLiteral("<br /><a href='") + app.SiteWebAdresse +
           QLatin1Char('/') + webCode(app.Langue) + QStringLiteral("'>") + app.SiteWebNom +
           QStringLiteral("</a>");
}

}  // namespace dico
