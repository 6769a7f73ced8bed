#include "pages/field_limits.h"

#include "app/verbaro.h"
#include "pages/definition_page.h"

namespace pages {

bool fieldTooLarge(const QString &def, const QString &ref, const QString &notes) {
    return def.size() > kLargestShownField || ref.size() > kLargestShownField ||
           notes.size() > kLargestShownField;
}

bool fieldTooLarge(const EntryRow &row) { return fieldTooLarge(row.def, row.ref, row.notes); }

QString entryTooLargeText(const Verbaro &app) {
    return app.Msg_EntreeTropVolumineuse + QLatin1Char(' ') + QString::number(kLargestShownField);
}

QString entryTooLargeParagraph(const Verbaro &app) {
    return QStringLiteral("<p>") + escapeHtml(entryTooLargeText(app)) + QStringLiteral("</p>");
}

}  // namespace pages
