#pragma once
// What the entry editor's attachment commands decide without a window: whether a chosen file
// is within the dictionary's size limit and the message that refuses it, the pending file a
// chosen file becomes (written whole, so the previous one stays until the new one is complete),
// the file an export copies and the types its dialog offers, the export itself, and the command
// line of the outside audio player.
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class Verbaro;

namespace dico {

enum class AttachmentKind { Picture, Sound, Pdf };

// True when a file of `bytes` is larger than a limit of `limitMb` megabytes of 1,000,000 bytes
// (a file of exactly the limit passes; a limit of 0 refuses every non-empty file).
bool exceedsSizeLimit(qint64 bytes, qint64 limitMb);

// The size in megabytes as the refusal shows it: at most two decimals, no trailing zeros.
QString megabytesText(qint64 bytes);

// The refusal's text: the too-large message, the file's name and size, the limit.
QString sizeRefusal(const Verbaro &app, const QString &fileName, qint64 bytes, qint64 limitMb);

// The pending file a chosen sound becomes: "verbaro3temp.mp3" when its name ends in "p3" in any
// case, else "verbaro3temp.wav".
QString pendingSoundName(const QString &chosenName);

// The pending picture "verbaro3temp.jpg": the picture as JPEG. Returns 0 or a file error code
// (platform/file_errors.h), with the system's reason in `reason` when asked; on failure the
// previous pending picture is left as it was.
qint64 writePendingPicture(const QImage &picture, QString *reason = nullptr);

// Copies a file onto a pending file of the private folder, written whole; 0 or a file error
// code, with the system's reason in `reason` when asked. On failure the previous pending file is
// left as it was.
qint64 copyToPending(const QString &source, const QString &pendingName, QString *reason = nullptr);

// ---- Export ---------------------------------------------------------------------------------

// The file an export copies: the pending file while the editor is open, else the shown entry's
// copy (named by the run id and entry ID). Empty when the private folder cannot be had.
QString exportSource(AttachmentKind kind, bool editing, const QString &storedName, qint64 entryId);

// The dialog's file types, the one that fits the attachment first. The picture's file is always
// a JPEG: JPEG is offered first, then PNG (an export to a ".png" name is converted).
QStringList exportFilters(AttachmentKind kind, const QString &storedName);

// The file name the dialog offers: the stored name's bare file name (what follows its last slash
// or backslash; empty for "." and ".."), so that no name a dictionary holds picks the folder; a
// picture's extension made ".jpg" when the name is not already a JPEG name (its bytes are JPEG).
QString exportOfferedName(AttachmentKind kind, const QString &storedName);

// True when both paths name the same file (links resolved; letter case counts).
bool sameFile(const QString &a, const QString &b);

// Writes the export: the source's bytes, whole (a new name, then renamed over the destination),
// or for a picture exported to a ".png" name the picture converted to PNG. 0 or a file error
// code read from the file that failed, with the system's reason in `reason` when asked; on
// failure the destination is left as it was.
qint64 exportAttachment(AttachmentKind kind, const QString &source, const QString &destination,
                        QString *reason = nullptr);

// The words of a failed file operation: the program's text for its code, then the system's
// reason on a line of its own when there is one.
QString fileFailureText(qint64 code, const QString &reason);

// The words of an export that could not be written: that the file (`destination`) was not
// saved, what the code says went wrong (a full disk...), and the system's reason.
QString exportFailureText(const Verbaro &app, qint64 code, const QString &reason, const QString &destination);

// ---- Outside audio player -------------------------------------------------------------------

struct PlayerCommand {
    QString program;
    QStringList arguments;
};

// The player's command for a sound file, from the preferences' setting: a path to a program,
// or a program with arguments (split as a command line, never run through a shell; a bare
// program name is looked for on the search path). A VLC player gets "--play-and-exit" before
// the file. None when the setting is blank or names no program that exists.
std::optional<PlayerCommand> playerCommand(const QString &setting, const QString &soundPath);

}  // namespace dico
