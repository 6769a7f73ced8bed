// The progress box: a dial, a bar with a percentage, a busy bar, or the search field as a
// status line. It only shows how far the caller's work has come.
#include <QApplication>
#include <QSignalBlocker>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "controls/dialix_ctl.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmmain_make.h"

namespace {

// Prints the fewest digits that still read back as the same number: 12 gives "12" and 12.5 gives
// "12.5".
QString percentText(double percent) { return QString::number(percent, 'g', QLocale::FloatingPointShortest); }

// The window repaints; a close or a deletion asked meanwhile waits for the end of the command.
void handOver() {
    // Its lifetime is what counts: it must exist before the events run and until they are done, or
    // a close could take the window away under the caller.
    const app::LongRun turn;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

}  // namespace

void frmmain::placeProgressFrame(const QSize &frameSize) {
    // Centred in the window, fractions dropped.
    const int left = (width() - frameSize.width()) / 2;
    const int top = (height() - frameSize.height()) / 2;
    PlaceControl(QStringLiteral("GroupBoxProgression"), QRect(QPoint(left, top), frameSize));
}

// Registers two functions that capture this window, so neither may be called once it is gone. The
// first opens the box or changes its title at each step, the second hides it at the end.
void frmmain::showWorkInProgressBox() {
    app::setWorkDisplay({[this](const QString &caption) {
                             // Work of the start-up (the start dictionary's opening) runs before
                             // the window is shown: the window shows with its first step.
                             if (!isVisible()) show();
                             QGroupBox *box = GroupBoxProgression();
                             // Later steps find both visible and merely change the title, so the
                             // box is not set back to its 400 pixels each time.
                             if (!box->isVisible() || !ProgressSansPourcentage()->isVisible())
                                 InitialiseProgressionBox(3, caption, false);
                             // The box grows with the file's name up to the window's width; a
                             // longer name loses its middle, not its end: the step, the name's
                             // start and its extension stay in the box.
                             const int wanted = box->fontMetrics().horizontalAdvance(caption) + 48;
                             // The floor of 400 is applied last and wins in a window narrower than
                             // 420. In a window 800 wide, a caption of 300 pixels gives 400, one
                             // of 500 gives 548 and one of 900 gives 780.
                             const int boxWidth = std::max(400, std::min(wanted, width() - 20));
                             if (box->width() != boxWidth) {
                                 placeProgressFrame({boxWidth, 50});
                                 PlaceControl(QStringLiteral("ProgressSansPourcentage"),
                                              {10, 20, boxWidth - 20, 10});
                             }
                             // The 40 pixels taken off are fewer than the 48 added above, so a
                             // caption is shortened only where the window's width capped the box:
                             // at 780 it gets 740.
                             box->setTitle(box->fontMetrics().elidedText(caption, Qt::ElideMiddle,
                                                                         boxWidth - 40));
                             box->repaint();
                         },
                         [this] {
                             GroupBoxProgression()->hide();
                             ProgressSansPourcentage()->hide();
                             update();
                         }});
}

// Sets up and shows the display for the mode; any other number shows nothing, and the result is
// true either way. Modes 1 to 3 use the frame, mode 4 the search field.
bool frmmain::InitialiseProgressionBox(qint64 mode, const QString &caption, bool yieldFirst) {
    if (yieldFirst) handOver();
    QGroupBox *box = GroupBoxProgression();
    switch (mode) {
        case 1: {
            placeProgressFrame({260, 240});
            box->setTitle(QString());
            PlaceControl(QStringLiteral("Gauge"), {10, 10, box->width() - 20, box->height() - 20});
            controls::DialixCtl *dial = Gauge();
            dial->options.titleText = caption;
            dial->options.label = App()->Msg_PressESCshort;
            dial->options.value = 0;
            dial->Reload();
            box->show();
            dial->show();
            dial->repaint();
            box->repaint();
            break;
        }
        case 2: {
            placeProgressFrame({260, 50});
            PlaceControl(QStringLiteral("ProgressionBar"), {10, 20, box->width() - 20, box->height() - 40});
            box->setTitle(QLatin1Char(' ') + caption + QStringLiteral("... 0% "));
            // Set back before the bar is shown, so the last run's value does not flash up.
            ProgressionBar()->setValue(0);
            box->show();
            ProgressionBar()->show();
            box->repaint();
            break;
        }
        case 3: {
            placeProgressFrame({400, 50});
            PlaceControl(QStringLiteral("ProgressSansPourcentage"),
                         {10, 20, box->width() - 20, box->height() - 40});
            box->setTitle(caption);
            box->show();
            ProgressSansPourcentage()->show();
            box->repaint();
            break;
        }
        case 4: {
            QLineEdit *field = ChampChercher();
            mainwindow::setColours(field, "#000000", "#D2E5F7");
            const QSignalBlocker quiet(field);  // a status text, not a search
            // The caption plays no part here; it appears with the first refresh.
            field->setText(App()->Msg_PressESCshort);
            field->repaint();
            break;
        }
        default:
            break;
    }
    update();
    return true;
}

bool frmmain::AfficheProgressionBox(qint64 mode, const QString &caption, bool yieldFirst) {
    // EnPourcentage is the share on display, PourcentageEnCours the one the caller has reached;
    // ProgressRun compares the two to decide whether a refresh is due.
    EnPourcentage = PourcentageEnCours;
    if (yieldFirst) handOver();
    QGroupBox *box = GroupBoxProgression();
    switch (mode) {
        case 1:
            Gauge()->UpdateValue(EnPourcentage, 0);
            Gauge()->update();
            box->repaint();
            break;
        case 2:
            box->setTitle(QLatin1Char(' ') + caption + QStringLiteral("... ") + percentText(EnPourcentage) +
                          QStringLiteral("% "));
            // Brings back a frame hidden while a question was asked, which modes 1 and 3 do not
            // do.
            box->show();
            // The bar takes whole percents: 12.9 fills it to 12 while the title says 12.9.
            ProgressionBar()->setValue(int(EnPourcentage));
            ProgressionBar()->repaint();
            box->repaint();
            break;
        case 3:
            ProgressSansPourcentage()->repaint();
            box->repaint();
            break;
        case 4: {
            QLineEdit *field = ChampChercher();
            mainwindow::setColours(field, "#000000", "#D2E5F7");
            // Without it, setText would emit textChanged and run ChampChercher_TextChange as if
            // the user had typed.
            const QSignalBlocker quiet(field);
            field->setText(caption + QStringLiteral("... ") + percentText(EnPourcentage) + QLatin1Char('%'));
            field->repaint();
            break;
        }
        default:
            break;
    }
    update();
    return true;
}

// Hides what the mode showed, then removes every override cursor, those set by callers included,
// since the loop runs until none is left.
bool frmmain::FermeProgressionBox(qint64 mode, bool yieldFirst) {
    if (yieldFirst) handOver();
    QGroupBox *box = GroupBoxProgression();
    switch (mode) {
        case 1:
            box->hide();
            Gauge()->hide();
            break;
        case 2:
            box->hide();
            ProgressionBar()->hide();
            break;
        case 3:
            box->hide();
            ProgressSansPourcentage()->hide();
            break;
        case 4: {
            QLineEdit *field = ChampChercher();
            mainwindow::setColours(field, "#000000", "#FFFFFE");
            const QSignalBlocker quiet(field);
            field->clear();
            field->repaint();
            break;
        }
        default:
            break;
    }
    update();
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return true;
}
