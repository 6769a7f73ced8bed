// The dictionary's pictures folder as the entry editor uses it: its path, its explanation, and
// the choice of a picture from disk copied into it for a local picture link; the two buttons
// beside the definition that insert a rule or a local picture.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "editing/logic/pictures_folder.h"
#include "mainwindow/editor/logic/file_types.h"
#include "mainwindow/frmmain.h"

QString frmmain::GetPathImg() { return editing::existingPicturesFolder(*App()); }

bool frmmain::TesteDossierImage(QPlainTextEdit *) { return !GetPathImg().isEmpty(); }

QString frmmain::InfoDossierImage(bool missing) {
    return editing::picturesFolderExplanation(*App(), missing);
}

namespace {

// Where local pictures must lie, for the boxes that refuse a picture.
QString mustLieIn(const Verbaro &app) {
    return app.Msg_ImagesLocalesDans + app.Str_DeuxPoints + QLatin1Char('\n') + editing::picturesFolder(app);
}

bool pictureDecodersPresent() {
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains("jpeg") || formats.contains("png");
}

}  // namespace

// Lets the user choose a JPEG or PNG picture, copies it into the pictures folder (a picture of
// the same name is replaced only when the user says so) and returns its file name; empty when
// nothing was chosen or the picture could not be put there (the box has said why).
QString frmmain::OuvrirImageLocale() {
    Verbaro &app = *App();
    const QString folder = editing::picturesFolder(app);
    QFileDialog dialog(nullptr, OpenImage()->toolTip(), folder);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(mainwindow::filetypes::nameFilters(mainwindow::filetypes::imageTypes()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    if (!pictureDecodersPresent()) return {};

    const QString boxATitle = PopupBalises()->currentText();
    const auto failure = [&](qint64 height) {
        infobox::ShowPrompt(boxATitle, app.Msg_OperationImpossible + QStringLiteral("\n\n") + mustLieIn(app),
                            0, 0, height);
        return QString();
    };

    // The whole picture is decoded, not its header alone: a cut or damaged file is refused.
    QImageReader reader(chosen);
    const QSize size = reader.read().size();
    if (size.isEmpty()) {
        infobox::ShowPrompt(
            boxATitle,
            app.Msg_OperationImpossible + QStringLiteral("\n\n") + QDir::toNativeSeparators(chosen), 0, 0,
            300);
        return {};
    }
    LargeurImgLocale = size.width();
    HauteurImgLocale = size.height();

    const QString name = QFileInfo(chosen).fileName();
    if (editing::liesDirectlyIn(chosen, folder)) return name;
    if (GetPathImg().isEmpty()) return failure(300);
    const QString destination = QDir(folder).filePath(name);
    const QFileInfo target(destination);
    if (target.isDir()) {
        infobox::ShowPrompt(app.Str_Attention, mustLieIn(app));
        return {};
    }
    const bool replacing = target.exists() || target.isSymLink();
    // Yes replaces the picture there: Return answers No.
    if (replacing && askbox::ShowPrompt(app.Str_Remplacer + app.Str_Interrogation, app.Msg_ImageExiste,
                                        app.Str_Oui, app.Str_Non, QString(), QString(), 0, 210, 2) != 1)
        return {};

    // The new picture is copied beside the old one first, so that a failed copy leaves the
    // folder as it was.
    const QString incoming = QDir(folder).filePath(QStringLiteral(".verbaro-new-") + name);
    QFile::remove(incoming);
    if (!CopyFileOrFolder(chosen, incoming)) {
        QFile::remove(incoming);
        return failure(300);
    }
    if (replacing && !QFile::remove(destination)) {
        QFile::remove(incoming);
        return failure(330);
    }
    if (!QFile::rename(incoming, destination)) {
        QFile::remove(incoming);
        return failure(300);
    }
    return name;
}

// Makes the definition the field being edited and chooses the popup's row, whose change runs
// also when the row was already chosen.
void frmmain::insertThroughPopup(int row) {
    MemoDef()->setFocus();
    App()->MemoFocus = mainwindow::FieldDef;
    QComboBox *popup = PopupBalises();
    if (popup->currentIndex() == row)
        PopupBalises_Change(popup);
    else
        popup->setCurrentIndex(row);
}

// Both buttons edit the definition, whichever field was edited before, through the snippet
// popup's row: the rule (row 12) or the local picture (row 3).
void frmmain::BoutonInsererligneDef_Action(QToolButton *) {
    traceHandler(__func__);
    insertThroughPopup(12);
}

void frmmain::BoutonInsererimageDef_Action(QToolButton *) {
    traceHandler(__func__);
    insertThroughPopup(3);
}
