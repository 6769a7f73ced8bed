#include "dictionary/file/dico_opening.h"

#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "app/verbaro.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/structure_proof.h"
#include "dictionary/format/tables.h"
#include "i18n/properties_row_texts.h"
#include "platform/database.h"

namespace dico {

bool dictionaryFileAccessible(const QString &path) {
    const QFileInfo info(path);
    return !path.trimmed().isEmpty() && info.exists() && !info.isDir();
}

bool nameLeavesRoomForJournal(const QString &path) {
    const QFileInfo info(path);
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype journalName =
        QFile::encodeName(info.fileName()).size() + qsizetype(sizeof("-journal") - 1);
    return journalName <= (limit > 0 ? limit : NAME_MAX);
}

OpenedDictionary installDictionary(Verbaro &app, const QString &path, Connection &&connection) {
    OpenedDictionary opened;
    app.DB = std::move(connection.db);
    if (connection.propertiesUnread) app.DB->markSettingsUnread();
    installStructureGate(app, *app.DB, path);
    setOpenDictionaryNames(app, path);
    if (connection.propertiesUnread) {
        // Nothing of its own settings is known: a new dictionary's, and nothing written.
        resetOptions(app, 0);
        AssigneProprietesDuDico(app);
    } else {
        opened.reading = readPropertiesRecord(app, connection.notes, connection.description);
    }
    if (opened.reading.needsWriteBack()) {
        AssigneProprietesDuDico(app);
        // A write like any other: a file whose structure is not known whole is walked first, and
        // one that fails keeps its record as it is (it is read, never written).
        try {
            writePropertiesRecord(*app.DB, app.ProprietesDico);
            opened.recordWritten = true;
        } catch (const platform::DatabaseError &e) {
            if (!refusedForWriting(e)) throw;
        }
    }
    if (opened.reading.missingIndex < 0) {
        opened.linkColoursDue = true;
        if (app.Dico_MinHyperlink == 0) app.Dico_MinHyperlink = 4;
        app.RequeteParDefaut = dico::defaultClause();       // Verbaro::InitialiseRequeteDefaut on `app`
        i18n::SetPropertiesRowTexts(app, app.Dico_Langue);  // Verbaro::TraduisAPropos on `app`
    }
    opened.passwordRequired = app.Dico_PassObligatoire;
    return opened;
}

std::optional<DicoSettings> recordedSettings(const Verbaro &app, const QString &path) {
    Connection c = connectDictionary(path, keyText(app), platform::Database::Mode::FileAlone);
    if (c.status != Connection::Status::Connected || c.propertiesUnread) return std::nullopt;
    return readPropertiesRecord(app, c.notes, c.description);
}

void finishOpening(Verbaro &app) {
    // A newly opened dictionary is unchanged since its last backup and gets a new run id.
    app.DicoModified = false;
    app.Session = Verbaro::RunIdFor(QDateTime::currentDateTime());  // Verbaro::AssigneSession on `app`
    app.Redacteur = false;
}

}  // namespace dico
