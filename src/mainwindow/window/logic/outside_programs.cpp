/*
 * Works out the web addresses and the character map path that the menu commands then open or
 * start; nothing is launched here.
 */
#include "mainwindow/window/logic/outside_programs.h"

#include <QStandardPaths>

#include "app/verbaro.h"

namespace mainwindow::menus {

QUrl makerPageUrl(qint64 language, const QString &page) {
    // Nothing is put between the parts, so the page brings its own leading slash, as "/index.php"
    // does.
    return QUrl(Verbaro::MakerSiteAddress() + Verbaro::CodeWeb(language) + page);
}

QStringList characterMapPrograms() {
    return {QStringLiteral("gnome-characters"), QStringLiteral("gucharmap"), QStringLiteral("kcharselect")};
}

QString findCharacterMap() {
    for (const QString &program : characterMapPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty()) return path;
    }
    return {};
}

}  // namespace mainwindow::menus
