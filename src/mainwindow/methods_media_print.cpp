// Methods of the entry attachments. Filled in by that subsystem.
#include "mainwindow/frmmain.h"

QString frmmain::EncodePNG(const QImage &) { return {}; }
QImage frmmain::ResizeToFit(const QImage &picture, qint64, qint64) { return picture; }
void frmmain::SupprimeImage() {}
void frmmain::SupprimeSon() {}
