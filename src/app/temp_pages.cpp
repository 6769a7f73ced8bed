// The run id, the names of the temporary files, and the HTML pages written among them.
#include <QDateTime>

#include "app/verbaro.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

QString Verbaro::RunIdFor(const QDateTime &when) {
    // Month, day, year, then the time's digits: 16 Dec 2024 09:05:07 gives 12162024090507.
    return when.toString(QStringLiteral("MMddyyyyHHmmss"));
}

void Verbaro::AssigneSession() { App()->Session = RunIdFor(QDateTime::currentDateTime()); }

QString Verbaro::AssigneTempName(const QString &extension, qint64 number) {
    return QStringLiteral("verbaro3temp_%1_%2.%3").arg(App()->Session, QString::number(number), extension);
}

QString Verbaro::AssigneTempHtmlPdf(const QString &extension, qint64 number) {
    return QStringLiteral("verbaro3temp_pdf_%1_%2.%3")
        .arg(App()->Session, QString::number(number), extension);
}

bool Verbaro::CreerPageHtml(const QString &fileName, const QString &html) {
    const QString path = platform::tempFilePath(fileName);
    if (path.isEmpty()) return false;
    // Written under a new name and renamed, so a reader never finds half a page; a throwaway
    // page, written at every showing, waits for no disk.
    return platform::writeWholeFile(path, html.toUtf8() + "\r\n", platform::Sync::None).ok;
}

void Verbaro::UpdateFooter() {
    Verbaro *app = App();
    QString footer = QStringLiteral("<div align='center' style='color:#C0C0C0'><small>");
    if (!app->Dico_Libre) footer += QStringLiteral("&copy; ");
    footer += app->Dico_Titre.toHtmlEscaped() + QStringLiteral(" - ") + app->Dico_Auteur.toHtmlEscaped();
    footer += QStringLiteral(" - ") + app->Str_CreeAvec.toLower() + QStringLiteral("<a href='") +
              MakerSiteAddress() + CodeWeb(app->Langue) +
              QStringLiteral("/' target='_blank' style='color:#C0C0C0'>Verbaro</a></small></div>");
    footer += QStringLiteral("</body></html>");
    app->Dico_Footer = footer;
}

bool Verbaro::CreerPageFooter() {
    const Verbaro *app = App();
    return CreerPageHtml(QStringLiteral("verbaro3temp_footer.htm"),
                         QStringLiteral("<!DOCTYPE html><html lang='") + CodeAideCkEditor(app->Langue) +
                             QStringLiteral("'><head><meta charset='UTF-8'></head><body>") +
                             app->Dico_Footer);
}

QString Verbaro::ExtToHttp(const QString &text) {
    QString result = text;
    result.replace(QLatin1String("ext://"), QLatin1String("http://"), Qt::CaseInsensitive);
    result.replace(QLatin1String("exts://"), QLatin1String("https://"), Qt::CaseInsensitive);
    return result;
}

void Verbaro::CreerPageHeader() {}
