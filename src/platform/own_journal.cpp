#include "platform/own_journal.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/database.h"
#include "platform/file_operations.h"
#include "platform/special_folders.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// The records live here, private to the user.
QString recordFolder() {
    const QString config = programConfigFolder();
    return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("open-for-writing"));
}

QString fileKey(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// Every record of one file starts with the hash of its path.
QString recordPrefix(const QString &key) {
    return QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32)) +
           QLatin1Char('-');
}

// "device inode" of the file itself (a link followed), or empty when it cannot be read: what a
// replacement of the file under the same name changes.
QString identity(const QString &path) {
    const FileIdentity id = fileIdentity(fileKey(path));
    return id.present ? QStringLiteral("%1 %2").arg(id.device).arg(id.inode) : QString();
}

QString recordText(const QString &key, const QString &id) {
    return QStringLiteral("path=%1\nidentity=%2\n").arg(key, id);
}

// The records this process holds now, by name: never taken for those of an earlier run.
QMutex liveMutex;
QSet<QString> &liveRecords() {
    static QSet<QString> names;
    return names;
}

bool isLive(const QString &name) {
    const QMutexLocker lock(&liveMutex);
    return liveRecords().contains(name);
}

// True when a record says that this program had this very file open for writing.
bool recordedOpenForWriting(const QString &path) {
    const QString folder = recordFolder();
    const QString key = fileKey(path);
    const QString id = identity(path);
    if (folder.isEmpty() || id.isEmpty()) return false;
    const QString wanted = recordText(key, id);
    const QStringList names = QDir(folder).entryList({recordPrefix(key) + QLatin1Char('*')}, QDir::Files);
    for (const QString &name : names) {
        QFile record(QDir(folder).filePath(name));
        if (record.open(QIODevice::ReadOnly) && QString::fromUtf8(record.read(65536)) == wanted) return true;
    }
    return false;
}

}  // namespace

std::vector<SetAsideFile> setAsideForeignJournals(const QString &path) {
    std::vector<SetAsideFile> setAside;
    // Beside the name given and beside the file it leads to, when that is a link.
    QStringList bases{QFileInfo(path).absoluteFilePath()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && !bases.contains(canonical)) bases << canonical;
    bool ownChecked = false;
    bool own = false;
    for (const QString &base : bases) {
        for (const char *suffix : {"-journal", "-wal", "-shm"}) {
            const QString beside = base + QLatin1String(suffix);
            if (!itemPresent(beside)) continue;
            if (qstrcmp(suffix, "-journal") == 0 && isPlainFile(beside)) {
                if (!ownChecked) own = recordedOpenForWriting(path);
                ownChecked = true;
                if (own) continue;  // the engine rolls it back, as it should
            }
            const QString to = workingName(beside, QStringLiteral("set-aside"));
            if (::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) != 0)
                throw DatabaseError(QDir::toNativeSeparators(beside) + QStringLiteral(": ") +
                                        QString::fromLocal8Bit(strerror(errno)),
                                    SQLITE_CANTOPEN);
            setAside.push_back({QDir::toNativeSeparators(beside), QDir::toNativeSeparators(to)});
        }
    }
    return setAside;
}

OpenForWriting::OpenForWriting(const QString &path) {
    const QString folder = recordFolder();
    const QString id = identity(path);
    if (folder.isEmpty() || id.isEmpty() || !QDir().mkpath(folder)) return;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString key = fileKey(path);
    prefix_ = recordPrefix(key);
    static std::atomic<quint64> records{0};
    const QString name = prefix_ + QStringLiteral("%1-%2").arg(::getpid()).arg(++records);
    const QString record = QDir(folder).filePath(name);
    if (!writeWholeFile(record, recordText(key, id).toUtf8())) return;
    record_ = record;
    const QMutexLocker lock(&liveMutex);
    liveRecords().insert(name);
}

OpenForWriting::~OpenForWriting() {
    if (record_.isEmpty()) return;
    QFile::remove(record_);
    const QMutexLocker lock(&liveMutex);
    liveRecords().remove(QFileInfo(record_).fileName());
}

void OpenForWriting::forgetEarlierRuns() const {
    if (record_.isEmpty()) return;
    const QDir folder(recordFolder());
    for (const QString &name : folder.entryList({prefix_ + QLatin1Char('*')}, QDir::Files)) {
        // Another process of this program may hold the file open (its pid is alive): its record stays.
        const qint64 pid = name.mid(prefix_.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        const bool otherRunning = pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) == 0;
        if (!otherRunning && !isLive(name)) QFile::remove(folder.filePath(name));
    }
}

}  // namespace platform
