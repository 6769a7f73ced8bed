// A definition's own boxes (alert, confirm, prompt) in the real viewer: one at each press or key
// of the user's in the page, none otherwise, whatever the page asks; the quiz's buttons still
// answer with their boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalSpy>

#include "platform/widgets/htmlviewer.h"
#include "support/modal_watch.h"
#include "support/viewer_window.h"

namespace {

// Answers the page's boxes as Esc does (no, no value), or a question yes when `yes` is set,
// noting each box's text.
class PageBoxes {
public:
    PageBoxes()
        : watch_([this](QWidget *modal) -> testsupport::ModalWatch::Answer {
              if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                  seen << box->text();
                  if (yes)
                      return [](QWidget *window) {
                          auto *question = static_cast<QMessageBox *>(window);
                          if (QAbstractButton *ok = question->button(QMessageBox::Ok)) ok->click();
                      };
              } else if (auto *prompt = qobject_cast<QInputDialog *>(modal)) {
                  seen << prompt->labelText();
              } else {
                  return {};
              }
              return [](QWidget *window) { testsupport::closeWindow(window); };
          }) {}
    QStringList seen;
    bool yes = false;

private:
    testsupport::ModalWatch watch_;
};

const char kBoxes[] =
    "<p id=\"plain\" style=\"font-size:40px\">Un mot.</p>"
    "<button id=\"b\" style=\"font-size:40px\" onclick=\"alert('un'); alert('deux');"
    " var c = confirm('encore ?'), p = prompt('nom ?', 'x'); document.title = 'pressed ' + c + ' ' + p;"
    " window.onbeforeunload = function (e) { e.preventDefault(); e.returnValue = 'rester'; return 'rester'; "
    "};"
    "\">boutons</button>"
    "<script>for (var i = 0; i < 200; i++) alert('flot ' + i);"
    "var c = confirm('encore ?'), p = prompt('nom ?', 'x'); document.title = 'shown ' + c + ' ' + p;"
    "setTimeout(function () { alert('minuteur'); document.title = 'timer'; }, 0);</script>";

const char kQuiz[] =
    "<p>Le chat miaule ? <input type=\"radio\" name=\"prop1\" value=\"oui\" id=\"oui\"> oui"
    " <input type=\"radio\" name=\"prop1\" value=\"non\"> non"
    " <input type=\"text\" name=\"solution1\" style=\"display:none\"></p>"
    "<p><input type=\"button\" id=\"corriger\" value=\"Corriger\" onclick=\"correction()\" "
    "style=\"font-size:30px\">"
    " <input type=\"button\" id=\"effacer\" value=\"Effacer\" onclick=\"efface()\" style=\"font-size:30px\">"
    " <input id=\"reponse\" value=\"\"></p>";

class PageDialogs : public testsupport::ViewerWindowTest {
protected:
    void SetUp() override {
        openDictionaryFile(QStringLiteral("boites.dico"),
                           {{"boites", kBoxes, "", "", 0, 1},
                            {"calme", "Un mot calme.", "", "", 0, 1},
                            {"quiz", kQuiz, "", "<QUIZZ></0 1 /0></1 oui /1></QUIZZ>", 0, 1}});
        showWindow();
    }
    bool titled(const QString &title) {
        return waitUntil([&] { return js("document.title").toString() == title; });
    }
};

}  // namespace

// A flood of boxes, a confirm and a prompt as the page is shown, one from a timer: none shows
// (confirm answers no, prompt no value), and the next entry shows at once. At the user's press,
// or Enter, the first box of the button shows and the others are answered; leaving the page
// then asks nothing either.
TEST_F(PageDialogs, APageShowsOneBoxAtEachPressOfTheUsersAndNoneOtherwise) {
    PageBoxes boxes;
    ASSERT_TRUE(showEntry("boites"));
    ASSERT_TRUE(titled("timer"));
    EXPECT_TRUE(boxes.seen.isEmpty())
        << boxes.seen.size() << " boxes, the first " << qPrintable(boxes.seen.value(0));
    ASSERT_TRUE(showEntry("calme"));
    EXPECT_EQ(shownHeadword(), "calme");

    ASSERT_TRUE(showEntry("boites"));
    ASSERT_TRUE(titled("timer"));
    boxes.seen.clear();
    pressAt(centreOf("#b"));
    ASSERT_TRUE(titled("pressed false null"));
    EXPECT_EQ(boxes.seen, QStringList{"un"});
    ASSERT_TRUE(showEntry("calme"));
    EXPECT_EQ(shownHeadword(), "calme");
    EXPECT_EQ(boxes.seen, QStringList{"un"});

    // From the keyboard: Tab to the button, Enter.
    ASSERT_TRUE(showEntry("boites"));
    ASSERT_TRUE(titled("timer"));
    w.HTMLDef()->setFocus();
    keyInViewer(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return js("document.activeElement.id").toString() == "b"; }));
    keyInViewer(Qt::Key_Return);
    ASSERT_TRUE(titled("pressed false null"));
    EXPECT_EQ(boxes.seen, (QStringList{"un", "un"}));
}

// The program's quiz: its buttons' boxes show at the user's press.
TEST_F(PageDialogs, TheQuizAnswersItsOwnButtons) {
    PageBoxes boxes;
    ASSERT_TRUE(showEntry("quiz"));
    ASSERT_EQ(js("typeof correction").toString(), "function");
    // Corrected with no choice made: it says so.
    pressAt(centreOf("#corriger"));
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen,
              QStringList{QString::fromUtf8(
                  "Question 1\u00A0: il faut faire un choix en cliquant sur la bonne proposition.")});
    // The right choice, corrected: the answer shows, no box.
    pressAt(centreOf("#oui"));
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('oui').checked").toBool(); }));
    pressAt(centreOf("#corriger"));
    ASSERT_TRUE(
        waitUntil([&] { return js("document.getElementById('reponse').value").toString() == "VRAI"; }));
    EXPECT_EQ(boxes.seen.size(), 1);
    // Clearing asks first; answered no, the page stays as it is.
    pressAt(centreOf("#effacer"));
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 2; }));
    EXPECT_EQ(boxes.seen.last(),
              QString::fromUtf8("Voulez-vous vraiment réinitialiser ce questionnaire\u202F?"));
    EXPECT_EQ(js("document.getElementById('reponse').value").toString(), "VRAI");
    // Answered yes, the quiz is cleared as it was shown, and the entry stays.
    QSignalSpy refused(w.HTMLDef(), &platform::HTMLViewer::navigationRefused);
    boxes.yes = true;
    pressAt(centreOf("#effacer"));
    ASSERT_TRUE(waitUntil([&] {
        return boxes.seen.size() == 3 && js("document.getElementById('reponse').value").toString().isEmpty();
    }));
    EXPECT_FALSE(js("document.getElementById('oui').checked").toBool());
    EXPECT_EQ(shownHeadword(), "quiz");
    EXPECT_TRUE(refused.isEmpty());
}
