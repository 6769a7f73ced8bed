#pragma once
// Shared set-up of the fuzz targets: one offscreen GUI application for the whole run (the
// readers use Qt's text and file classes), user folders of the run's own (a reader may make the
// user's record secret), and a private folder for readers that take a file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

// The home and the desktop's user folders of the run: a folder of its own, removed at its end,
// so that nothing the readers make lands in the user's own configuration.
inline void ownUserFolders() {
    static QTemporaryDir root(QDir::temp().filePath(QStringLiteral("verbaro-fuzz-home-XXXXXX")));
    if (!root.isValid()) std::abort();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const QString folder = root.filePath(QString::fromLatin1(name).toLower());
        if (!QDir().mkpath(folder) ||
            !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            std::abort();
        qputenv(name, QFile::encodeName(folder));
    }
}

inline void startApplication() {
    ownUserFolders();
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

// Writes the input into a file of the run's private folder and returns its path.
inline QString inputFile(const uint8_t *data, size_t size, const QString &name) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

inline QString utf8(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

}  // namespace fuzzsupport
