/*
 * Builds the About window in code and keeps at most one reachable through Instance(). The
 * constructor creates the labels and the button, then openWindow() sets fonts, texts and final
 * positions, with Traduis() filling in part of the texts. Closing deletes the window, which sets
 * the guarded pointer to null, so the next Show() builds a new one in the language then in use.
 */
#include "dialogs/apropos.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>

#include "app/verbaro.h"
#include "app/widgets/modules_widgets.h"
#include "app/widgets/window_helpers.h"
#include "platform/widgets/builtin_pictures.h"

namespace apropos {

namespace {

const QColor kOrange(0xDF, 0x7A, 0x24);
const QColor kBlue(0x36, 0x73, 0x8E);

// The release this build belongs to.
const QString kBuildLine = QStringLiteral("Build %1.%2.%3 - 17.12.2026")
                               .arg(Verbaro::MajorVersion)
                               .arg(Verbaro::MinorVersion)
                               .arg(Verbaro::BugVersion);

const QString kAuthorLine = QStringLiteral("© 2026 The Verbaro Reader authors");
const QString kCredits = QStringLiteral(
    "Credits\n"
    "CKEditor | Copyright (c) 2003-2023 CKSource Holding sp. z o.o., under the GPL, LGPL or MPL\n"
    "Quillet Desktop Editor | the rich-text editor of Verbaro Reader, built on CKEditor\n"
    "See Credits section in license_verbaro.txt");

// The path when it names an existing file or folder, else nothing.
QString existingPath(const QString &path) {
    // Blanks are trimmed for the test only; the path is looked up and returned as given.
    return !path.trimmed().isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// The operating system this build runs on, as the About window names it ("Linux").
QString platformName() {
    QString kernel = QSysInfo::kernelType();
    // Qt reports "linux" in lower case, which becomes "Linux"; the check above keeps the index
    // valid.
    if (!kernel.isEmpty()) kernel[0] = kernel[0].toUpper();
    return kernel;
}

QPointer<Window> g_window;

}  // namespace

Window::Window(QWidget *parent)
    : PlainBox(QStringLiteral("A propos"), {386, 580}, QColor(0xD6, 0xE3, 0xF5), nullptr, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    const auto addLabel = [this](const char *name, const QRect &geometry, const QColor &color) {
        QLabel *label = AddLabel(QString::fromLatin1(name), geometry, color);
        // The object name shows until the real text is set. LabelUser gets its text in any case,
        // the other labels made here only when App() gives an object.
        label->setText(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return label;
    };
    OSLabel = addLabel("OSLabel", {0, 434, 386, 32}, kOrange);
    LabelCurrentDir = addLabel("LabelCurrentDir", {0, 323, 386, 47}, kOrange);
    LabelUser = addLabel("LabelUser", {0, 220, 386, 60}, kBlue);
    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(0, 1, 386, 206);
    Canvas1->setPixmap(platform::builtinPicture(QStringLiteral("apropos_verbaro")));
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A child of the picture, so its transparent background lets the picture through and its
    // position counts from the picture's corner.
    LabelVersion = new QLabel(Canvas1);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(0, 150, 386, 58);
    LabelVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelVersion->setWordWrap(true);
    LabelVersion->setStyleSheet(QStringLiteral("color: #EDF378; background: transparent;"));
    LabelAuteur = addLabel("LabelAuteur", {0, 500, 386, 40}, kBlue);
    PushButton1 = AddButton(QStringLiteral("PushButton1"), QStringLiteral("OK"), {153, 491, 80, 37});
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QWidget::close);
    openWindow();
}

void Window::openWindow() {
    const Verbaro *app = App();
    PositionneFenetre(this, false);
    if (app) setWindowTitle(Verbaro::EnleveEsperluette(app->Str_APropos));
    if (app) Modules::SetWindowFontAndSize(this, app->Langue);
    Traduis();
    // Set after the window-wide font, which could otherwise replace it.
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPixelSize(14);
    LabelVersion->setFont(versionFont);
    LabelVersion->setText(app ? app->NumeroVersion : QString());
    LabelUser->setGeometry(0, 220, LabelUser->width(), 80);
    LabelUser->setText(app ? app->Str_Slogan : QString());
    // QRect::bottom() is the last row inside, so adding 2 leaves one free row: LabelUser covers
    // 220 to 299 and this label starts at 301. At a height of 47 it ends at 347, which puts
    // OSLabel at 349 to 392 and LabelAuteur at 394. Keep the order, since each position is read
    // from the label placed before.
    LabelCurrentDir->move(0, LabelUser->geometry().bottom() + 2);
    OSLabel->setGeometry(0, LabelCurrentDir->geometry().bottom() + 2, OSLabel->width(), 44);
    DrawFrame();
    LabelAuteur->setGeometry(0, OSLabel->geometry().bottom() + 2, LabelAuteur->width(), 140);
    // In a window 580 high the button, 37 high, moves to 539, just below LabelAuteur, which ends
    // at 533.
    PushButton1->move(PushButton1->x(), height() - (PushButton1->height() + 4));
    if (app) {
        OSLabel->setText(app->Str_Version + QStringLiteral(" %1-bit ").arg(QSysInfo::WordSize) +
                         app->Str_Pour + QLatin1Char(' ') + platformName() + QStringLiteral(" | cpu : ") +
                         QSysInfo::currentCpuArchitecture() + QLatin1Char('\n') + kBuildLine);
    }
    PushButton1->setFocus();
}

void Window::Traduis() {
    const Verbaro *app = App();
    if (!app) return;
    LabelCurrentDir->setText(app->Str_DossierDefautDico + QLatin1Char('\n') + existingPath(app->DicosPath));
    LabelAuteur->setText(kAuthorLine + QLatin1Char('\n') + kCredits);
}

// An open prompt box stays in front of the About window.
void Window::changeEvent(QEvent *event) {
    PlainBox::changeEvent(event);
    // This event comes when activation is gained and when it is lost; isActiveWindow() keeps the
    // first case only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && App()) TesteFenetreBoxOuverte();
}

Window *Instance() {
    if (!g_window) g_window = new Window(QApplication::activeWindow());
    return g_window;
}

void Show() {
    Window *window = Instance();
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace apropos
