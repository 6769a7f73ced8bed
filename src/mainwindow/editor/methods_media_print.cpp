// The edited entry's picture and sound: the picture as a PNG data address, its copy fitted to
// a preview, and the removal of the picture and of the sound from the edited entry.
#include <QBuffer>
#include <QMediaPlayer>
#include <QPainter>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

QString frmmain::EncodePNG(const QImage &picture) {
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The picture scaled, without changing its shape, until one side meets the box (smaller
// pictures grow); each side truncated, never below one pixel. No picture for a box of no size.
QImage frmmain::ResizeToFit(const QImage &picture, qint64 width, qint64 height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    const double scale = qMin(double(height) / picture.height(), double(width) / picture.width());
    const QSize size(qMax(1, int(picture.width() * scale)), qMax(1, int(picture.height() * scale)));
    QImage fitted(size, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture, picture.rect());
    return fitted;
}

void frmmain::SupprimeImage() {
    attachmentEdits.picture = dico::AttachmentEdit::Removed;
    ImgInDef = QImage();
    ImgWellFit()->clear();
    ImgWellFit()->repaint();
    for (QToolButton *b : {DeleteImage(), SaveImage()}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    // In visual mode the definition's pane is laid out again without the preview; its header is
    // taken off first so that the switch puts back exactly one.
    if (!PushButtonTexte()->isEnabled()) return;
    QString text = MemoDef()->toPlainText();
    const qsizetype at = cssHTMLdef.isEmpty() ? -1 : text.indexOf(cssHTMLdef);
    if (at >= 0) {
        text.remove(at, cssHTMLdef.size());
        MemoDef()->setPlainText(text);
    }
    ModeVisuel();
}

void frmmain::SupprimeSon() {
    Verbaro &app = *App();
    if (soundPlayer_ && soundPlayer_->playbackState() != QMediaPlayer::StoppedState) soundPlayer_->stop();
    // Nothing keeps the file open for playback any more.
    if (soundPlayer_) soundPlayer_->setSource(QUrl());
    SupprimeCeFichierTmp(QStringLiteral("verbaro3temp.mp3"));
    SupprimeCeFichierTmp(QStringLiteral("verbaro3temp.wav"));
    app.SoundBS.reset();
    app.SoundDef = nullptr;
    for (QToolButton *b : {JoueSon(), ArretSon(), DeleteSon(), SaveSon()}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    app.SoundFileNameProv.clear();
    attachmentEdits.sound = dico::AttachmentEdit::Removed;
}
