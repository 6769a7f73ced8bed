// Methods of the entry attachments, PDF export and printing. Filled in by
// those subsystems.
#include "mainwindow/frmmain.h"

QString frmmain::EncodePNG(const QImage &) { return {}; }
QImage frmmain::ResizeToFit(const QImage &picture, qint64, qint64) { return picture; }
void frmmain::SupprimeImage() {}
void frmmain::SupprimeSon() {}
void frmmain::HTMLtoPDF(const QString &, bool, qint64) {}
void frmmain::SupprimeCeFichierTmp(const QString &) {}
QString frmmain::InsereDefDico(qint64, qint64) { return {}; }
QString frmmain::HTMLforPDF(qint64, const QString &, const QString &, const QString &, const QString &,
                            const QString &, const QString &, const QString &, bool, qint64) {
    return {};
}
QString frmmain::CSSforCover(const QString &, const QString &) { return {}; }
bool frmmain::TesteWkHtmlToPdf() { return false; }
QString frmmain::DarkestColor(const QString &a, const QString &) { return a; }
QString frmmain::LightestColor(const QString &a, const QString &) { return a; }
void frmmain::RunFullExportPDF() {}
