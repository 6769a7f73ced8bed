/*
 * Takes a connected dictionary into the application's state and works out where its window goes.
 * installDictionary moves the connection in, reads the properties record, writes it back if needed
 * and plans the window from the settings read. finishOpening then resets the state that belongs to
 * one session. The path checks stand apart and touch no application state.
 */
#include "dictionary/dico_opening.h"

#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <climits>

#include "app/verbaro.h"
#include "dictionary/entry_list.h"
#include "dictionary/open_state.h"
#include "dictionary/structure_proof.h"
#include "i18n/properties_row_texts.h"
#include "platform/database.h"

namespace dico {

bool dictionaryFileAccessible(const QString &path) {
    const QFileInfo info(path);
    return !path.trimmed().isEmpty() && info.exists() && !info.isDir();
}

// Counts encoded bytes, not characters, because the file system limits bytes. "-journal" adds 8,
// so under a limit of 255 the name itself may take 247. pathconf gives -1 when it fails or has no
// limit to report, and NAME_MAX is used then.
bool nameLeavesRoomForJournal(const QString &path) {
    const QFileInfo info(path);
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype journalName =
        QFile::encodeName(info.fileName()).size() + qsizetype(sizeof("-journal") - 1);
    return journalName <= (limit > 0 ? limit : NAME_MAX);
}

WindowGeometryPlan planWindowGeometry(Verbaro &app, const QList<QRect> &screens) {
    WindowGeometryPlan plan;
    if (!app.Dico_SaveSize) return plan;
    plan.apply = true;
    if (app.Dico_FullScreen) {
        plan.maximise = true;
        return plan;
    }
    if (app.Dico_Width >= 800) plan.width = int(qMin<qint64>(app.Dico_Width, INT_MAX));
    if (app.Dico_Height >= 430) plan.height = int(qMin<qint64>(app.Dico_Height, INT_MAX));
    // The first screen is the fallback when none contains the saved corner; with an empty list it
    // is a null rectangle.
    QRect screen = screens.value(0);
    for (const QRect &s : screens)
        if (app.Dico_Left >= s.left() && app.Dico_Left <= s.right() && app.Dico_Top >= s.top() &&
            app.Dico_Top <= s.bottom()) {
            screen = s;
            break;
        }
    // Within the screen, as if it started at 0, 0.
    qint64 left = app.Dico_Left - screen.x(), top = app.Dico_Top - screen.y();
    if (left < -1) left = 0;
    if (top < -1) top = 0;
    // Example: on a screen starting at x = 1920 and 1920 wide, a window 800 wide saved at 3500 has
    // left = 1580, is pulled back to 1120 and is stored as 3040. This runs after the lower bound,
    // so a window wider than the screen ends with a negative left.
    if (left > screen.width() - app.Dico_Width) left = screen.width() - app.Dico_Width;
    if (top > screen.height() - app.Dico_Height) top = screen.height() - app.Dico_Height;
    app.Dico_Left = screen.x() + left;
    app.Dico_Top = screen.y() + top;
    plan.left = app.Dico_Left;
    plan.top = app.Dico_Top;
    return plan;
}

// Expects a connection whose status is Connected, as `app.DB` is dereferenced at once. The
// structure gate is installed before the record is written back, so that this write passes through
// it too.
OpenedDictionary installDictionary(Verbaro &app, const QString &path, Connection &&connection,
                                   const QList<QRect> &screens) {
    OpenedDictionary opened;
    app.DB = std::move(connection.db);
    installStructureGate(app, *app.DB, path);
    setOpenDictionaryNames(app, path);
    opened.reading = readPropertiesRecord(app, connection.notes, connection.description);
    if (opened.reading.needsWriteBack()) {
        AssigneProprietesDuDico(app);
        // A write like any other: a file whose structure is not known whole is walked first, and
        // one that fails keeps its record as it is (it is read, never written).
        try {
            writePropertiesRecord(*app.DB, app.ProprietesDico);
            opened.recordWritten = true;
        } catch (const platform::DatabaseError &e) {
            // Only a refused write is tolerated, leaving `recordWritten` as it was; any other
            // database error goes to the caller, with the connection already moved into `app`.
            if (!refusedForWriting(e)) throw;
        }
    }
    if (opened.reading.missingIndex < 0) {
        opened.linkColoursDue = true;
        if (app.Dico_MinHyperlink == 0) app.Dico_MinHyperlink = 4;
        opened.geometry = planWindowGeometry(app, screens);
        app.RequeteParDefaut = dico::defaultClause();       // Verbaro::InitialiseRequeteDefaut on `app`
        i18n::SetPropertiesRowTexts(app, app.Dico_Langue);  // Verbaro::TraduisAPropos on `app`
    }
    opened.passwordRequired = app.Dico_PassObligatoire;
    return opened;
}

void finishOpening(Verbaro &app) {
    // A newly opened dictionary is unchanged since its last backup and gets a new run id.
    app.DicoModified = false;
    app.Session = Verbaro::RunIdFor(QDateTime::currentDateTime());  // Verbaro::AssigneSession on `app`
    app.Redacteur = false;
}

}  // namespace dico
