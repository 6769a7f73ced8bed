// The description of the properties window in its two presentations: the text area, and the
// rich-text editor laid over the lower part of the window. The text area stays the working
// copy in both: the editor's every change is mirrored into it, and the way back to text
// removes what the editor presentation added.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/verbaro.h"
#include "controls/quillet.h"
#include "app/widgets/prompts/prompts.h"
#include "pages/picture_links.h"
#include "properties/creerdico.h"
#include "properties/logic/description_text.h"

namespace properties {

namespace {

// The description's field number for the rich-text editor (MemoFocus).
constexpr qint64 kDescriptionField = 10;

// The editor covers the lower part of the window from the text area's designed top down to
// this far above the bottom edge.
constexpr int kEditorDesignTop = 276;
constexpr int kEditorBottomMargin = 58;

const char *const kLogoGroup[] = {"ImgWellFitDico", "LabelImageLogo", "DeleteLogoImage", "OpenLogoImage"};

// Controls the editor presentation hides to make room for the logo group in the upper right.
const char *const kHiddenForEditor[] = {"LabelUser",    "CheckExporter",    "CheckImprimer",
                                        "CheckAjouter", "CheckSupprimer",   "CheckModifier",
                                        "CheckMot",     "LabelChampMot",    "PopupPoliceMot",
                                        "ComboSizeMot", "BevelButtonBGMot", "BevelButtonTextColorMot",
                                        "CheckDef",     "LabelChampDef",    "PopupPoliceDef",
                                        "ComboSizeDef", "BevelButtonBGDef", "BevelButtonTextColorDef"};

QString imagesInDescription(const QString &html, bool absolute) {
    const Verbaro *app = App();
    const QString folder = Verbaro::TestePath(app->DossierDuDico);
    return absolute ? pages::ImagesLocalesEnAbsolu(html, app->DicoDossierImages, folder)
                    : pages::ImagesLocalesEnRelatif(html, app->DicoDossierImages, folder);
}

}  // namespace

void creerdico::CreeDescriptionHTML() {
    delete descriptionHTML_;
    auto *editor = new Quillet(form_);
    editor->setObjectName(QStringLiteral("DescriptionHTML"));
    descriptionHTML_ = editor;
    connect(editor, &Quillet::ckDataChanged, this, &creerdico::DescriptionHTMLckDataChanged);
    connect(editor, &Quillet::ckError, this, &creerdico::DescriptionHTMLckError);
    connect(editor, &Quillet::ckDataIncomplete, this, &creerdico::descriptionTransferIncomplete);
    PaneContentWait::listen(editor, this,
                            [this, editor](const QString *html) { descriptionHandOver(editor, html); });
    // Keys typed in the editor page reach the window through the page's own key handler.
    editor->setKeyHandler([this, editor](QKeyEvent *e) { return DescriptionHTMLKeyDown(editor, e->text()); });
    const int left = TextAreaDescription()->x();
    editor->setGeometry(left, kEditorDesignTop, form_->width() - 2 * left,
                        form_->height() - kEditorDesignTop - kEditorBottomMargin);
    editor->ckToolbar = QStringLiteral("toolbar_small.js");
    editor->ckIsReadOnly = false;
    editor->ckAllowSource = true;
    editor->reloadEditor(QString());
    editor->hide();  // the window opens with the description as text
}

void creerdico::PushButtonVisuel_Action() {
    Verbaro *app = App();
    // The editor is loaded again: a wait for it belongs to what it showed before.
    descriptionContent_.end();
    app->MemoFocus = kDescriptionField;
    QLabel *picture = label("ImgWellFitDico");
    QLabel *caption = label("LabelImageLogo");
    QToolButton *remove = bevel("DeleteLogoImage");
    QToolButton *open = bevel("OpenLogoImage");
    const bool removeShown = remove->isVisibleTo(this);
    for (const char *name : kLogoGroup) control<QWidget>(name)->hide();
    TextAreaDescription()->hide();
    for (const char *name : kHiddenForEditor) control<QWidget>(name)->hide();

    // The logo group goes to the upper right, above the editor.
    picture->move(form_->width() - (picture->width() + 20), TextAreaDescription()->y() - (picture->height() + 5));
    caption->setGeometry(picture->x() + 2, 88, caption->width() - 10, caption->height());
    remove->move(caption->x() + caption->width(), 68);
    open->move(remove->x() + remove->width(), 68);
    caption->show();
    open->show();
    picture->show();
    remove->setVisible(removeShown);

    cssDescriptionHTML = descriptionHeader(*app);
    app->cssHTML = cssDescriptionHTML;
    QPlainTextEdit *area = TextAreaDescription();
    const QString text = area->toPlainText();
    if (text.trimmed().isEmpty())
        area->setPlainText(cssDescriptionHTML + QStringLiteral("<p></p>"));
    else if (!text.contains(QLatin1String("<!--debut_entete-->"), Qt::CaseInsensitive))
        area->setPlainText(cssDescriptionHTML + imagesInDescription(text, true));
    const QString html = descriptionForEditor(area->toPlainText(), cssDescriptionHTML);

    if (descriptionHTML_) descriptionHTML_->show();
    control<QPushButton>("PushButtonTexte")->setEnabled(true);
    control<QPushButton>("PushButtonVisuel")->setEnabled(false);
    htmlStringUndoDescriptionHTML = html;
    if (descriptionHTML_) {
        descriptionHTML_->reloadEditor(html);
        if (descriptionHTML_->isEnabled()) descriptionHTML_->setFocus();
    }
}

void creerdico::PushButtonTexte_Action() {
    afterDescriptionContent([this] { EnModeTexte(); });
}

void creerdico::EnModeTexte() {
    // Back in text mode by any way: nothing waits for the editor any more.
    descriptionContent_.end();
    bool shown[std::size(kLogoGroup)];
    for (size_t i = 0; i < std::size(kLogoGroup); ++i) {
        QWidget *w = control<QWidget>(kLogoGroup[i]);
        shown[i] = w->isVisibleTo(this);
        w->hide();
    }
    control<QPushButton>("PushButtonTexte")->setEnabled(false);
    control<QPushButton>("PushButtonVisuel")->setEnabled(true);
    QLabel *caption = label("LabelImageLogo");
    caption->resize(caption->width() + 10, caption->height());
    PositionneOuvreImg();
    for (const char *name :
         {"LabelUser", "CheckExporter", "CheckImprimer", "CheckAjouter", "CheckSupprimer", "CheckModifier"})
        control<QWidget>(name)->show();
    DeleteEntete();
    if (descriptionHTML_) descriptionHTML_->hide();
    TextAreaDescription()->show();
    for (const char *name : kHiddenForEditor) control<QWidget>(name)->show();
    for (size_t i = 0; i < std::size(kLogoGroup); ++i) control<QWidget>(kLogoGroup[i])->setVisible(shown[i]);
    TextAreaDescription()->setFocus();
}

void creerdico::DeleteEntete() {
    QPlainTextEdit *area = TextAreaDescription();
    const QString text =
        imagesInDescription(descriptionFromEditor(area->toPlainText(), cssDescriptionHTML), false);
    if (text != area->toPlainText()) area->setPlainText(text);
}

// The logo group above the lower left of the form: the open button, the delete button just
// left of it, the preview under both, its caption just above the preview. The two buttons are
// narrower than the form's 54 pixels, so that they leave the caption uncovered, and the open
// button keeps the right edge it has at that width.
void creerdico::PositionneOuvreImg() {
    constexpr int kButtonSide = 40, kOpenRight = 195, kButtonsTop = 458;
    QLabel *preview = label("ImgWellFitDico");
    QLabel *caption = label("LabelImageLogo");
    QToolButton *open = bevel("OpenLogoImage");
    QToolButton *remove = bevel("DeleteLogoImage");
    preview->move(13, preview->y());
    open->setGeometry(kOpenRight - kButtonSide, kButtonsTop, kButtonSide, kButtonSide);
    remove->setGeometry(open->x() - kButtonSide, open->y(), kButtonSide, kButtonSide);
    preview->move(preview->x(), open->y() + open->height());
    caption->move(preview->x() + 2, preview->y() - caption->height());
}

// An error inside the editor page (a missing toolbar file, a skin) changes nothing in the window.
void creerdico::DescriptionHTMLckError(const QString &) {}

bool creerdico::DescriptionHTMLKeyDown(Quillet *, const QString &) { return false; }

void creerdico::DescriptionHTMLckDataChanged(const QString &html) {
    const QString text = QString(html).remove(QStringLiteral("\r\n"));
    htmlStringUndoDescriptionHTML = text;
    if (TextAreaDescription()->toPlainText() != text) TextAreaDescription()->setPlainText(text);
}

// A content that came in parts lost one: the description keeps its last complete content, the
// user is told, and the description goes back to text once the page's message is handled.
void creerdico::descriptionTransferIncomplete() {
    TextAreaDescription()->setPlainText(htmlStringUndoDescriptionHTML);
    if (descriptionHTML_) descriptionHTML_->reloadEditor(htmlStringUndoDescriptionHTML);
    QTimer::singleShot(0, this, [this] {
        const Verbaro *app = App();
        infobox::ShowPrompt(app->Str_Information,
                            paneFailureText(*app, QStringLiteral(" Quillet chunks incomplete")), 0, 0, 270);
        EnModeTexte();
    });
}

// The last keys typed in the editor may still be on their way from its page: before the window
// leaves the editor or reads the description, the editor's whole content is taken.
bool creerdico::afterDescriptionContent(std::function<void()> then) {
    Quillet *shown = descriptionHTML_ && !descriptionHTML_->isHidden() ? descriptionHTML_ : nullptr;
    return descriptionContent_.after(shown, std::move(then));
}

// The answer's content has already reached the text area (DescriptionHTMLckDataChanged): what
// waits for it runs. Without an answer the description goes back to the editor's last content
// in text mode, with a message, and what waited is dropped. An answer no one waits for, or one
// from an editor hidden meanwhile, changes nothing.
void creerdico::descriptionHandOver(const Quillet *editor, const QString *html) {
    const std::function<void()> then = descriptionContent_.take(editor);
    if (!then || editor->isHidden()) return;
    if (html) {
        then();
        return;
    }
    if (!htmlStringUndoDescriptionHTML.isEmpty())
        TextAreaDescription()->setPlainText(htmlStringUndoDescriptionHTML);
    EnModeTexte();
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Str_Information, paneContentMissingText(*app));
}

}  // namespace properties
