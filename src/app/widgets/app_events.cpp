// The application object's open and close events: the single-instance guard and the end of
// the program.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "platform/single_instance.h"
#include "platform/temp_folder.h"

namespace {

QString refusalMessage() {
    return QStringList{
        QStringLiteral("EN-> You cannot have more than one copy of Verbaro running!"),
        QStringLiteral("FR -> Vous ne pouvez pas avoir plus d'une copie de Verbaro en fonctionnement\u202F!"),
        QStringLiteral("DE-> Sie können nicht mehr als eine Kopie von Verbaro laufen lassen!"),
        QStringLiteral("ES-> No puedes tener más de una copia de Verbaro en funcionamiento."),
        QStringLiteral("IT-> Non può avere più di una copia di Verbaro in esecuzione!"),
        QStringLiteral("PT-> Não pode ter mais do que uma cópia de Verbaro a correr!"),
    }
        .join(QStringLiteral("\r\n"));
}

// Shown before any interface language is loaded, like the refusal above.
QString noPrivateFolderMessage() {
    const QString place = QDir(QDir::tempPath()).filePath(QStringLiteral("verbaro-%1").arg(geteuid()));
    return QStringList{
        QStringLiteral("EN-> No private temporary folder can be used (%1 is not a folder of yours, and no "
                       "private runtime folder is set). Entries are shown without their pages, pictures, "
                       "sounds and PDF documents, and a second copy of Verbaro is not prevented.")
            .arg(place),
        QStringLiteral(
            "FR -> Aucun dossier temporaire privé n'est utilisable (%1 n'est pas un de vos dossiers, "
            "et aucun dossier d'exécution privé n'est défini). Les fiches s'affichent sans leurs "
            "pages, images, sons et documents PDF, et une seconde copie de Verbaro n'est pas "
            "empêchée.")
            .arg(place),
    }
        .join(QStringLiteral("\r\n\r\n"));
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
    // rather than not at all, and says what it cannot do.
    if (state == platform::InstanceLock::Unavailable && platform::privateTempFolder().isEmpty())
        infobox::ShowPrompt(QStringLiteral("Attention"), noPrivateFolderMessage(), 0, 640, 300);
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
