#pragma once
// Shared helpers for the test programs: throw-away folders that stand in for the user's
// folders, whole files written and read back, and the paths of the source and build trees.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace platform {
class Database;
}

namespace testsupport {

// Lets the connection run triggers again (every connection turns them off): the tests' own
// triggers make a write fail where they need one to.
void allowTriggers(platform::Database &db);

// Runs statements on an encrypted file as its author could, with the engine's defaults
// (triggers, views and writable_schema allowed), outside the program's own connection. Fails
// the test when they fail.
void runAsAuthor(const QString &path, const QByteArray &key, const QByteArray &sql);

// The statement (for runAsAuthor) that sets the bytes of page 1 at `offset` (from 0) to those
// of `hex`, through the engine's own page table: the engine writes the page back under the key,
// its HMAC made anew, as the file's author can.
QByteArray headerBytesStatement(int offset, const QByteArray &hex);

// Appends `bytes` to the file, a failure failing the test.
void appendToFile(const QString &path, const QByteArray &bytes);

// The plain bytes of page `pageNumber` (from 1) of an encrypted dictionary file, as the engine
// reads them: the cipher's layout of the dictionaries (1024-byte pages, the last 48 bytes of
// each reserved for its IV and HMAC, the file's salt first in page 1) decrypted with `key`.
QByteArray readPlainPage(const QString &path, const QByteArray &key, int pageNumber);
// Writes `plain` back as page `pageNumber`, encrypted with `key` and its HMAC made anew, so that
// the engine takes the changed page for the file's own. Fails the test on error.
void writePlainPage(const QString &path, const QByteArray &key, int pageNumber, const QByteArray &plain);
// The key of the file's pages derived from `key` and the file's salt, as the cipher takes it
// raw ("x'...'"): a connection opened with it reads the file as with `key`, without the key's
// derivation.
QByteArray rawPageKey(const QString &path, const QByteArray &key);

// The root page of `table` in the encrypted file (0 when it has none).
qint64 rootPageOf(const QString &path, const QByteArray &key, const char *table);
// The page the right-most pointer of an interior table page names (0 for any other page).
quint32 rightmostChild(const QByteArray &page);

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString file(const QString &name) const;  // path of a file inside the folder
private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Writes a file whole, making its folder when missing; a failure fails the test.
void writeFile(const QString &path, const QByteArray &bytes);

// Writes `bytes` into the file at `path` as `cp -p` does over a file there: the same file (its
// inode), truncated and written, then given back its access and modification times to the
// nanosecond. Only the change time, which no program can set, tells that it was written.
void rewriteKeepingTimes(const QString &path, const QByteArray &bytes);

// A file's bytes; "<missing>" when it cannot be read, so that it never passes for an empty file.
QByteArray fileBytes(const QString &path);
// The same as UTF-8 text.
QString fileText(const QString &path);

// `size` bytes of a pattern that repeats every 251 bytes, so that no piece of a file read or
// written in blocks looks like another.
QByteArray patternedBytes(int size);

// A picture of one colour as the bytes of a file of `format` ("PNG", "JPG").
QByteArray pictureBytes(int width, int height, const QColor &colour, const char *format = "PNG");

// A WAV sound of `samples` 8-bit mono samples at 8000 a second: a square tone.
QByteArray wavSound(int samples);

// A one-page PDF document holding the text, as Qt writes it.
QByteArray pdfDocument(const QString &text);

// Points every XDG folder (config, data, cache, documents...) and TMPDIR of this process at
// sub-folders of one temporary folder, so no test ever touches the user's real folders.
// Called once by the test mains before anything else.
void isolateUserFolders();

// What a program of the real widgets and HTML engine sets before its QApplication: its user
// folders isolated, the offscreen platform unless a display was chosen, the engine behind the
// program's network wall, and Qt's own file dialogs.
void prepareWidgetProgram();

// The root of the throw-away home made by isolateUserFolders().
QString isolatedHome();

QString sourceDir();
QString binaryDir();

// The tests' copy of the sample dictionary the build makes (in a folder of its own that no
// start of the program touches); empty where the build makes no sample (a widget-free build).
QString builtSample();

}  // namespace testsupport
