// Builds the sample dictionary delivered beside the program from its source
// (resources/sample/lexique.json and its pictures folder), with the same code that creates
// dictionaries in the program. Usage: make_sample_dictionary SOURCE_JSON OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/Lexique.dico, OUTPUT_FOLDER/Lexique_img/ and OUTPUT_FOLDER/dict_bundle.name.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

#include "app/verbaro.h"
#include "dictionary/entries/entry_rows.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "sample_attachments.h"

namespace {

// Returning 1 lets main report a problem and leave with a failing exit code in a single return
// statement.
int fail(const QString &message) {
    std::fprintf(stderr, "make_sample_dictionary: %s\n", qPrintable(message));
    return 1;
}

// Copies the files directly inside the folder, without going into subfolders, and stops at the
// first one that fails. Files already in the target under other names are left there.
bool copyFolder(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files)) {
        const QString target = QDir(to).filePath(f.fileName());
        // QFile::copy refuses to overwrite, so a picture left by an earlier run has to go first or
        // a second run would fail.
        QFile::remove(target);
        if (!QFile::copy(f.absoluteFilePath(), target)) return false;
    }
    return true;
}

}  // namespace

// The steps depend on their order: options are set on app and captured, createDictionary makes the
// file, the rows go in through app.DB, and only then can the attachments find their rows. The
// marker file comes last, so a run that fails earlier writes no new one.
int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    // The program's own name counts as the first argument, so two real arguments make three.
    if (args.size() != 3)
        return fail(QStringLiteral("usage: make_sample_dictionary SOURCE_JSON OUTPUT_FOLDER"));
    const QString sourcePath = args.at(1);
    const QDir out(args.at(2));

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + sourcePath);
    QJsonParseError parseError;
    // On a parse error fromJson gives a null document, whose object is empty, so the error can be
    // tested after the conversion.
    const QJsonObject json = QJsonDocument::fromJson(source.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) return fail(parseError.errorString());

    const QString fileName = QStringLiteral("Lexique.dico");
    const QString picturesName = QStringLiteral("Lexique_img");
    Verbaro app;
    const qint64 langue = json.value(QStringLiteral("language")).toInteger(1);
    app.Langue = langue;
    app.DicosPath = out.absolutePath() + QLatin1Char('/');
    i18n::SwitchLanguage(app, langue);
    // The reset precedes the assignments from the JSON so that it cannot undo them; capture()
    // further down then takes the finished settings.
    dico::resetOptions(app, 0);
    app.Dico_Langue = langue;
    app.Dico_Titre = json.value(QStringLiteral("title")).toString();
    app.Dico_Auteur = json.value(QStringLiteral("author")).toString();
    app.Dico_Licence = json.value(QStringLiteral("licence")).toString();
    app.Dico_Description = json.value(QStringLiteral("description")).toString();
    app.Dico_TagsEnCouleur = json.value(QStringLiteral("tagsInColour")).toBool();
    Verbaro::TraduisAPropos(langue);
    dico::AssigneProprietesDuDico(app);

    dico::NewDictionary request;
    request.fileName = fileName;
    request.settings = dico::DicoSettings::capture(app);
    const dico::CreationOutcome made = dico::createDictionary(app, request, true);
    if (made.status != dico::CreationOutcome::Status::Created)
        return fail(QStringLiteral("cannot create the dictionary: ") + made.error);

    std::vector<dico::EntryValues> entries;
    for (const QJsonValue &v : json.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        // Absent keys fall back to defaults: empty text, tag 0 and visible 1, so an entry in the
        // JSON can leave those out.
        entries.push_back(
            {e.value(QStringLiteral("mot")).toString(), e.value(QStringLiteral("def")).toString(),
             e.value(QStringLiteral("ref")).toString(), e.value(QStringLiteral("notes")).toString(),
             e.value(QStringLiteral("tag")).toInteger(), e.value(QStringLiteral("visible")).toInteger(1)});
    }
    try {
        dico::insertEntries(*app.DB, entries, langue);
        QString error;
        if (!addSampleAttachments(*app.DB, entries, langue, error))
            return fail(QStringLiteral("cannot store the attachments: ") + error);
    } catch (const platform::DatabaseError &e) {
        return fail(e.message());
    }
    // No later step uses the database, so app gives it up before the plain files are written.
    app.DB.reset();

    // The pictures are looked for beside the JSON file, whatever the working directory is.
    const QString picturesSource = QFileInfo(sourcePath).dir().filePath(picturesName);
    if (!copyFolder(picturesSource, out.filePath(picturesName)))
        return fail(QStringLiteral("cannot copy the pictures"));
    QSaveFile marker(out.filePath(QStringLiteral("dict_bundle.name")));
    if (!marker.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot write dict_bundle.name"));
    marker.write(fileName.toUtf8() + "\n");
    // QSaveFile puts the file in place only on commit, which also returns false if the write
    // before it failed.
    if (!marker.commit()) return fail(QStringLiteral("cannot write dict_bundle.name"));
    return 0;
}
