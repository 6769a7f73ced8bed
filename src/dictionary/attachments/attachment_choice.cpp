/*
 * Handles the files of an entry's picture, sound or PDF: checks sizes, puts a chosen file into the
 * temporary folder, exports one to a destination and builds the command that plays a sound.
 * Pending copies and exports both go through platform::writeWholeFile, and told turns the outcome
 * into a numeric code plus an optional reason. The two failure-text functions turn such a code and
 * reason into a message. For an export, exportSource, exportFilters and exportOfferedName give the
 * path, the file types and the name that lead up to exportAttachment.
 */
#include "dictionary/attachments/attachment_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "app/verbaro.h"
#include "dictionary/attachments/attachment_files.h"
#include "dictionary/attachments/pending_attachments.h"
#include "platform/file_errors.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace dico {

namespace {

QString pendingPath(const QString &name) { return platform::tempFilePath(name); }

bool endsInPng(const QString &path) { return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }

bool isJpegName(const QString &name) {
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// Copies source onto destination through the whole-file writer.
platform::WholeWrite copyWhole(const QString &source, const QString &destination) {
    // An empty destination is refused before the source is even opened.
    if (destination.isEmpty()) return {false, App()->Msg_RaisonSansNomFichier, platform::kInvalidName};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return {false, in.errorString(), platform::fileErrorCode(in)};
    return platform::writeWholeFile(destination, [&in](QFileDevice &out, platform::WholeWrite &failure) {
        // Read until the end is met, not until the size says so: a file whose size is not known
        // ahead still reports a read that fails.
        for (;;) {
            const QByteArray piece = in.read(1 << 16);
            // An empty piece means either the end of the file or a failed read; only error() tells
            // them apart.
            if (piece.isEmpty()) {
                if (in.error() == QFileDevice::NoError) return true;
                failure.error = in.errorString();
                failure.code = platform::fileErrorCode(in);
                // A failed read must not go out with code 0, so one without a code of its own gets
                // the generic read error.
                if (!failure.code) failure.code = platform::kDeviceErrorBase + qint64(QFileDevice::ReadError);
                return false;
            }
            // A short write returns false with failure untouched; only read errors are described
            // here.
            if (out.write(piece) != piece.size()) return false;
        }
    });
}

platform::WholeWrite savePictureWhole(const QImage &picture, const QString &destination, const char *format) {
    if (destination.isEmpty()) return {false, App()->Msg_RaisonSansNomFichier, platform::kInvalidName};
    return platform::writeWholeFile(
        destination, [&](QFileDevice &out, platform::WholeWrite &) { return picture.save(&out, format); });
}

// The code of a write, with its reason when asked.
qint64 told(const platform::WholeWrite &written, QString *reason) {
    // The reason is overwritten on success too, and a caller that does not want it passes null.
    if (reason) *reason = written.error;
    return written.ok ? platform::kNoFileError : written.code;
}

}  // namespace

// A megabyte is 1,000,000 bytes here, and the limit itself is allowed: with a limit of 5, a file
// of 5,000,000 bytes passes and one of 5,000,001 does not.
bool exceedsSizeLimit(qint64 bytes, qint64 limitMb) { return double(bytes) / 1000000.0 > double(limitMb); }

QString megabytesText(qint64 bytes) {
    QString text = QLocale().toString(double(bytes) / 1000000.0, 'f', 2);
    const QString point = QLocale().decimalPoint();
    // Trims the zeros after the decimal point, then the point if nothing follows it: 1,500,000
    // bytes give 1.5 and 10,000,000 give 10. The point stops the loop before it can reach the
    // zeros of the whole part.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

QString sizeRefusal(const Verbaro &app, const QString &fileName, qint64 bytes, qint64 limitMb) {
    return app.Msg_FichierTropVolumineux + QStringLiteral("\n\n") + fileName + QStringLiteral(" = ") +
           megabytesText(bytes) + app.Str_Mo + QLatin1Char('\n') + app.Str_PoidsMax + QStringLiteral(" = ") +
           QString::number(limitMb) + app.Str_Mo;
}

QString pendingSoundName(const QString &chosenName) {
    return QStringLiteral("verbaro3temp.") + soundExtension(chosenName);
}

qint64 writePendingPicture(const QImage &picture, QString *reason) {
    // Returns without going through told, so the caller's reason keeps the value it had.
    if (picture.isNull()) return platform::kInvalidName;
    return told(savePictureWhole(picture, pendingPath(QStringLiteral("verbaro3temp.jpg")), "JPG"), reason);
}

qint64 copyToPending(const QString &source, const QString &pendingName, QString *reason) {
    return told(copyWhole(source, pendingPath(pendingName)), reason);
}

QString exportSource(AttachmentKind kind, bool editing, const QString &storedName, qint64 entryId) {
    const QString extension = kind == AttachmentKind::Picture ? QStringLiteral("jpg")
                              : kind == AttachmentKind::Sound ? soundExtension(storedName)
                                                              : QStringLiteral("pdf");
    // While the entry is being edited the source is the pending copy; otherwise it is the
    // temporary file named after the entry's id. Only a path is built: whether the file exists
    // shows up when exportAttachment opens it.
    return pendingPath(editing ? QStringLiteral("verbaro3temp.") + extension
                               : Verbaro::AssigneTempName(extension, entryId));
}

QStringList exportFilters(AttachmentKind kind, const QString &storedName) {
    const QString jpeg = QStringLiteral("image/jpeg (*.jpg *.jpeg *.JPG *.JPEG)");
    const QString png = QStringLiteral("image/png (*.png *.PNG)");
    const QString wav = QStringLiteral("audio/x-wav (*.wav *.x-wav *.WAV *.X-WAV)");
    const QString mp3 = QStringLiteral("audio/mpeg3 (*.mp3 *.mpeg3 *.MP3 *.MPEG3)");
    switch (kind) {
        case AttachmentKind::Picture:
            return {jpeg, png};
        case AttachmentKind::Sound:
            // A sound whose extension is not mp3 is offered as wav.
            return {soundExtension(storedName) == QLatin1String("mp3") ? mp3 : wav};
        case AttachmentKind::Pdf:
            break;
    }
    return {QStringLiteral("pdf/pdf (*.pdf *.PDF)")};
}

QString exportOfferedName(AttachmentKind kind, const QString &storedName) {
    // A name written on either system: both separators end a folder part.
    QString bare = storedName.mid(
        std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\'))) + 1);
    // These two names stand for folders, so they count as no name at all.
    if (bare == QLatin1String(".") || bare == QLatin1String("..")) bare.clear();
    // Only a picture's name is changed, to match the JPEG file that gets copied: "C:\pics\cat.png"
    // is first cut to "cat.png" and then becomes "cat.jpg". Just the last suffix is replaced, so
    // "a.b.png" gives "a.b.jpg".
    if (kind != AttachmentKind::Picture || bare.isEmpty() || isJpegName(bare)) return bare;
    const QFileInfo name(bare);
    const QString base = name.suffix().isEmpty() ? bare : name.completeBaseName();
    return base + QStringLiteral(".jpg");
}

bool sameFile(const QString &a, const QString &b) {
    // canonicalFilePath() follows symbolic links, so two routes to one file compare equal. It is
    // empty for a file that does not exist, as with a new export destination, and the absolute
    // paths are compared instead.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

qint64 exportAttachment(AttachmentKind kind, const QString &source, const QString &destination,
                        QString *reason) {
    // Only a picture sent to a .png name is decoded and encoded again; everything else is copied
    // byte for byte, whatever the destination's extension.
    if (kind == AttachmentKind::Picture && endsInPng(destination)) {
        // The whole picture, however large.
        const QImage picture = readWholePicture(source);
        if (picture.isNull()) {
            // Opening the file separately tells the two failures apart: a file that cannot be
            // opened reports its own error, while one that opens but gives no picture gets the
            // generic read error with an empty reason.
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                return told({false, in.errorString(), platform::fileErrorCode(in)}, reason);
            return told({false, QString(), platform::kDeviceErrorBase + qint64(QFileDevice::ReadError)},
                        reason);
        }
        return told(savePictureWhole(picture, destination, "PNG"), reason);
    }
    return told(copyWhole(source, destination), reason);
}

QString fileFailureText(qint64 code, const QString &reason) {
    const QString text = Verbaro::AfficheErreurFolderItem(code);
    return reason.trimmed().isEmpty() ? text : text + QLatin1Char('\n') + reason.trimmed();
}

QString exportFailureText(const Verbaro &app, qint64 code, const QString &reason,
                          const QString &destination) {
    QString text = app.Msg_FichierNonEnregistre + QLatin1Char(' ') + QDir::toNativeSeparators(destination) +
                   QStringLiteral("\n\n") + Verbaro::FileErrorDetail(code);
    if (!reason.trimmed().isEmpty()) text += QLatin1Char('\n') + reason.trimmed();
    return text;
}

std::optional<PlayerCommand> playerCommand(const QString &setting, const QString &soundPath) {
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    PlayerCommand command;
    // The whole setting is tried as a file path first, so a path with spaces works without quotes.
    // Only when no such file exists is it split into a program and its arguments.
    if (QFileInfo(trimmed).isFile()) {
        command.program = trimmed;
    } else {
        QStringList words = QProcess::splitCommand(trimmed);
        if (words.isEmpty()) return std::nullopt;
        QString program = words.takeFirst();
        // A program given without a slash is looked up in the PATH; if nothing is found, or the
        // result is not a file, there is no command.
        if (!program.contains(QLatin1Char('/'))) program = QStandardPaths::findExecutable(program);
        if (program.isEmpty() || !QFileInfo(program).isFile()) return std::nullopt;
        command.program = program;
        command.arguments = words;
    }
    const QString playAndExit = QStringLiteral("--play-and-exit");
    // baseName() stops at the first dot, so "VLC.exe" matches as well. The option makes the player
    // quit after the sound and is not added twice. The sound path always comes last: "vlc --intf
    // dummy" runs with --intf dummy --play-and-exit and then the path.
    if (QFileInfo(command.program).baseName().compare(QLatin1String("vlc"), Qt::CaseInsensitive) == 0 &&
        !command.arguments.contains(playAndExit))
        command.arguments << playAndExit;
    command.arguments << soundPath;
    return command;
}

}  // namespace dico
