#include "dictionary/attachments/attachment_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/verbaro.h"
#include "platform/blob_stream.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace dico {

namespace {

// Writes the file of the private folder named fileName through `write` when it does not exist
// yet: under a new name, renamed once whole (a throwaway copy: not synced to the disk). `write` returns
// Written, Empty (nothing to write: no file is left) or Failed (with the error set). With `replace`, a file
// there already is written anew.
CopyResult writeWhole(const QString &fileName, const std::function<Copy(QFileDevice &, QString &)> &write,
                      bool replace = false) {
    CopyResult r;
    r.path = platform::tempFilePath(fileName);
    if (r.path.isEmpty()) {
        r.error = QStringLiteral("no private temporary folder");
        return r;
    }
    // A file there already is the copy made before; anything else there (a folder) is no copy,
    // and the write below fails on it.
    if (!replace && QFileInfo(r.path).isFile()) {
        r.status = Copy::Existing;
        return r;
    }
    Copy written = Copy::Failed;
    const platform::WholeWrite whole = platform::writeWholeFile(
        r.path,
        [&](QFileDevice &file, platform::WholeWrite &failure) {
            written = write(file, failure.error);
            return written == Copy::Written;
        },
        platform::Sync::None);
    if (whole.ok) {
        r.status = Copy::Written;
    } else if (written == Copy::Empty) {
        r.status = Copy::Empty;
    } else {
        r.error = whole.error;
    }
    return r;
}

}  // namespace

CopyResult copyCellToTempFile(platform::Database &db, const QString &column, qint64 id,
                              const QString &fileName) {
    return writeWhole(fileName, [&](QFileDevice &file, QString &error) {
        try {
            bool writeOk = true;
            const qint64 copied = platform::readBlobInPieces(db, QStringLiteral("Verbaro"), column, id,
                                                             [&](const char *data, int size) {
                                                                 writeOk = file.write(data, size) == size;
                                                                 return writeOk;
                                                             });
            if (!writeOk) {
                error = file.errorString();
                return Copy::Failed;
            }
            return copied == 0 ? Copy::Empty : Copy::Written;
        } catch (const platform::DatabaseError &e) {
            error = e.message();
            return Copy::Failed;
        }
    });
}

namespace {

// The size at which a picture of size `whole` is decoded for the screen: the reader refuses a
// picture whose decoded pixels (four bytes each at most) pass its limit; such a picture is
// decoded at a size that fits the bound instead.
QSize shownSize(QSize whole, QSize bound) {
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (!whole.isValid() || limit <= 0 || qint64(whole.width()) * whole.height() * 4 <= limit ||
        !bound.isValid() || bound.isEmpty())
        return whole;
    return whole.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

QImage readStoredPicture(const QByteArray &bytes, QSize bound) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize whole = reader.size();
    const QSize shown = shownSize(whole, bound);
    if (shown != whole) reader.setScaledSize(shown);
    return reader.read();
}

QImage readShownPicture(const QByteArray &bytes, QSize bound, const QString &fileName) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize whole = QImageReader(&buffer).size();
    const QSize shown = shownSize(whole, bound);
    const QString path = platform::tempFilePath(fileName);
    if (shown != whole && !path.isEmpty() && QFileInfo(path).isFile()) {
        QImageReader copy(path);
        if (copy.size() == shown) {
            const QImage picture = copy.read();
            if (!picture.isNull()) return picture;
        }
    }
    return readStoredPicture(bytes, bound);
}

namespace {

CopyResult savePicture(const QImage &picture, const QString &fileName, const char *format, bool replace) {
    return writeWhole(
        fileName,
        [&](QFileDevice &file, QString &error) {
            if (picture.isNull()) return Copy::Empty;
            if (picture.save(&file, format)) return Copy::Written;
            error = file.errorString();
            return Copy::Failed;
        },
        replace);
}

CopyResult saveBytes(const QByteArray &bytes, const QString &fileName, bool replace) {
    return writeWhole(
        fileName,
        [&](QFileDevice &file, QString &error) {
            if (file.write(bytes) == bytes.size()) return Copy::Written;
            error = file.errorString();
            return Copy::Failed;
        },
        replace);
}

}  // namespace

CopyResult savePictureToTempFile(const QImage &picture, const QString &fileName, const char *format) {
    return savePicture(picture, fileName, format, false);
}

namespace {

// The most pixel memory a whole picture may take, in megabytes.
constexpr int kWholePictureLimitMb = 1024;

QImage readWhole(QImageReader &reader) {
    const int usual = QImageReader::allocationLimit();
    const bool raise = usual > 0 && usual < kWholePictureLimitMb;
    if (raise) QImageReader::setAllocationLimit(kWholePictureLimitMb);
    QImage picture = reader.read();
    if (raise) QImageReader::setAllocationLimit(usual);
    return picture;
}

}  // namespace

QImage readWholePicture(const QString &path) {
    QImageReader reader(path);
    return readWhole(reader);
}

QImage readWholePicture(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readWhole(reader);
}

ChosenPicture readChosenPicture(const QString &path) {
    ChosenPicture chosen;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        chosen.notAPicture = reader.error() == QImageReader::UnsupportedFormatError;
        chosen.reason = reader.errorString();
        return chosen;
    }
    const QSize size = reader.size();
    chosen.picture = readWhole(reader);
    if (!chosen.picture.isNull()) return chosen;
    chosen.reason = reader.errorString();
    // The reader tells no more than that it could not read the data when the picture is too
    // large for it: its size says so.
    if (size.isValid() &&
        qint64(size.width()) * size.height() * 4 > qint64(kWholePictureLimitMb) * 1024 * 1024)
        chosen.reason += QStringLiteral(" (%1 x %2)").arg(size.width()).arg(size.height());
    return chosen;
}

CopyResult writeEntryPictureFile(const QByteArray &stored, const QImage &shown, const QString &fileName,
                                 PictureFile need) {
    QBuffer buffer;
    buffer.setData(stored);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const bool jpeg = reader.format() == "jpeg";
    const QSize whole = reader.size();
    if (need == PictureFile::ForShowing) {
        if (jpeg && !shown.isNull()) return saveBytes(stored, fileName, false);
        return savePictureToTempFile(shown, fileName);
    }
    // A file there that holds the whole picture already is kept (its header tells its size).
    const QString path = platform::tempFilePath(fileName);
    if (!path.isEmpty() && whole.isValid() && QFileInfo(path).isFile() && QImageReader(path).size() == whole)
        return {Copy::Existing, path, {}};
    if (jpeg) return saveBytes(stored, fileName, true);
    if (shown.size() == whole) return savePicture(shown, fileName, "JPG", true);
    const QImage picture = readWholePicture(stored);
    return savePicture(picture.isNull() ? shown : picture, fileName, "JPG", true);
}

QString EncodeJPG(const QImage &picture) {
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 80);
    return QStringLiteral("data:image/jpg;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString RetourneTailleImg(QSize picture, QSize window, QSize available, qint64 divisor) {
    if (divisor <= 0) divisor = 1;
    auto attr = [](const char *name, const QString &value) {
        return QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
    };
    auto px = [](qint64 n) { return QString::number(n) + QStringLiteral("px"); };
    if (picture.height() <= picture.width()) {
        if (window.width() < picture.width())
            return attr("width", divisor == 1 ? QStringLiteral("95%") : px(available.width() / divisor));
        qint64 w = picture.width();
        if (double(w) > double(available.width()) / double(divisor)) w = available.width() / divisor;
        return attr("width", px(w));
    }
    if (window.height() < picture.height())
        return attr("height", divisor == 1 ? QStringLiteral("95%") : px(available.height()));
    qint64 h = picture.height();
    if (available.height() < h) h = available.height() / divisor;
    return attr("height", px(h));
}

QString RetourneTailleImgPDF(QSize picture, qint64 availableWidthMm, qint64 availableHeightMm,
                             qint64 divisor) {
    if (divisor <= 0) divisor = 1;
    // The pixel size at 0.02646 cm a pixel, in whole centimetres, as millimetres.
    const qint64 naturalWidth = 10 * qint64(std::floor(picture.width() * 0.02646));
    const qint64 naturalHeight = 10 * qint64(std::floor(picture.height() * 0.02646));
    if (naturalHeight <= naturalWidth) {
        qint64 width = std::min(naturalWidth, availableWidthMm);
        width = std::min(width, qint64(std::floor(double(availableWidthMm) / double(divisor))));
        // A small picture still prints: never below one millimetre.
        return QStringLiteral("style=\"width: ") + QString::number(std::max<qint64>(width, 1)) +
               QStringLiteral("mm;\"");
    }
    qint64 height = std::min(naturalHeight, availableHeightMm);
    if (double(height) > double(availableHeightMm) / 2.0) height /= 2;
    return QStringLiteral("style=\"height: ") + QString::number(std::max<qint64>(height, 1)) +
           QStringLiteral("mm;\"");
}

QStringList entryTempNames(qint64 id, const QStringList &extensions) {
    QStringList names;
    for (const QString &ext : extensions) names << Verbaro::AssigneTempName(ext, id);
    return names;
}

void removeEntryTempFiles(qint64 id) {
    // Both sound types, whatever the entry's sound is.
    const QStringList exts = {QStringLiteral("jpg"), QStringLiteral("wav"),  QStringLiteral("mp3"),
                              QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("htm")};
    for (const QString &name : entryTempNames(id, exts)) platform::removeTempFile(name);
}

void removeAllTempFiles(const platform::ListingStep &examined) {
    platform::removeTempFiles({QStringLiteral("verbaro3temp_"), QStringLiteral("quillet")}, examined);
}

}  // namespace dico
