#include "platform/record_secret.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <mutex>

#include "platform/file_operations.h"
#include "platform/sha256.h"
#include "platform/special_folders.h"

namespace platform {

namespace {

constexpr int kSecretBytes = 32;

// The secret of this user's alone at `path`: a regular file (never a link) of exactly its size,
// owned by the user and readable by nobody else. Empty otherwise.
QByteArray readSecret(const QString &path) {
    const int fd = openPlainFile(path);
    if (fd < 0) return {};
    struct stat st {};
    QByteArray secret(kSecretBytes, '\0');
    const bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
                     st.st_size == kSecretBytes;
    const bool read = own && ::read(fd, secret.data(), size_t(kSecretBytes)) == kSecretBytes;
    ::close(fd);
    return read ? secret : QByteArray();
}

// Makes the secret at `path` when nothing is there: written whole and flushed under a name of its
// own, then linked to `path`, which a link never replaces, so that two instances making it at
// once end with one secret, whole. False when it could not be made (nothing is lost: another
// instance's secret may be there).
bool makeSecret(const QString &path) {
    QByteArray secret(kSecretBytes, '\0');
    for (qsizetype got = 0; got < kSecretBytes;) {
        const ssize_t n = ::getrandom(secret.data() + got, size_t(kSecretBytes - got), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    const QByteArray working = QFile::encodeName(workingName(path, QStringLiteral("new")));
    const int fd = ::open(working.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, secret.constData(), size_t(kSecretBytes)) == kSecretBytes &&
                         ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const bool linked =
        written && closed && ::link(working.constData(), QFile::encodeName(path).constData()) == 0;
    ::unlink(working.constData());
    if (linked) flushFolder(QFileInfo(path).absolutePath());
    return linked;
}

}  // namespace

QString recordSecretPath() {
    const QString folder = programConfigFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("record-secret"));
}

QByteArray recordSecret() {
    // Kept once read, for the configuration folder it was read from.
    static std::mutex lock;
    static QString keptPath;
    static QByteArray kept;
    const QString path = recordSecretPath();
    if (path.isEmpty()) return {};
    const std::lock_guard<std::mutex> held(lock);
    if (path == keptPath && !kept.isEmpty()) return kept;
    QByteArray secret = readSecret(path);
    if (secret.isEmpty() && !itemPresent(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        makeSecret(path);
        secret = readSecret(path);
    }
    keptPath = path;
    kept = secret;
    return secret;
}

QByteArray recordMac(const QString &name, const QByteArray &bytes) {
    const QByteArray secret = recordSecret();
    if (secret.isEmpty()) return {};
    return hmacSha256Hex(secret, QFile::encodeName(name) + '\n' + bytes);
}

bool recordMacHolds(const QString &name, const QByteArray &bytes, const QByteArray &mac) {
    const QByteArray expected = recordMac(name, bytes);
    return !expected.isEmpty() && sameInConstantTime(expected, mac);
}

}  // namespace platform
