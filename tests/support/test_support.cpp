/*
 * Gives the test programs their files, their private environment and a way into encrypted
 * dictionary files below the database engine. isolateUserFolders makes one temporary home and
 * repoints the process's environment at it, and prepareWidgetProgram builds on that before an
 * application object exists. The page functions share one path: filePage reads the whole file and
 * derives its keys, aes turns the encrypted part, and writePlainPage signs the result and writes
 * the whole file back. runAsAuthor changes such a file through the engine instead, on a connection
 * of its own. Many helpers report failures through GoogleTest, whose ASSERT macros leave only the
 * helper, so the calling test goes on.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QtEndian>
#include <cstdlib>

#include "platform/database.h"
#include "platform/engine_network.h"

namespace testsupport {

namespace {
// The one record of the temporary home, empty until isolateUserFolders has run; that emptiness is
// also its test for a first call.
QString &homeRoot() {
    static QString root;
    return root;
}
}  // namespace

TempFolder::TempFolder() : dir_(std::make_unique<QTemporaryDir>()) {}

QString TempFolder::path() const { return dir_->path(); }

QString TempFolder::file(const QString &name) const { return QDir(dir_->path()).filePath(name); }

// Opening with WriteOnly empties a file already there. The flush brings out an error, such as a
// full disk, that buffering would otherwise hide until the file closes.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        ADD_FAILURE() << "could not write " << path.toStdString() << ": " << f.errorString().toStdString();
}

void rewriteKeepingTimes(const QString &path, const QByteArray &bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0) << path.toStdString();
    // Without O_CREAT and with O_TRUNC the existing file is emptied in place, which keeps its
    // inode.
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path.toStdString();
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // futimens takes the access time first, then the modification time. It must come after the
    // write, which itself moves the modification time.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    const bool dated = ::futimens(fd, times) == 0;
    ::close(fd);
    // Checked only after the close, since a failing ASSERT returns at once and would leave the
    // descriptor open.
    ASSERT_TRUE(written && dated) << path.toStdString();
    // Reads the times back, because a file system may store them more coarsely than they were
    // given.
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString fileText(const QString &path) { return QString::fromUtf8(fileBytes(path)); }

QByteArray patternedBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // 7 and 251 share no factor, so the values repeat only after 251 bytes. Blocks of common sizes
    // therefore start at different points: byte 0 is 3, while byte 4096 is (4096 * 7 + 3) % 251 =
    // 61.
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
    // Unsigned 8-bit samples rest at 128. Ten samples at 88, then ten at 168, make a period of 20,
    // which is 400 Hz at 8000 samples a second.
    for (int i = 0; i < samples; ++i) data[i] = char(128 + ((i / 10) % 2 ? 40 : -40));
    QByteArray wav("RIFF");
    auto le32 = [&wav](quint32 v) {
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4);
    };
    auto le16 = [&wav](quint16 v) {
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2);
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's head make 36, plus the samples.
    le32(36 + samples);
    wav += "WAVEfmt ";
    // In order: chunk length, PCM, one channel, samples a second, bytes a second, bytes per sample
    // frame, bits per sample.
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
        // The inner scope ends the painter, then the writer, before the bytes are returned; the
        // end of the PDF is written only when painting ends.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), text);
    }
    return bytes;
}

void isolateUserFolders() {
    if (!homeRoot().isEmpty()) return;
    // The folder is placed by the TMPDIR in force before the loop below replaces it. mkdtemp
    // overwrites the X's in this buffer with the name it made.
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
        // Owner-only access is what the XDG rules ask of the runtime folder; the other folders get
        // the same.
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv(v[0], QFile::encodeName(p).constData(), 1);
    }
    // The desktop's file opener is the tests' own, whatever the machine has installed: it finds
    // nothing to open files with and says so at once. A test that needs another puts its own
    // first in the search path.
    const QString bin = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile opener(QDir(bin).filePath(QStringLiteral("xdg-open")));
    // Exit code 3 is the one xdg-open uses for a required tool that was not found.
    if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nexit 3\n") < 0) std::abort();
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // No colon is added to an empty PATH, since an empty entry there would mean the current
    // directory.
    setenv("PATH", (QFile::encodeName(bin) + (path.isEmpty() ? QByteArray() : ':' + path)).constData(), 1);
}

// Empty before isolateUserFolders. A caller that deletes this folder must have isolated first, as
// a QDir of an empty string is the current directory.
QString isolatedHome() { return homeRoot(); }

QString sourceDir() { return QStringLiteral(VERBARO_SOURCE_DIR); }
void prepareWidgetProgram() {
    isolateUserFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium does not start as root with its sandbox on, and some tests need root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The HTML engine behind the same network wall as the program's.
    platform::wallOffEngineNetwork();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt's own file dialogs, whatever desktop the program runs on.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

QString binaryDir() { return QStringLiteral(VERBARO_BINARY_DIR); }

QString builtSample() {
#ifdef VERBARO_TEST_SAMPLE
    return QStringLiteral(VERBARO_TEST_SAMPLE);
#else
    return QString();
#endif
}

void allowTriggers(platform::Database &db) {
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, static_cast<int *>(nullptr));
}

void runAsAuthor(const QString &path, const QByteArray &key, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    char *err = nullptr;
    // The compatibility setting must follow the key and precede the first statement that reads the
    // file, so it is put in front of the caller's SQL.
    const QByteArray script = "PRAGMA cipher_compatibility = 3;" + sql;
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &err);
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// SQL's substr counts from 1, hence the + 1. For offset 18 and hex "0101" it keeps bytes 1 to 18,
// puts in two, and goes on from 18 + 4 / 2 + 1 = 21, so the page keeps its length. The hex needs
// an even number of digits.
QByteArray headerBytesStatement(int offset, const QByteArray &hex) {
    return "UPDATE sqlite_dbpage SET data = CAST(substr(data, 1, " + QByteArray::number(offset) + ") || x'" +
           hex + "' || substr(data, " + QByteArray::number(offset + hex.size() / 2 + 1) +
           ") AS BLOB) WHERE pgno = 1;";
}

void appendToFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// ---- Pages of an encrypted file -------------------------------------------------------------

namespace {

// The page layout of the dictionaries' cipher settings: 1024-byte pages whose last 48 bytes are
// reserved (the page's IV, then its HMAC-SHA1); page 1 begins with the file's 16-byte salt.
constexpr int kPageSize = 1024;
// IV and HMAC take 36 bytes, rounded up to whole 16-byte AES blocks. That leaves 976 encrypted
// bytes in a page, or 960 in page 1 after the salt, both whole blocks.
constexpr int kReserved = 48;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kSaltSize = 16;

struct PageKeys {
    QByteArray cipher;
    QByteArray hmac;
};

// The cipher key comes from the caller's key and the salt in 64000 rounds. The HMAC key comes from
// that cipher key in 2 rounds, with each salt byte XORed with 0x3a, so the two keys differ.
PageKeys pageKeys(const QByteArray &salt, const QByteArray &key) {
    PageKeys keys{QByteArray(32, '\0'), QByteArray(32, '\0')};
    const auto *saltBytes = reinterpret_cast<const unsigned char *>(salt.constData());
    PKCS5_PBKDF2_HMAC_SHA1(key.constData(), int(key.size()), saltBytes, kSaltSize, 64000, 32,
                           reinterpret_cast<unsigned char *>(keys.cipher.data()));
    QByteArray hmacSalt = salt;
    for (char &c : hmacSalt) c = char(c ^ 0x3a);
    PKCS5_PBKDF2_HMAC_SHA1(keys.cipher.constData(), 32,
                           reinterpret_cast<const unsigned char *>(hmacSalt.constData()), kSaltSize, 2, 32,
                           reinterpret_cast<unsigned char *>(keys.hmac.data()));
    return keys;
}

QByteArray aes(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &in) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                      reinterpret_cast<const unsigned char *>(key.constData()),
                      reinterpret_cast<const unsigned char *>(iv.constData()), encrypt ? 1 : 0);
    // With padding off the output is as long as the input, as the size of `out` requires; the
    // input must be a multiple of 16 bytes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(in.size(), '\0');
    int written = 0, last = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &written,
                     reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

struct FilePage {
    QByteArray file;
    PageKeys keys;
    qsizetype start = 0;  // of the page in the file
    int offset = 0;       // of the encrypted part in the page
};

FilePage filePage(const QString &path, const QByteArray &key, int pageNumber) {
    FilePage page;
    page.file = fileBytes(path);
    // Pages count from 1, so page 3 starts at byte 2048. The salt for the keys is still read from
    // the start of the file.
    page.start = qsizetype(pageNumber - 1) * kPageSize;
    page.offset = pageNumber == 1 ? kSaltSize : 0;
    EXPECT_GE(page.file.size(), page.start + kPageSize) << "no page " << pageNumber;
    page.keys = pageKeys(page.file.left(kSaltSize), key);
    return page;
}

}  // namespace

// The salt in page 1 and the 48 reserved bytes come back as stored. The HMAC is not checked, so a
// wrong key gives meaningless bytes, not an error; a page cut short gives an empty array.
QByteArray readPlainPage(const QString &path, const QByteArray &key, int pageNumber) {
    const FilePage page = filePage(path, key, pageNumber);
    QByteArray bytes = page.file.mid(page.start, kPageSize);
    if (bytes.size() != kPageSize) return {};
    const int end = kPageSize - kReserved;
    const QByteArray plain =
        aes(false, page.keys.cipher, bytes.mid(end, kIvSize), bytes.mid(page.offset, end - page.offset));
    bytes.replace(page.offset, end - page.offset, plain);
    return bytes;
}

// Takes a whole page as readPlainPage returns it, but uses only the encrypted range: the salt, the
// IV and the 12 bytes after the HMAC stay the file's own.
void writePlainPage(const QString &path, const QByteArray &key, int pageNumber, const QByteArray &plain) {
    FilePage page = filePage(path, key, pageNumber);
    ASSERT_EQ(plain.size(), kPageSize);
    const int end = kPageSize - kReserved;
    QByteArray bytes = page.file.mid(page.start, kPageSize);
    const QByteArray iv = bytes.mid(end, kIvSize);
    bytes.replace(page.offset, end - page.offset,
                  aes(true, page.keys.cipher, iv, plain.mid(page.offset, end - page.offset)));
    // The HMAC covers the encrypted part and the IV, then the page number, little-endian.
    QByteArray signedPart = bytes.mid(page.offset, end + kIvSize - page.offset);
    // The number ties the HMAC to the page's place. For page 2 the signed part is 976 + 16 + 4 =
    // 996 bytes. It is taken after the encryption because it covers the encrypted bytes.
    char number[4];
    qToLittleEndian<quint32>(quint32(pageNumber), number);
    signedPart.append(number, 4);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha1(), page.keys.hmac.constData(), int(page.keys.hmac.size()),
         reinterpret_cast<const unsigned char *>(signedPart.constData()), size_t(signedPart.size()), mac,
         &macSize);
    ASSERT_EQ(macSize, unsigned(kHmacSize));
    bytes.replace(end + kIvSize, kHmacSize, QByteArray(reinterpret_cast<const char *>(mac), kHmacSize));
    page.file.replace(page.start, kPageSize, bytes);
    writeFile(path, page.file);
}

QByteArray rawPageKey(const QString &path, const QByteArray &key) {
    const QByteArray salt = fileBytes(path).left(kSaltSize);
    EXPECT_EQ(salt.size(), kSaltSize) << path.toStdString();
    // 64 hex digits of key, then 32 of salt.
    return "x'" + pageKeys(salt, key).cipher.toHex() + salt.toHex() + "'";
}

qint64 rootPageOf(const QString &path, const QByteArray &key, const char *table) {
    platform::Database db;
    db.open(path, key, platform::Database::Mode::FileAlone);
    return db
        .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                {QString::fromLatin1(table)})
        .toLongLong();
}

// The pointer is the big-endian number in bytes 8 to 11 of an interior page's 12-byte header, and
// 0x05 marks such a page of a table. Page 1 does not suit this, as its b-tree header starts at
// byte 100.
quint32 rightmostChild(const QByteArray &page) {
    if (page.size() < 12 || quint8(page.at(0)) != 0x05) return 0;
    return qFromBigEndian<quint32>(page.constData() + 8);
}

}  // namespace testsupport
