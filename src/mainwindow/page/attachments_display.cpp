// The shown entry's sound, picture and PDF: copied once per run into the private temporary
// folder, their buttons placed from the right edge of the window, and the sound played with
// the built-in playback or the player chosen in the preferences.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QScreen>
#include <QUrl>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/attachments/attachment_choice.h"
#include "dictionary/attachments/attachment_files.h"
#include "dictionary/attachments/pending_attachments.h"
#include "mainwindow/editor/logic/attachment_row.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/progress_run.h"
#include "platform/database.h"
#include "platform/desktop.h"
#include "platform/process.h"
#include "platform/temp_folder.h"
#include "printing/logic/pdf_output.h"

namespace {

void hideButtons(std::initializer_list<QToolButton *> buttons) {
    for (QToolButton *b : buttons) b->setEnabled(false);
    for (QToolButton *b : buttons) b->setVisible(false);
}

// The file the sound commands play: the pending attachment while editing, else the entry's copy.
QString soundFilePath(bool editing) {
    const QString name = App()->SoundFileNameProv.isEmpty() ? App()->SoundFileName : App()->SoundFileNameProv;
    const QString ext = dico::soundExtension(name);
    return platform::tempFilePath(editing ? QStringLiteral("verbaro3temp.") + ext
                                          : Verbaro::AssigneTempName(ext, App()->CurrentID));
}

// The row holds an attachment of the kind when it holds its bytes or its name: a file of no
// bytes keeps its name, which a duplicate carries and a removal clears.
bool rowHolds(qint64 bytes, const QString &name) { return bytes > 0 || !name.isEmpty(); }

// The shown entry's row at the top right: beside the alphabet bar when it fits there, else in a
// strip at the top of the definition column, above the viewer.
void placeReadingAttachmentRow(frmmain &w) {
    if (!w.ListeMots()->isVisibleTo(&w)) return;
    QToolButton *const row[] = {w.JoueSon(),   w.ArretSon(),   w.SaveSon(),
                                w.SaveImage(), w.AffichePDF(), w.SavePDF()};
    int rowLeft = -1;
    for (QToolButton *b : row)
        if (b->isVisibleTo(&w)) rowLeft = rowLeft < 0 ? b->x() : std::min(rowLeft, b->x());
    const bool barShown = w.BarreABC()->isVisibleTo(&w) && w.BarreABC()->height() > 0;
    const int viewerTop = (barShown ? w.BarreABC()->y() + w.BarreABC()->height() : 0) + 1;
    const mainwindow::attachmentrow::ReadingRow at =
        mainwindow::attachmentrow::readingRow(rowLeft, barShown, w.BarreABC()->geometry().right(), viewerTop);
    for (QToolButton *b : row)
        if (b != w.ArretSon())
            w.PlaceControl(b->objectName(), QRect(QPoint(b->x(), at.buttonTop), b->size()));
    // The stop button stands on the play button's place.
    w.PlaceControl(QStringLiteral("ArretSon"), w.JoueSon()->geometry());
    QRect viewer = w.HTMLDef()->geometry();
    if (viewer.top() != at.viewerTop) {
        viewer.setTop(at.viewerTop);
        w.PlaceControl(QStringLiteral("HTMLDef"), viewer);
    }
}

}  // namespace

bool frmmain::firstReport(const char *kind, qint64 id) { return reportedAttachments_.first(kind, id); }

void frmmain::forgetReport(const char *kind, qint64 id) { reportedAttachments_.forget(kind, id); }

QSize frmmain::shownPictureBound() const {
    // The most the viewer can show of a picture: the screen the window stands on.
    const QScreen *on = screen();
    return on ? on->size() * on->devicePixelRatio() : QSize(1920, 1080);
}

void frmmain::attachmentBox(const QString &detail, qint64 height) {
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    infobox::ShowPrompt(Verbaro::EnleveEsperluette(App()->Str_Definition),
                        App()->Msg_OperationImpossible + QLatin1Char('\n') + detail, 0, 0, height);
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmmain::placeAttachmentButton(QToolButton *button, int &edge) {
    const QSize size(mainwindow::attachmentrow::rowWidth(qPrintable(button->objectName())),
                     mainwindow::attachmentrow::kHeight);
    const int left = edge - size.width();
    const int parentLeft = button->parentWidget() ? button->parentWidget()->mapTo(this, QPoint(0, 0)).x() : 0;
    PlaceControl(button->objectName(), QRect(QPoint(left - parentLeft, button->y()), size));
    button->setEnabled(true);
    button->setVisible(true);
    edge = left - 2;
}

void frmmain::soundStep(qint64 id, qint64 soundBytes, const QString &soundName, int &edge) {
    App()->SoundFileName.clear();
    heldSound = rowHolds(soundBytes, soundName);
    hideButtons({SaveSon(), JoueSon(), ArretSon()});
    if (soundPlayer_ && soundPlayer_->playbackState() == QMediaPlayer::PlayingState) soundPlayer_->stop();
    if (soundBytes > 0) {
        const QString name = Verbaro::AssigneTempName(dico::soundExtension(soundName), id);
        const dico::CopyResult copy = dico::copyCellToTempFile(*App()->DB, QStringLiteral("son"), id, name);
        if (copy.status == dico::Copy::Failed) {
            if (firstReport("son", id))
                attachmentBox(App()->Str_Erreur + QStringLiteral(" IOException : ") + copy.error);
        } else if (copy.status != dico::Copy::Empty) {
            App()->SoundFileName = soundName;
            placeAttachmentButton(JoueSon(), edge);
            ArretSon()->move(JoueSon()->pos());
            if (App()->Dico_Son) placeAttachmentButton(SaveSon(), edge);
        }
    }
    if (App()->Dico_JouerSonAuto && !App()->SoundFileName.isEmpty()) {
        // What the automatic playback has to say of this sound is said once.
        automaticPlayback_ = id;
        PlaySound(false);
        automaticPlayback_ = 0;
    }
}

void frmmain::pictureStep(qint64 id, qint64 pictureBytes, const QString &pictureName, int &edge) {
    hideButtons({SaveImage()});
    pictureTempPath_.clear();
    pictureSizeAttr_.clear();
    // The previous entry's picture name goes first, so that no early return leaves it listed.
    App()->ImgFileName.clear();
    heldPicture = rowHolds(pictureBytes, pictureName);
    if (pictureBytes <= 0) {
        ImgWell()->clear();
        return;
    }
    const QString name = Verbaro::AssigneTempName(QStringLiteral("jpg"), id);
    ImgWell()->clear();
    QByteArray stored;
    try {
        stored = App()->DB->readBlob(QStringLiteral("Verbaro"), QStringLiteral("img"), id);
        ImgInDef = dico::readShownPicture(stored, shownPictureBound(), name);
    } catch (const platform::DatabaseError &) {
        ImgInDef = QImage();
    }
    // A picture this build cannot decode stays stored as it is; the failure is told once.
    if (ImgInDef.isNull()) {
        if (firstReport("img", id)) attachmentBox(QStringLiteral("Image could not be loaded from database."));
        return;
    }
    ImgWell()->setPixmap(QPixmap::fromImage(ImgInDef));
    // The file the page shows, written once: a picture larger than the screen is not decoded
    // whole for it (Save picture makes it whole when it is asked for).
    const dico::CopyResult copy =
        dico::writeEntryPictureFile(stored, ImgInDef, name, dico::PictureFile::ForShowing);
    if (copy.status == dico::Copy::Failed) {
        if (firstReport("img", id)) attachmentBox(QStringLiteral("Image could not be loaded from database."));
        return;
    }
    pictureTempPath_ = copy.path;
    App()->ImgFileName = pictureName;
    if (App()->Dico_Image) placeAttachmentButton(SaveImage(), edge);
}

void frmmain::pictureSizeStep(qint64 divisor) {
    // Once the row of buttons is in place: a strip above the viewer makes it shorter.
    if (ImgWell()->pixmap().isNull() || pictureTempPath_.isEmpty()) return;
    pictureSizeAttr_ = RetourneTailleImg(ImgInDef, HTMLDef()->width(), HTMLDef()->height(), divisor);
}

void frmmain::pdfStep(qint64 id, qint64 pdfBytes, const QString &pdfName, int &edge) {
    // The last of the three steps: once it has shown or hidden its buttons, the row is placed.
    const struct RowAfter {
        frmmain &w;
        ~RowAfter() { placeReadingAttachmentRow(w); }
    } rowAfter{*this};
    hideButtons({SavePDF(), AffichePDF()});
    heldPdf = rowHolds(pdfBytes, pdfName);
    if (pdfBytes <= 0) {
        App()->pdfFileName.clear();
        App()->pdfBS.reset();
        return;
    }
    const QString name = Verbaro::AssigneTempName(QStringLiteral("pdf"), id);
    const dico::CopyResult copy = dico::copyCellToTempFile(*App()->DB, QStringLiteral("pdf"), id, name);
    if (copy.status == dico::Copy::Failed) {
        App()->pdfBS.reset();
        App()->pdfFileName.clear();
        if (firstReport("pdf", id))
            attachmentBox(App()->Str_Fichier + QStringLiteral(" PDF -> ") + App()->LabelColon(App()->Str_Erreur) + copy.error,
                          300);
        return;
    }
    if (copy.status == dico::Copy::Empty) return;
    App()->pdfFileName = pdfName;
    placeAttachmentButton(AffichePDF(), edge);
    if (App()->Dico_PDF) placeAttachmentButton(SavePDF(), edge);
}

// ---- Services of the attachments ------------------------------------------------------------

QString frmmain::EncodeJPG(const QImage &picture) { return dico::EncodeJPG(picture); }

QString frmmain::RetourneTailleImg(const QImage &picture, qint64 widthLimit, qint64 heightLimit,
                                   qint64 divisor) {
    return dico::RetourneTailleImg(picture.size(), size(), QSize(int(widthLimit), int(heightLimit)), divisor);
}

void frmmain::ensureSoundPlayer() {
    if (soundPlayer_) return;
    soundPlayer_ = new QMediaPlayer(this);
    soundOutput_ = new QAudioOutput(this);
    soundPlayer_->setAudioOutput(soundOutput_);
    connect(soundPlayer_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                // Only a playback this window started turns the buttons back (a removal that
                // stopped it has hidden them for good).
                if (state != QMediaPlayer::StoppedState || !ArretSon()->isVisibleTo(this)) return;
                ArretSon()->setEnabled(false);
                ArretSon()->setVisible(false);
                if (!App()->SoundFileName.isEmpty() || !App()->SoundFileNameProv.isEmpty()) {
                    JoueSon()->setEnabled(true);
                    JoueSon()->setVisible(true);
                }
            });
    connect(soundPlayer_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) {
                JoueSon()->setEnabled(true);
                JoueSon()->setVisible(true);
                ArretSon()->setEnabled(false);
                ArretSon()->setVisible(false);
                // Played on its own when its entry was shown: told once while the dictionary is open.
                if (playbackReportId_ && !firstReport("son", playbackReportId_)) return;
                // The sound is kept: a player that cannot play it says nothing of its bytes.
                infobox::ShowPrompt(App()->Str_Erreur,
                                    App()->Msg_OperationImpossible + QLatin1Char('\n') +
                                        QDir::toNativeSeparators(soundPlayer_->source().toLocalFile()) +
                                        App()->Str_DeuxPoints + message);
            });
}

void frmmain::PlaySound(bool editing) {
    const Verbaro &app = *App();
    const QString path = soundFilePath(editing);
    // A playback the user asked for says each time what went wrong; the automatic one says it
    // once for each sound while the dictionary is open.
    const auto tell = [this] { return !automaticPlayback_ || firstReport("son", automaticPlayback_); };
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (tell())
            infobox::ShowPrompt(app.Str_Erreur, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                    QDir::toNativeSeparators(path) + app.Str_DeuxPoints +
                                                    app.Msg_FichierIntrouvable);
        return;
    }
    if (const auto player = dico::playerCommand(app.PlayerAudio, QDir::toNativeSeparators(path))) {
        // Started and left to itself: the play button stays, each click starts it again.
        platform::startProcess(player->program, player->arguments);
        JoueSon()->setEnabled(true);
        JoueSon()->setVisible(true);
        ArretSon()->setEnabled(false);
        ArretSon()->setVisible(false);
        return;
    }
    // Without any audio output the sound cannot be played: the user is told, the buttons stay.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (tell()) infobox::ShowPrompt(app.Str_Attention, app.Msg_FichierSonIncompatible);
        return;
    }
    ensureSoundPlayer();
    App()->SoundDef = soundPlayer_;
    // A playback error comes later, told as this playback asks.
    playbackReportId_ = automaticPlayback_;
    soundPlayer_->setSource(QUrl::fromLocalFile(path));
    JoueSon()->setEnabled(false);
    JoueSon()->setVisible(false);
    ArretSon()->setEnabled(true);
    ArretSon()->setVisible(true);
    soundPlayer_->play();
}

void frmmain::StopSon() {
    if (!soundPlayer_) return;
    soundPlayer_->stop();
    JoueSon()->setEnabled(true);
    JoueSon()->setVisible(true);
    ArretSon()->setEnabled(false);
    ArretSon()->setVisible(false);
}

void frmmain::ShowPDF(bool editing) {
    const Verbaro &app = *App();
    const QString path =
        platform::tempFilePath(editing ? QStringLiteral("verbaro3temp.pdf")
                                       : Verbaro::AssigneTempName(QStringLiteral("pdf"), app.CurrentID));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                QDir::toNativeSeparators(path) + QStringLiteral(" :  ") +
                                                app.Msg_FichierIntrouvable);
        return;
    }
    // Only a PDF goes to the desktop's opener: a file that is not one (a web page, a program)
    // would be opened as what it is, outside the program's guard.
    if (!printing::beginsAsPdf(path)) {
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                QDir::toNativeSeparators(path) + QStringLiteral(" :  ") +
                                                app.Msg_FichierIncompatible);
        return;
    }
    QString error;
    if (!App()->OpenOnDesktop(QUrl::fromLocalFile(path), &error)) {
        App()->pdfFileName.clear();
        infobox::ShowPrompt(app.Str_Erreur, app.Msg_OperationImpossible + QStringLiteral("\n\n") + error);
    }
}

void frmmain::SupprimeTheseTempFiles(qint64 entryId) { dico::removeEntryTempFiles(entryId); }

// The sweep of the run's temporary files, and of what earlier runs left: only once a dictionary
// has been opened in this run and while one is still open, so that closing the window after
// the dictionary's own close finds nothing more to do.
void frmmain::SupprimeTempFiles() {
    if (!App()->UnDicoAEteOuvert || !MIClose()->isEnabled()) return;
    if (platform::privateTempFolder().isEmpty()) return;
    mainwindow::ProgressRun run(*this, 3, App()->Msg_PatientezSVP, 0);
    // A long listing lets the window repaint every twenty items.
    dico::removeAllTempFiles([&run](qsizetype position) {
        if (position % 20 == 0) run.show(position);
    });
}

void frmmain::JoueSon_Action(QToolButton *) {
    traceHandler(__func__);
    PlaySound(BoutonEnregistrer()->isVisibleTo(this));
}

void frmmain::ArretSon_Action(QToolButton *) {
    traceHandler(__func__);
    StopSon();
}

void frmmain::AffichePDF_Action(QToolButton *) {
    traceHandler(__func__);
    ShowPDF(BoutonEnregistrer()->isVisibleTo(this));
}
