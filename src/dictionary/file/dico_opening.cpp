#include "dictionary/file/dico_opening.h"

#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "app/verbaro.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/structure_proof.h"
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

namespace {

// A stored coordinate placed on a screen's span [origin, origin + room) for a window `extent`
// long (at most `room`): before the span it comes to its start (one pixel before it is kept, as
// windows closed at the edge are stored), past it the window ends at the span's end. No
// arithmetic on the stored value, which may be any number.
qint64 placedOn(qint64 stored, int origin, int room, int extent) {
    const qint64 first = qint64(origin), last = qint64(origin) + qMax(room - extent, 0);
    if (stored < first - 1) return first;
    if (stored > last) return last;
    return stored;
}

}  // namespace

WindowGeometryPlan planWindowGeometry(Verbaro &app, const QList<QRect> &screens, QSize window) {
    WindowGeometryPlan plan;
    if (!app.Dico_SaveSize) return plan;
    plan.apply = true;
    if (app.Dico_FullScreen) {
        plan.maximise = true;
        return plan;
    }
    QRect screen = screens.value(0);
    for (const QRect &s : screens)
        if (app.Dico_Left >= s.left() && app.Dico_Left <= s.right() && app.Dico_Top >= s.top() &&
            app.Dico_Top <= s.bottom()) {
            screen = s;
            break;
        }
    // The size first, no larger than the screen, then the place, so that the window stands on it
    // whole with the size it will have: a stored size too small to apply leaves the window's own.
    if (window.isEmpty()) window = QSize(kSmallestKeptWidth, kSmallestKeptHeight);
    const bool widthApplied = app.Dico_Width >= kSmallestKeptWidth;
    const bool heightApplied = app.Dico_Height >= kSmallestKeptHeight;
    const int width = int(std::clamp<qint64>(widthApplied ? app.Dico_Width : window.width(), 0, screen.width()));
    const int height = int(std::clamp<qint64>(heightApplied ? app.Dico_Height : window.height(), 0, screen.height()));
    if (widthApplied) plan.width = width;
    if (heightApplied) plan.height = height;
    app.Dico_Left = placedOn(app.Dico_Left, screen.x(), screen.width(), width);
    app.Dico_Top = placedOn(app.Dico_Top, screen.y(), screen.height(), height);
    plan.left = app.Dico_Left;
    plan.top = app.Dico_Top;
    return plan;
}

OpenedDictionary installDictionary(Verbaro &app, const QString &path, Connection &&connection,
                                   const QList<QRect> &screens, QSize window) {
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
            if (!refusedForWriting(e)) throw;
        }
    }
    if (opened.reading.missingIndex < 0) {
        opened.linkColoursDue = true;
        if (app.Dico_MinHyperlink == 0) app.Dico_MinHyperlink = 4;
        opened.geometry = planWindowGeometry(app, screens, window);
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
