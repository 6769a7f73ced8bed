#pragma once
// The shown entry's attachments as files of the private temporary folder: their names, the
// copy of a BLOB cell written whole (new name, then rename) so a cut-short copy is never
// taken for a good one, the picture's JPEG copy and data address, the size attributes of the
// picture in the page and in print, and the clean-up of an entry's temporary files.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/temp_folder.h"

namespace platform {
class Database;
}

namespace dico {

enum class Copy {
    Existing,  // the file was there already: kept as it is
    Written,   // the cell was copied into a new file
    Empty,     // the cell holds no bytes: nothing written
    Failed,    // reading or writing failed: no file left behind
};
struct CopyResult {
    Copy status = Copy::Failed;
    QString path;   // the file's path (empty when the private folder cannot be had)
    QString error;  // why it failed
};

// Copies the BLOB cell of table Verbaro (column, row id) to the file of the private folder
// named fileName, when that file does not exist yet. Database errors are reported as Failed.
CopyResult copyCellToTempFile(platform::Database &db, const QString &column, qint64 id,
                              const QString &fileName);

// The picture of an entry's stored bytes. A picture too large for the picture reader to decode
// whole (above its allocation limit) is decoded scaled, keeping its shape, to fit within
// `bound`, as large as the screen can show it. Null when the bytes cannot be decoded at all
// (a format this build does not read, cut-short or damaged bytes).
QImage readStoredPicture(const QByteArray &bytes, QSize bound);

// The picture of an entry's stored bytes for the screen, as readStoredPicture decodes it; for a
// picture decoded scaled, the entry's picture file of the private folder named fileName when it
// holds that picture already (written at an earlier showing), which is far quicker to read.
QImage readShownPicture(const QByteArray &bytes, QSize bound, const QString &fileName);

// Saves the picture (as JPEG, or in the format given) to the file of the private folder named
// fileName when it does not exist yet, written whole or not at all.
CopyResult savePictureToTempFile(const QImage &picture, const QString &fileName, const char *format = "JPG");

// The whole picture of a file or of stored bytes, at its own size, also past the picture
// reader's usual allocation limit (up to 1024 MB of pixels). Null when it cannot be decoded.
QImage readWholePicture(const QString &path);
QImage readWholePicture(const QByteArray &bytes);

// A picture file the user chose to attach, decoded whole (past the picture reader's usual
// allocation limit, as readWholePicture) and turned upright as its orientation tag says. When it
// cannot be read, `picture` is null and `reason` says why: `notAPicture` when the reader knows no
// picture format in it (else a damaged file, an unreadable one, or one too large for memory).
struct ChosenPicture {
    QImage picture;
    bool notAPicture = false;
    QString reason;
};
ChosenPicture readChosenPicture(const QString &path);

// What an entry's picture file must hold: enough for showing (the page shows it at most at the
// screen's size), or the whole picture (what Save picture exports, and the PDF documents).
enum class PictureFile { ForShowing, Whole };

// Writes an entry's picture file (the JPEG file that the page shows and that Save picture
// exports) to the file of the private folder named fileName. The stored bytes are written as
// they are when they are a JPEG; any other picture is written as a JPEG: for showing, of
// `shown`, the picture decoded for the screen (readStoredPicture), and only when no file is there
// yet, so showing decodes the picture once, at the screen's size; whole, of the whole picture
// (`shown` when it is whole already), in place of a file there that holds less than that.
CopyResult writeEntryPictureFile(const QByteArray &stored, const QImage &shown, const QString &fileName,
                                 PictureFile need);

// "data:image/jpg;base64," and the picture as JPEG at quality 80; empty for no picture.
QString EncodeJPG(const QImage &picture);

// Size attribute of the page's img tag ("width=\"240px\"", "height=\"95%\"", ...): window is
// the main window's size, available the viewer's.
QString RetourneTailleImg(QSize picture, QSize window, QSize available, qint64 divisor);
// Style attribute giving the printed size in whole millimetres, within available (mm).
QString RetourneTailleImgPDF(QSize picture, qint64 availableWidthMm, qint64 availableHeightMm,
                             qint64 divisor);

// An entry's temporary files: the names of each extension given.
QStringList entryTempNames(qint64 id, const QStringList &extensions);
// Deletes the entry's copies (jpg, wav, mp3, pdf, html, htm); its PDF source page is left to
// removeAllTempFiles.
void removeEntryTempFiles(qint64 id);
// Deletes every file of the private folder whose name begins with "verbaro3temp_" or "quillet",
// letter case ignored: the copies and pages of this run and of earlier ones. `examined` is
// called for each item of the folder as it is listed.
void removeAllTempFiles(const platform::ListingStep &examined = {});

}  // namespace dico
