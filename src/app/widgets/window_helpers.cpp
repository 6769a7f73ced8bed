/*
 * Places windows, brings open ones to the front and adjusts buttons and captions to their text.
 * Windows are found among the application's top-level widgets by class or object name, while flags
 * of the application object tell which kinds are open and its stored settings drive the main
 * window's placement. The button and caption helpers work from the text, font and size at the time
 * of the call, so they belong after those are set.
 */
#include "app/widgets/window_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <cmath>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/line_control.h"

namespace {

QSize mainScreenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

// Halves are computed with their fraction and the result truncated toward zero.
int half(double value) { return static_cast<int>(std::trunc(value / 2.0)); }

// A window of the class `name`: the class itself, the class `Window` of the namespace `name`
// (the prompt boxes: infobox::Window, ...), or a window carrying that object name.
bool isWindowOfClass(const QWidget *w, const char *name) {
    return w->inherits(name) || w->inherits((QByteArray(name) + "::Window").constData()) ||
           w->objectName() == QLatin1String(name);
}

// Brings every open window of the class to the front, last of the list first; true when one
// was found.
bool bringToFront(const char *name) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    bool found = false;
    // Each raise goes over the one before, so walking backwards leaves the first window of the
    // list on top.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget *w = *it;
        if (!w->isVisible() || !isWindowOfClass(w, name)) continue;
        w->show();
        w->raise();
        w->activateWindow();
        found = true;
    }
    return found;
}

}  // namespace

QWidget *FindMainWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == QLatin1String("frmmain")) return w;
    return nullptr;
}

void PositionneFenetre(QWidget *window, bool onScreen) {
    // When no main window is found, the window goes to the middle of the screen even if onScreen
    // is false.
    const QWidget *main = onScreen ? nullptr : FindMainWindow();
    if (!main) {
        const QSize screen = mainScreenSize();
        window->move(half(screen.width() - window->width()), half(screen.height() - window->height()));
        return;
    }
    // The main window's inner area: its position and its size measured alike.
    const QRect m = main->geometry();
    // A window wider than the main one gives a negative offset: main at x 20 and 300 wide with a
    // window 400 wide gives 20 - 50 = -30, which the last line raises to 10.
    int left = m.x() + half(m.width() - window->width());
    int top = m.y() + static_cast<int>(std::trunc(m.height() / 2.0 - window->height() / 2.0));
    window->move(qMax(left, 10), qMax(top, 10));
}

void PositionneFrmMain(bool usePosition) {
    QWidget *main = FindMainWindow();
    if (!main) return;
    const Verbaro *app = App();
    const Qt::WindowStates others = main->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    if (app->PleinEcran) {
        main->setWindowState(others | Qt::WindowMaximized);
        return;
    }
    // The maximized state is left before the move, so that the position applies to the normal
    // window.
    main->setWindowState(others);
    const QSize screen = mainScreenSize();
    if (screen.isEmpty()) {
        main->move(50, 50);
        main->resize(700, 430);
        return;
    }
    // A negative stored value means centred: a window 801 wide on a screen 1920 wide gets 960 -
    // 401 = 559. Zero and above is a real position, used only when usePosition is set; otherwise
    // the window keeps its present place on that axis.
    auto axis = [usePosition](qint64 stored, int screenSize, int size, int current) {
        if (stored < 0) return static_cast<int>(std::trunc(screenSize / 2.0 - std::lround(size / 2.0)));
        return usePosition ? static_cast<int>(stored) : current;
    };
    main->move(axis(app->PositionLeft, screen.width(), main->width(), main->x()),
               axis(app->PositionTop, screen.height(), main->height(), main->y()));
}

void EncadrePlainBox(QWidget *window, LineControl *top, LineControl *right, LineControl *bottom,
                     LineControl *left) {
    const int w = window->width();
    const int h = window->height();
    const struct {
        LineControl *line;
        QPoint from, to;
    } lines[] = {
        {top, {0, 0}, {w, 0}}, {right, {w, 0}, {w, h}}, {bottom, {0, h}, {w, h}}, {left, {0, 0}, {0, h}}};
    for (const auto &l : lines) {
        l.line->setLineColor(QColor(0x2E, 0x69, 0x85));
        l.line->setBorderWidth(5);
        l.line->setEndPoints(l.from, l.to);
    }
}

bool TesteFenetreBoxOuverte() {
    const Verbaro *app = App();
    const struct {
        bool open;
        const char *name;
    } boxes[] = {{app->InputboxOpened, "inputbox"},
                 {app->InfoboxOpened, "infobox"},
                 {app->AskboxOpened, "askbox"},
                 {app->InputlangueOpened, "inputlangue"}};
    for (const auto &box : boxes) {
        // The first open flag in table order decides, and the answer is true even if no matching
        // window was found to raise.
        if (!box.open) continue;
        bringToFront(box.name);
        return true;
    }
    // An open replacebox is raised but does not count as an open box: the result stays false.
    if (app->ReplaceboxOpened) bringToFront("replacebox");
    return false;
}

bool TesteFenetreOuverte() {
    if (TesteFenetreBoxOuverte()) return true;
    const Verbaro *app = App();
    const struct {
        bool open;
        const char *name;
    } tools[] = {{app->CreerDicoOpened, "creerdico"},     {app->ConfigureOpened, "configure"},
                 {app->RequetesOpened, "requetes"},       {app->ExportPDFOpened, "exportpdf"},
                 {app->QuizzEditorOpened, "quizzeditor"}, {app->DistribueDicoOpened, "distribuedico"}};
    for (const auto &tool : tools) {
        if (!tool.open) continue;
        bringToFront(tool.name);
        return true;
    }
    return false;
}

void LargeurBevelBouton(QAbstractButton *button) {
    static const int kSmall[] = {60, 60, 60, 60, 60, 65, 70, 80, 90, 98, 110};  // lengths 0 to 10
    // Counts code points, so a character stored as a surrogate pair is one, not two. The space put
    // in front further down is not counted.
    const qsizetype n = button->text().toUcs4().size();
    // A caption of 11 characters gets 115, one of 12 gets 120, and from 24 on the width stays at
    // 180.
    const int width = n <= 10 ? kSmall[n] : static_cast<int>(qMin<qsizetype>(115 + 5 * (n - 11), 180));
    const QString align = QStringLiteral("text-align: left;");
    if (!button->styleSheet().contains(align)) button->setStyleSheet(button->styleSheet() + align);
    button->setText(QLatin1Char(' ') + button->text());
    button->resize(width, button->height());
}

void BCBevelBouton(QAbstractButton *button, const QString &colour) {
    const QColor color = Modules::StrToColor(colour);
    QPixmap picture(button->size());
    picture.fill(color);
    {
        // The enclosing block ends the painter before the picture is turned into an icon.
        QPainter painter(&picture);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        // The outline of drawRect reaches one pixel beyond the given size, so the minus one keeps
        // the right and bottom edges inside the picture.
        painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
        // A tool button that shows only its icon would hide its caption: the caption is drawn on
        // the picture, centred, as a bevel button draws it over its icon.
        const auto *tool = qobject_cast<const QToolButton *>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->text().isEmpty()) {
            painter.setFont(button->font());
            painter.setPen(button->palette().color(QPalette::ButtonText));
            painter.drawText(picture.rect(), Qt::AlignCenter, button->text());
        }
    }
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    button->setIconSize(picture.size());
    button->setIcon(QIcon(picture));
}

void FitCaptions(QWidget *window, const std::function<bool(const QWidget *)> &only) {
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (only && !only(w)) continue;
        auto *label = qobject_cast<QLabel *>(w);
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (label && (!label->pixmap().isNull() || label->text().isEmpty())) label = nullptr;
        if (button && button->text().isEmpty()) button = nullptr;
        if (!label && !button) continue;
        const auto fits = [&] {
            if (button) return button->sizeHint().width() <= w->width();
            if (!label->wordWrap())
                return label->fontMetrics().horizontalAdvance(label->text()) <= w->width();
            // A wrapped caption needs the width of its longest line and the height of all its lines.
            const QRect room = label->contentsRect();
            // The height of 100000 only leaves the wrapped text free to grow; the measured
            // rectangle is then compared with the real room.
            const QRect text = label->fontMetrics().boundingRect(
                QRect(0, 0, room.width(), 100000), int(label->alignment()) | Qt::TextWordWrap, label->text());
            return text.width() <= room.width() && text.height() <= room.height();
        };
        QFont font = w->font();
        // pixelSize() is -1 for a font set in points, so QFontInfo supplies the pixel size in use.
        int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        // Shrinks one pixel at a time until the caption fits or size 9 is reached; a caption still
        // too long at 9 stays so, and a font already at 9 or below is left as it is.
        while (!fits() && size > 9) {
            font.setPixelSize(--size);
            w->setFont(font);
        }
    }
}
