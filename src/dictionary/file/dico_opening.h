#pragma once
// Opening a dictionary file: the checks, the connection, the reading of its properties record
// and the view settings it asks for. The main window shows the boxes, asks the editor
// password and fills itself; these functions hold the logic.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"

class Verbaro;

namespace dico {

// The file exists and is not a folder.
bool dictionaryFileAccessible(const QString &path);

// The file's name leaves room, within the folder's limit on name length, for the database
// engine's working name beside it (the name followed by "-journal"): a dictionary whose name
// does not opens, but every save in it fails.
bool nameLeavesRoomForJournal(const QString &path);

// Where and how the main window is to be placed for the dictionary that keeps its geometry.
struct WindowGeometryPlan {
    bool apply = false;     // false: the window keeps its state, size and position
    bool maximise = false;  // true: maximise, nothing else
    int width = -1;         // -1: keep the window's width
    int height = -1;        // -1: keep the window's height
    qint64 left = 0;
    qint64 top = 0;
};

// The smallest kept width and height that are applied to the window, which is never smaller.
inline constexpr int kSmallestKeptWidth = 800, kSmallestKeptHeight = 430;

// The window geometry the options ask for, on `screens` (the parts of the screens windows may
// take), for a window of the size `window` now (empty: the smallest window). The screen is the
// one that holds the stored top left corner (the first of `screens`, the primary one, when none
// does); the size is kept no larger than that screen, and the place corrected so that the window
// stands wholly on it with the size it will have: the stored size where it is applied, its present
// size where it is not (Dico_Left and Dico_Top keep the corrected values), whatever numbers the
// dictionary stored.
WindowGeometryPlan planWindowGeometry(Verbaro &app, const QList<QRect> &screens, QSize window = {});

struct OpenedDictionary {
    RecordReading reading;
    bool recordWritten = false;     // an older or broken record was completed in the file
    WindowGeometryPlan geometry;    // when !reading.missingIndex
    bool linkColoursDue = false;    // the link colours are to be derived from the options
    bool passwordRequired = false;  // the editor password must be asked before showing it
};

// Takes a connection that passed the properties-row check: app.DB becomes it, the names of
// the open dictionary are set, the record is read into the options (and written back when it
// had to be completed, unless the file is refused for writing), and when nothing was missing the minimum link
// length is corrected, the default list clause set and the window geometry planned. Throws
// platform::DatabaseError when completing the record fails.
OpenedDictionary installDictionary(Verbaro &app, const QString &path, Connection &&connection,
                                   const QList<QRect> &screens, QSize window = {});

// The end of an opening the user has been let through: the dictionary counts as unchanged
// since its last backup, in reading mode, with a new run id.
void finishOpening(Verbaro &app);

}  // namespace dico
