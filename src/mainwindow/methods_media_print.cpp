// Methods of the entry attachments, the progress box, PDF export and printing. Filled in by
// those subsystems.
#include "mainwindow/frmmain.h"

QString frmmain::EncodePNG(const QImage &) { return {}; }
QImage frmmain::ResizeToFit(const QImage &picture, qint64 width, qint64 height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    const double scale = qMin(double(width) / picture.width(), double(height) / picture.height());
    const QSize size(qMax(1, int(picture.width() * scale)), qMax(1, int(picture.height() * scale)));
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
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
bool frmmain::InitialiseProgressionBox(qint64, const QString &, bool) { return false; }
bool frmmain::FermeProgressionBox(qint64, bool) { return false; }
bool frmmain::AfficheProgressionBox(qint64, const QString &, bool) { return false; }
