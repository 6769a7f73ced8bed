// Addresses of the help and contact pages, and the messages of failed file operations.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/verbaro.h"
#include "platform/file_errors.h"

// The slash is added only when missing, because the callers append the language code directly
// after this address.
QString Verbaro::MakerSiteAddress() {
    QString address = App()->SiteWebAdresse;
    if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
    return address;
}

// The folder is doc, then the language's help code, then the page. Code and page name are trimmed,
// so stray blanks around either do not end up in the path.
QString Verbaro::HelpPagePath(const QString &programFolder, qint64 langue, const QString &page) {
    const QDir doc(QDir(programFolder).filePath(QStringLiteral("doc")));
    QDir folder(doc.filePath(CodeAide(langue).trimmed()));
    // A language whose help folder is missing reads the English pages.
    const QDir english(doc.filePath(QStringLiteral("en")));
    // When the English folder is missing too, the language's own folder stays in the path. Only
    // folders are tested here, so the result can name a page that does not exist.
    if (!folder.exists() && english.exists()) folder = english;
    return folder.filePath(page.trimmed());
}

// The doc folder is looked for beside the executable. fromLocalFile keeps a "#" in that path as
// part of the path, where parsing it as an address would start a fragment.
QUrl Verbaro::HelpPageUrl(const QString &page) {
    return QUrl::fromLocalFile(HelpPagePath(QCoreApplication::applicationDirPath(), App()->Langue, page));
}

// Each page name begins with a slash because it follows the language code directly: for Langue 5
// the address is the site, its slash, the code, then /contatto.php.
QUrl Verbaro::ContactPageUrl() {
    QString page;
    switch (App()->Langue) {
        case 3:
        case 8:
            page = QStringLiteral("/kontakt.php");
            break;
        case 4:
        case 6:
            page = QStringLiteral("/contacto.php");
            break;
        case 5:
            page = QStringLiteral("/contatto.php");
            break;
        case 18:
            page = QStringLiteral("/kontakta.php");
            break;
        default:
            page = QStringLiteral("/contact.php");
    }
    return QUrl(MakerSiteAddress() + CodeWeb(App()->Langue) + page);
}

QString Verbaro::AfficheErreurFolderItem(qint64 errorCode) {
    return App()->Msg_ErreurCopie + QStringLiteral("\r\n\r\n") + FileErrorDetail(errorCode);
}

QString Verbaro::FileErrorDetail(qint64 errorCode) {
    const Verbaro *app = App();
    QString detail;
    switch (errorCode) {
        case platform::kDestinationFolderMissing:
            detail = app->Msg_DossierDestinationAbsent;
            break;
        case platform::kFileNotFound:
            detail = app->Msg_FichierIntrouvable;
            break;
        case platform::kAccessDenied:
            detail = app->Msg_AccesRefuse;
            break;
        case platform::kNotEnoughMemory:
            detail = app->Msg_MemoireInsuffisante;
            break;
        case platform::kFileInUse:
            detail = app->Msg_FichierUtilise;
            break;
        case platform::kInvalidName:
            detail = app->Msg_NomInvalide;
            break;
        case platform::kDiskFull:
            detail = app->Msg_DisquePlein;
            break;
        default:
            // A code without a message of its own is still shown by number, so that the user has
            // something to report.
            detail = app->Str_Erreur + QStringLiteral(" n°") + QString::number(errorCode);
    }
    return detail;
}
