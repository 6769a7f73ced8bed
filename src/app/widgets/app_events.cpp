// The application object's open and close events: the single-instance guard and the end of
// the program.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "app/verbaro.h"
#include "dialogs/prompts.h"
#include "platform/single_instance.h"
#include "platform/temp_folder.h"

namespace {

QString refusalMessage() {
    return QStringList{
        QStringLiteral("EN-> You cannot have more than one copy of Verbaro running!"),
        QStringLiteral("FR -> Vous ne pouvez pas avoir plus d'une copie de Verbaro en fonctionnement !"),
        QStringLiteral("DE-> Sie können nicht mehr als eine Kopie von Verbaro laufen lassen!"),
        QStringLiteral("ES-> No puedes tener más de una copia de Verbaro en funcionamiento."),
        QStringLiteral("IT-> Non può avere più di una copia di Verbaro in esecuzione!"),
        QStringLiteral("PT-> Não pode ter mais do que uma cópia de Verbaro a correr!"),
    }
        .join(QStringLiteral("\r\n"));
}

}  // namespace

bool Verbaro::Event_Open() {
    const auto state = platform::acquireSingleInstanceLock(platform::singleInstanceLockPath(), mMUtex);
    if (state == platform::InstanceLock::HeldByAnother) {
        infobox::ShowPrompt(QStringLiteral("Attention"), refusalMessage(), 0, 640, 300);
        mMUtex.reset();
        return false;
    }
    // Without a private temporary folder there is no lock to take: the program runs unguarded
    // rather than not at all.
    QApplication::setQuitOnLastWindowClosed(true);
    SlashSeparator = QStringLiteral("/");
    PDFCurrentFolder.clear();
    ImageCurrentFolder.clear();
    SonCurrentFolder.clear();
    return true;
}

void Verbaro::Event_Close() {
    // Closing one window may delete others (its own dialogs): hold them by guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) windows << w;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it && (*it)->isVisible()) (*it)->close();
    if (DB) {
        DB->close();
        DB.reset();
    }
    if (mMUtex && mMUtex->isLocked()) {
        const QString leftover = platform::tempFilePath(QStringLiteral("MutexVerbaro"));
        const QFileInfo info(leftover);
        if (!leftover.isEmpty() && info.exists() && !info.isDir()) QFile::remove(leftover);
        mMUtex->unlock();
    }
    mMUtex.reset();
}
