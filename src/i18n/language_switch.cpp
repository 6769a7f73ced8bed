/*
 * Loads the interface texts into the application object by running one or two table files over it,
 * the English one and the one mapped to the code. Both run with the same code, so a line
 * restricted to certain codes is filtered by the target language even in the English table. Faults
 * are gathered into one list, which TraduisStr logs as warnings.
 */
#include "i18n/language_switch.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include "app/verbaro.h"
#include "i18n/properties_row_texts.h"

namespace i18n {

namespace {

const QString kEnglishTable = QStringLiteral("en.txt");

// Reads one table into app and adds its faults, each prefixed by the table's name.
void applyTableFile(Verbaro &app, const QString &folder, const QString &name, qint64 code,
                    std::vector<TableIssue> &issues) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        issues.push_back({0, QStringLiteral("%1: the table is missing").arg(name)});
        return;
    }
    const QString table = QString::fromUtf8(file.readAll());
    for (TableIssue &issue : ApplyTextTable(app, table, code, app.DicosPath).issues) {
        // The message is filled in last, so a "%1" it quotes from a table is not taken for a place
        // marker.
        issue.message = QStringLiteral("%1:%2: %3").arg(name).arg(issue.line).arg(issue.message);
        issues.push_back(std::move(issue));
    }
}

}  // namespace

const std::vector<TableFile> &TableFiles() {
    static const std::vector<TableFile> files = {
        {kEnglishTable, {2}},
        {QStringLiteral("fr.txt"), {1}},
        {QStringLiteral("de.txt"), {3}},
        {QStringLiteral("es.txt"), {4}},
        {QStringLiteral("it.txt"), {5}},
        {QStringLiteral("pt.txt"), {6}},
        {QStringLiteral("nl.txt"), {7}},
        {QStringLiteral("pl.txt"), {8}},
        {QStringLiteral("ru.txt"), {9}},
        {QStringLiteral("sh.txt"), {10, 11, 12}},
        {QStringLiteral("el-uk-bg-ro.txt"), {13, 14, 15, 17}},
        {QStringLiteral("sr-cyrl.txt"), {16}},
        {QStringLiteral("sv.txt"), {18}},
        {QStringLiteral("ja.txt"), {19}},
    };
    return files;
}

QString TableFileForCode(qint64 code) {
    for (const TableFile &file : TableFiles())
        for (qint64 c : file.codes)
            if (c == code) return file.name;
    return kEnglishTable;
}

QString BuiltInTableFolder() { return QStringLiteral(":/core/i18n"); }

std::vector<TableIssue> SwitchLanguage(Verbaro &app, qint64 code, const QString &folder) {
    std::vector<TableIssue> issues;
    // Must come before both tables: their lines may quote these four texts without assigning them
    // first.
    SetPropertiesRowTexts(app, code);
    // English first, so that a key the chosen table leaves out never keeps the text of the
    // language shown before.
    applyTableFile(app, folder, kEnglishTable, code, issues);
    const QString own = TableFileForCode(code);
    // For a code served by the English table a second run would only repeat its faults.
    if (own != kEnglishTable) applyTableFile(app, folder, own, code, issues);
    return issues;
}

}  // namespace i18n

void Verbaro::TraduisStr(qint64 code) {
    Verbaro *app = App();
    if (!app) return;
    for (const i18n::TableIssue &issue : i18n::SwitchLanguage(*app, code))
        qWarning().noquote() << issue.message;
}
