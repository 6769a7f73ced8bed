/*
 * Composes the reference text and recovers the creation date from a stored one, so that rewriting
 * the properties row does not move that date to today.
 */
#include "dictionary/file/reference_text.h"

#include <QRegularExpression>

#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"

namespace dico {

// Day, month, year, as the texts people read write dates.
QString referenceDate(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString storedCreationDate(const QString &storedReference) {
    // Finds "5/3/2024" in "created on 5/3/2024<br />"; a date not directly followed by the tag is
    // passed over.
    static const QRegularExpression date(QStringLiteral("(\\d{1,2}/\\d{1,2}/\\d{4})<br />"));
    const auto m = date.match(storedReference);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString creationDateToKeep(const Verbaro &app) {
    QString stored;
    if (app.DB && app.DB->isOpen()) {
        // A database error leaves stored empty, so the function falls back to today's date instead
        // of throwing.
        try {
            stored = storedCreationDate(
                app.DB->scalar(QStringLiteral("SELECT ref FROM Verbaro WHERE ID = ?"), {kPropertiesRowId})
                    .toString());
        } catch (const platform::DatabaseError &) {
        }
    }
    return stored.isEmpty() ? referenceDate(QDate::currentDate()) : stored;
}

QString composeReferenceText(const Verbaro &app, bool free, const QString &freeCaption,
                             const QString &creationWords, const QString &creationDate) {
    // The "<br />" must directly follow the date, since storedCreationDate looks for that pair.
    return (free ? freeCaption : app.Str_Dico) + QLatin1Char(' ') + creationWords.toLower() +
           QLatin1Char(' ') + creationDate + QStringLiteral("<br /><a href='") + Verbaro::MakerSiteAddress() +
           Verbaro::CodeWeb(app.Langue) + QStringLiteral("'>") + app.SiteWebNom + QStringLiteral("</a>");
}

}  // namespace dico
