// Methods of the entry attachments. Filled in by that subsystem.
#include "mainwindow/frmmain.h"

// Scales a picture to fit a given box in its own proportions, enlarging it if it is smaller.
QString frmmain::EncodePNG(const QImage &) { return {}; }
QImage frmmain::ResizeToFit(const QImage &picture, qint64 width, qint64 height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    // The smaller ratio fits both sides: 800x600 into 400x400 gives 0.5, hence 400x300.
    const double scale = qMin(double(width) / picture.width(), double(height) / picture.height());
    const QSize size(qMax(1, int(picture.width() * scale)), qMax(1, int(picture.height() * scale)));
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
void frmmain::SupprimeImage() {}
void frmmain::SupprimeSon() {}
