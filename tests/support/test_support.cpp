#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QtEndian>
#include <cstdlib>
#include <sqlite3.h>

#include "platform/database.h"

namespace testsupport {

namespace {
QString &homeRoot() {
    static QString root;
    return root;
}
}  // namespace

TempFolder::TempFolder() : dir_(std::make_unique<QTemporaryDir>()) {}

QString TempFolder::path() const { return dir_->path(); }

QString TempFolder::file(const QString &name) const { return QDir(dir_->path()).filePath(name); }

void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        ADD_FAILURE() << "could not write " << path.toStdString() << ": " << f.errorString().toStdString();
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString fileText(const QString &path) { return QString::fromUtf8(fileBytes(path)); }

QByteArray patternedBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + 3) % 251);
    return bytes;
}

QByteArray pictureBytes(int width, int height, const QColor &colour, const char *format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

QByteArray wavSound(int samples) {
    QByteArray data(samples, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) data[i] = char(128 + ((i / 10) % 2 ? 40 : -40));
    QByteArray wav("RIFF");
    auto le32 = [&wav](quint32 v) {
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4);
    };
    auto le16 = [&wav](quint16 v) {
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2);
    };
    le32(36 + samples);
    wav += "WAVEfmt ";
    le32(16), le16(1), le16(1), le32(8000), le32(8000), le16(1), le16(8);
    wav += "data";
    le32(samples);
    return wav + data;
}

QByteArray pdfDocument(const QString &text) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), text);
    }
    return bytes;
}

void isolateUserFolders() {
    if (!homeRoot().isEmpty()) return;
    QByteArray tmpl = QDir::temp().filePath("verbaro-test-home-XXXXXX").toLocal8Bit();
    char *made = mkdtemp(tmpl.data());
    if (!made) std::abort();
    homeRoot() = QString::fromLocal8Bit(made);
    QDir root(homeRoot());
    const char *vars[][2] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"TMPDIR", "tmp"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"XDG_DOCUMENTS_DIR", "home/Documents"},
        {"XDG_DESKTOP_DIR", "home/Desktop"},
        {"XDG_PICTURES_DIR", "home/Pictures"},
        {"XDG_MUSIC_DIR", "home/Music"},
    };
    for (const auto &v : vars) {
        const QString p = root.filePath(QString::fromLatin1(v[1]));
        QDir().mkpath(p);
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv(v[0], QFile::encodeName(p).constData(), 1);
    }
}

QString isolatedHome() { return homeRoot(); }

QString sourceDir() { return QStringLiteral(VERBARO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(VERBARO_BINARY_DIR); }

void allowTriggers(platform::Database &db) {
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, static_cast<int *>(nullptr));
}

void runAsAuthor(const QString &path, const QByteArray &key, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    char *err = nullptr;
    const QByteArray script = "PRAGMA cipher_compatibility = 3;" + sql;
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &err);
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

}  // namespace testsupport
