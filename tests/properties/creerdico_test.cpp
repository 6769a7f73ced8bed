// The dictionary properties window, headless, on real encrypted dictionary files: creating a
// dictionary, modifying one as editor and as reader, refusals that leave the open dictionary
// as it was, and the layout in every interface language.
#include "properties/creerdico.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <algorithm>
#include <functional>

#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "controls/updown_arrows.h"
#include "support/dialog_test_support.h"
#include "app/widgets/prompts/inputbox.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "properties/creerdico_fixture.h"
#include "properties/logic/creerdico_layout.h"
#include "support/box_reader.h"
#include "support/dictionary_fixture.h"
#include "support/editor_page.h"
#include "support/offscreen_screens.h"
#include "support/prompt_answers.h"
#include "support/stopped_process.h"
#include "support/test_support.h"

using namespace properties;
using testsupport::optionTexts;

namespace {
using Creerdico = testsupport::CreerdicoTest;
}  // namespace

// The creation from end to end: the filled form, the press, then the result seen in the signal, in
// the application object and in the file as a second application object reads it.
TEST_F(Creerdico, CreatesTheDictionaryTheFormDescribes) {
    creerdico *w = open(true);
    ASSERT_TRUE(app.CreerDicoOpened);
    EXPECT_EQ(w->windowTitle(), Verbaro::EnleveEsperluette(app.Str_NouveauDico));
    EXPECT_EQ(w->bevel("BoutonCreer")->text().trimmed(), app.Str_Creer);
    EXPECT_TRUE(w->textField("TextFieldNomFichier")->isEnabled());
    fillNewDictionary(w, QStringLiteral("champignons.dico"));
    // One right is switched off and one size typed, while the right to print is left alone: the
    // file must show 20 and no export, yet still allow printing, so neither a form that is ignored
    // nor one that clears everything would pass.
    w->check("CheckExporter")->setChecked(false);
    w->popup("ComboSizeDef")->setEditText(QStringLiteral("20"));

    testsupport::BoxReader boxes;  // the automatic-links notice
    bool stored = false;
    QObject::connect(w, &creerdico::stored, [&] { stored = true; });
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_TRUE(stored);
    EXPECT_EQ(boxes.text, app.Msg_Hyperlink);
    EXPECT_FALSE(app.CreerDicoOpened);

    // The new dictionary is open, and its file holds what the form said.
    ASSERT_TRUE(app.DB && app.DB->isOpen());
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Champignons"));
    const dico::DicoSettings file = reread(QStringLiteral("champignons.dico"));
    EXPECT_EQ(file.Dico_Titre, QStringLiteral("Champignons"));
    EXPECT_EQ(file.Dico_Auteur, QStringLiteral("A. Martin"));
    EXPECT_EQ(file.Dico_PassRedacteur, QStringLiteral("Morille"));
    // The description is typed with a plain line end and stored with an HTML break in its place.
    EXPECT_EQ(file.Dico_Description, QStringLiteral("Les champignons<br />d'Europe"));
    EXPECT_FALSE(file.Dico_Exporter);
    EXPECT_TRUE(file.Dico_Imprimer);
    EXPECT_EQ(file.Dico_DefFontSize, 20);
    EXPECT_EQ(file.Dico_MotBackGround, QStringLiteral("#D6E3F5"));
    EXPECT_EQ(file.Dico_Langue, 1);
    // Beyond the options checked one by one, the whole list read from the file must equal what the
    // application object holds after the creation.
    EXPECT_EQ(optionTexts(file), optionTexts(dico::DicoSettings::capture(app)));
    // The properties share the table with the words: their row has a reserved ID, and its headword
    // column holds the interface's own text for it.
    const QVariant headword =
        app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {dico::kPropertiesRowId});
    EXPECT_EQ(headword.toString(), app.Str_MotAbout);
}

TEST_F(Creerdico, RefusedCreationLeavesTheOpenDictionaryAsItWas) {
    openDictionary(QStringLiteral("ouvert.dico"));
    // These two values are set in memory only. A refused creation that reloaded or overwrote the
    // open dictionary's options would lose them, and the comparison with this list would show it.
    app.Dico_Titre = QStringLiteral("Ouvert");
    app.Dico_PassRedacteur = QStringLiteral("Cèpe");
    const QStringList before = optionTexts(dico::DicoSettings::capture(app));
    // Each case spoils one thing in a form that is otherwise complete, so the refusal can only
    // come from that one thing.
    const struct {
        const char *name;
        std::function<void(creerdico *)> spoil;
    } cases[] = {
        {"passwords differ",
         [](creerdico *w) { w->textField("TextFieldPassRedacteurBis")->setText("morille"); }},
        {"no title", [](creerdico *w) { w->textField("TextFieldTitre")->clear(); }},
        {"no extension", [](creerdico *w) { w->textField("TextFieldNomFichier")->setText("nouveau"); }},
        {"folder that cannot be written",
         [this](creerdico *w) {
             // The path changes only after the window is open and filled in, so the press itself
             // meets the folder that does not exist. The next opening must not inherit it, which
             // is why the loop sets the path again at each turn.
             app.DicosPath = folder.file(QStringLiteral("missing/deeper"));
             w->textField("TextFieldNomFichier")->setText("nouveau.dico");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.DicosPath = folder.path();
        creerdico *w = open(true);
        fillNewDictionary(w, QStringLiteral("nouveau.dico"));
        c.spoil(w);
        // A list clause that is not empty is put in place first; finding it empty afterwards then
        // proves that the press cleared it, even though the creation was refused.
        app.LastRequete = dico::ListClause(QStringLiteral("ID > ?"), {1});
        testsupport::BoxReader boxes;
        QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
        EXPECT_GE(boxes.count, 1);
        EXPECT_EQ(openCreerdico(), w);           // the window stays open
        EXPECT_TRUE(app.LastRequete.isEmpty());  // emptied before the creation was tried
        EXPECT_EQ(optionTexts(dico::DicoSettings::capture(app)), before);
        EXPECT_TRUE(app.DB && app.DB->isOpen());
        EXPECT_EQ(app.DicoFileName, QStringLiteral("ouvert.dico"));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("nouveau.dico"))));
        w->close();
        delete w;
    }
}

// An editor's changes of several kinds go through one press of Modify: texts, a right with the
// parts that depend on it, a colour and the password. Everything is then checked in the file.
TEST_F(Creerdico, EditorModifiesTitleRightsColourAndPassword) {
    openDictionary(QStringLiteral("d.dico"));
    // This is the old password Modify will ask for, since the one typed further down differs from
    // it. The answer given to the prompt must match it letter for letter.
    app.Dico_PassRedacteur = QStringLiteral("Ancien");
    app.Dico_Modifier = true;
    app.Redacteur = true;
    creerdico *w = open(false);
    EXPECT_EQ(w->windowTitle(), Verbaro::EnleveEsperluette(app.Str_TitreOptions));
    EXPECT_FALSE(w->textField("TextFieldNomFichier")->isEnabled());
    EXPECT_EQ(w->textField("TextFieldPassRedacteur")->text(), QString());  // never pre-filled
    EXPECT_EQ(w->textField("TextFieldPassRedacteur")->echoMode(), QLineEdit::Password);

    w->textField("TextFieldTitre")->setText(QStringLiteral("Nouveau titre"));
    w->textField("TextFieldAuteur")->setText(QStringLiteral("Moi"));
    w->textField("TextFieldLicence")->setText(QStringLiteral("Libre"));
    w->TextAreaDescription()->setPlainText(QStringLiteral("Une description"));
    // A real click is needed, because the box's handler is connected to clicked, which setChecked
    // does not emit. The box starts ticked, so one click unticks it; the part boxes are then
    // greyed, and the file ends with Dico_Def off as well.
    QTest::mouseClick(w->check("CheckModifier"), Qt::LeftButton);
    ASSERT_FALSE(w->check("CheckModifier")->isChecked());
    EXPECT_FALSE(w->check("CheckDef")->isEnabled());
    // The answer is prepared before the click that brings the dialog. The colour made of 0x12,
    // 0x34 and 0x56 is the one the file must hold as the text #123456.
    WhenShown<QColorDialog> colour([](QColorDialog *d) {
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        d->accept();
    });
    QTest::mouseClick(w->bevel("BevelButtonBGDef"), Qt::LeftButton);
    w->textField("TextFieldPassRedacteur")->setText(QStringLiteral("Nouveau"));
    w->textField("TextFieldPassRedacteurBis")->setText(QStringLiteral("Nouveau"));

    // Prepared before the press, which brings the prompt for the old password. The new password is
    // stored only once this answer is accepted.
    WhenShown<inputbox::Window> password([](inputbox::Window *box) {
        TypeText(FocusIn(box), QStringLiteral("Ancien"));
        box->OKButton->click();
    });
    testsupport::BoxReader boxes;
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_EQ(openCreerdico(), nullptr);

    const dico::DicoSettings file = reread(QStringLiteral("d.dico"));
    EXPECT_EQ(file.Dico_Titre, QStringLiteral("Nouveau titre"));
    EXPECT_FALSE(file.Dico_Modifier);
    EXPECT_FALSE(file.Dico_Def);
    EXPECT_EQ(file.Dico_DefBackGround, QStringLiteral("#123456"));
    EXPECT_EQ(file.Dico_PassRedacteur, QStringLiteral("Nouveau"));
    EXPECT_EQ(app.Dico_PassRedacteur, QStringLiteral("Nouveau"));
}

// Escape is Cancel wherever the focus stands: the window closes, storing nothing.
TEST_F(Creerdico, EscapeIsCancel) {
    openDictionary(QStringLiteral("d.dico"));
    const QString title = reread(QStringLiteral("d.dico")).Dico_Titre;
    const struct {
        const char *focus;
        std::function<QWidget *(creerdico *)> widget;
    } cases[] = {
        {"the title", [](creerdico *w) { return w->textField("TextFieldTitre"); }},
        {"the description", [](creerdico *w) { return w->TextAreaDescription(); }},
        {"a size list", [](creerdico *w) { return w->popup("ComboSizeDef"); }},
        {"the Modify button", [](creerdico *w) { return w->bevel("BoutonCreer"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        creerdico *w = open(false);
        // setFocus gives a widget the keyboard focus only when its window is the active one, so
        // the test waits for that before each case.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QSignalSpy cancelled(w, &creerdico::cancelled);
        // A changed title gives the window something to lose: if Escape stored the form, the title
        // read again after the loop would be this one. The box count of zero also shows that no
        // question is asked about the change.
        w->textField("TextFieldTitre")->setText(QStringLiteral("Un titre qui ne reste pas"));
        QWidget *focus = c.widget(w);
        focus->setFocus();
        testsupport::BoxReader boxes;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(openCreerdico(), nullptr);
        EXPECT_EQ(boxes.count, 0);
        // openCreerdico() no longer knows the window at this point, but the object still has to be
        // deleted here before the next turn opens another.
        delete w;
    }
    EXPECT_EQ(reread(QStringLiteral("d.dico")).Dico_Titre, title);
}

// On a screen smaller than the window (1280x720 at a scale of 200 %, 1024x600), the window
// stands within the screen's free area and its buttons lie on the screen (scrolled to where
// the window must scroll); on a large one it is whole and centred. The screens are the offscreen
// platform's, set from a file at its start: each case runs again in a program of its own.
TEST_F(Creerdico, TheWindowAndItsButtonsStayOnScreensOfAnySize) {
    const struct {
        const char *name;
        int width, height, scale;
        bool scrolls;
    } cases[] = {
        {"2560x1440 at 200 %", 2560, 1440, 2, true},
        {"1024x600", 1024, 600, 1, true},
        {"1920x1080", 1920, 1080, 1, false},
    };
    const QByteArray asked = qgetenv("VERBARO_TEST_SCREEN");
    // The variable tells the two roles apart. Without it, this run starts one program per case and
    // passes the case's name as the value; with it, the run is one of those programs and checks
    // that single case.
    if (asked.isEmpty()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            testsupport::runWithScreens(
                {testsupport::offscreenScreen("s", QRect(0, 0, c.width, c.height), c.scale)},
                "Creerdico.TheWindowAndItsButtonsStayOnScreensOfAnySize", "VERBARO_TEST_SCREEN", c.name);
        }
        return;
    }
    // The value received is a case's name; the name leads back to the sizes and to whether the
    // window has to scroll.
    const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto &k) { return asked == k.name; });
    ASSERT_NE(c, std::end(cases));
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Qt measures in scaled units, so the free area is the screen's size divided by the scale:
    // 2560x1440 at 2 gives 1280x720. The check makes sure the screen file really took effect
    // before anything is concluded from it.
    ASSERT_EQ(area.size(), QSize(c->width, c->height) / c->scale);
    openDictionary(QStringLiteral("d.dico"));
    creerdico *w = open(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // frameGeometry includes the title bar and borders, so these too must fit within the free
    // area.
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    auto *scroll = w->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // Only the large screen lets the window keep its design size and stand in the middle; on the
    // small ones its exact size is not prescribed.
    if (!c->scrolls) {
        EXPECT_EQ(w->size(), QSize(kWindowWidth, kWindowHeight));
        EXPECT_EQ(w->geometry().center(), area.center());
    }
    for (const char *name : {"BoutonCreer", "BoutonAnnuler", "BoutonAide"}) {
        SCOPED_TRACE(name);
        QToolButton *button = w->bevel(name);
        // With margins of zero the area scrolls just far enough to show the button, and not at all
        // when it is already in view.
        scroll->ensureWidgetVisible(button, 0, 0);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(area.contains(onScreen));
        // A button may lie on the screen and still be outside the window's visible part, so its
        // place is compared with both.
        EXPECT_TRUE(w->geometry().contains(onScreen));
    }
}

TEST_F(Creerdico, WrongOldPasswordStoresNothing) {
    openDictionary(QStringLiteral("d.dico"));
    // This password is set in memory only; the file keeps its own, read just below. The two are
    // compared separately at the end, so a press that wrote to either one would be noticed.
    app.Dico_PassRedacteur = QStringLiteral("Ancien");
    app.Redacteur = true;
    const QStringList before = optionTexts(dico::DicoSettings::capture(app));
    const QString filePassword = reread(QStringLiteral("d.dico")).Dico_PassRedacteur;
    creerdico *w = open(false);
    // The other fields get a value so that the old password is the only thing left that can stop
    // the press.
    w->textField("TextFieldTitre")->setText(QStringLiteral("x"));
    w->textField("TextFieldAuteur")->setText(QStringLiteral("x"));
    w->textField("TextFieldLicence")->setText(QStringLiteral("x"));
    w->TextAreaDescription()->setPlainText(QStringLiteral("x"));
    w->textField("TextFieldPassRedacteur")->setText(QStringLiteral("Nouveau"));
    w->textField("TextFieldPassRedacteurBis")->setText(QStringLiteral("Nouveau"));
    // A wrong old password (letter case counts) is told and ends the press: no second prompt.
    // The next press asks again; a cancelled prompt ends it silently.
    testsupport::PromptAnswers answers({QStringLiteral("ancien")});
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_EQ(answers.prompts.size(), 1);
    ASSERT_EQ(answers.messages.size(), 1);
    // A recorded message has fields separated by bars. section with a start of 1 drops the first
    // field and keeps the rest, which must be the wrong-password text.
    EXPECT_EQ(answers.messages[0].section(QLatin1Char('|'), 1), app.Msg_WrongPass);
    EXPECT_EQ(openCreerdico(), w);
    // A null string plays the cancelled prompt. The lists keep growing over both presses: two
    // prompts in all, but still the one message from the first press, because a cancelled prompt
    // says nothing.
    answers.give({QString()});
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_EQ(answers.prompts.size(), 2);
    EXPECT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(openCreerdico(), w);
    EXPECT_EQ(optionTexts(dico::DicoSettings::capture(app)), before);
    EXPECT_EQ(reread(QStringLiteral("d.dico")).Dico_PassRedacteur, filePassword);
}

TEST_F(Creerdico, ReaderChangesOnlyWhatTheRightsAllow) {
    openDictionary(QStringLiteral("d.dico"));
    app.Redacteur = false;
    app.Dico_Libre = false;
    app.Dico_PassRedacteur = QStringLiteral("Secret");
    {
        // With neither right, a reader can only look: the button and the style lists are disabled
        // and the password field is hidden, while the button that leads to editor mode is offered.
        app.Dico_Ajouter = app.Dico_Modifier = false;
        creerdico *w = open(false);
        EXPECT_FALSE(w->bevel("BoutonCreer")->isEnabled());
        EXPECT_FALSE(w->popup("PopupPoliceDef")->isEnabled());
        EXPECT_FALSE(w->textField("TextFieldPassRedacteur")->isVisible());
        EXPECT_EQ(w->textField("TextFieldPassRedacteur")->text(), QString());
        EXPECT_TRUE(w->bevel("BoutonAdmin")->isVisible());
        EXPECT_FALSE(w->check("CheckExporter")->isEnabled());
        w->close();
        delete w;
    }
    app.Dico_Modifier = true;
    // Taken after the rights are set, as the reference for what must stay. The right to add is
    // still off from the block above, so the right to modify alone is what enables the button now.
    const dico::DicoSettings before = dico::DicoSettings::capture(app);
    creerdico *w = open(false);
    ASSERT_TRUE(w->bevel("BoutonCreer")->isEnabled());
    EXPECT_TRUE(w->popup("PopupPoliceDef")->isEnabled());
    EXPECT_FALSE(w->textField("TextFieldTitre")->isEnabled());
    EXPECT_TRUE(w->textField("LabelChampDef")->isReadOnly());
    // Even what a reader cannot reach in the window is not stored.
    w->textField("TextFieldTitre")->setText(QStringLiteral("Autre titre"));
    // Setting a disabled control from code works all the same, so the form now holds a title and
    // an export right the reader could not enter. Of the three changes only the size, 26, may
    // reach the file.
    w->check("CheckExporter")->setChecked(!before.Dico_Exporter);
    w->popup("ComboSizeDef")->setEditText(QStringLiteral("26"));
    testsupport::BoxReader boxes;
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_EQ(openCreerdico(), nullptr);
    const dico::DicoSettings file = reread(QStringLiteral("d.dico"));
    EXPECT_EQ(file.Dico_DefFontSize, 26);
    EXPECT_EQ(file.Dico_Titre, before.Dico_Titre);
    EXPECT_EQ(file.Dico_Exporter, before.Dico_Exporter);
    EXPECT_EQ(file.Dico_PassRedacteur, QStringLiteral("Secret"));
}

TEST_F(Creerdico, LimitFieldsTakeDigitsOnlyAndStepWithinTheirRange) {
    creerdico *w = open(true);
    QLineEdit *image = w->textField("TextFieldMaxImage");
    image->clear();
    image->setFocus();
    // Of the five characters typed only the digits are taken, which gives 15. The Down key sent
    // next must leave that 15 as it is: stepping belongs to the arrows beside the field.
    TypeText(image, QStringLiteral("1a.-5"));
    QTest::keyClick(image, Qt::Key_Down);
    EXPECT_EQ(image->text(), QStringLiteral("15"));
    // The smallest-link field stops at 1 going down and at 20 going up, but a 50 already there is
    // not pulled back: up leaves it at 50 and down gives 49. Leading zeros do not matter, as 007
    // goes to 8, and an empty field counts as 0. The twenty-digit number is held at 2147483647,
    // the largest 32-bit integer, so one step down gives 2147483646.
    const struct {
        const char *field;
        QString start;
        bool up;
        QString result;
    } steps[] = {
        {"TextFieldMinHyperlink", "1", false, "1"},
        {"TextFieldMinHyperlink", "20", true, "20"},
        {"TextFieldMinHyperlink", "50", true, "50"},
        {"TextFieldMinHyperlink", "50", false, "49"},
        {"TextFieldMaxImage", "0", false, "0"},
        {"TextFieldMaxImage", "1000", true, "1000"},
        {"TextFieldMaxSon", "007", true, "8"},
        {"TextFieldMaxPDF", "", true, "1"},
        {"TextFieldMaxPDF", "99999999999999999999", false, "2147483646"},
    };
    for (const auto &s : steps) {
        w->textField(s.field)->setText(s.start);
        // The handler is called directly here to check the arithmetic; the signals sent after the
        // loop check that the arrows are connected to it.
        w->UpDown_Action(s.field, s.up);
        EXPECT_EQ(w->textField(s.field)->text(), s.result) << s.field << " " << s.start.toStdString();
    }
    // The arrows of each field step that field.
    w->textField("TextFieldMinHyperlink")->setText(QStringLiteral("3"));
    // Both fields start from 3 and are stepped in opposite directions, so 4 and 2 can only come
    // from each pair of arrows acting on its own field in its own direction.
    w->textField("TextFieldMaxSon")->setText(QStringLiteral("3"));
    Q_EMIT w->control<controls::UpDownArrows>("UpDownMinHyperlink")->up();
    Q_EMIT w->control<controls::UpDownArrows>("UpDownMaxSon")->down();
    EXPECT_EQ(w->textField("TextFieldMinHyperlink")->text(), QStringLiteral("4"));
    EXPECT_EQ(w->textField("TextFieldMaxSon")->text(), QStringLiteral("2"));
    image->setText(QStringLiteral("  "));
    // The event is sent by hand, so the field's leaving code runs without any real change of
    // focus. A field left with only spaces becomes 0.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(image, &leave);
    EXPECT_EQ(image->text(), QStringLiteral("0"));
}

// Leaving the editor password field records whether Modify must ask for the old password.
TEST_F(Creerdico, LeavingThePasswordFieldRecordsAChangedPassword) {
    openDictionary(QStringLiteral("d.dico"));
    app.Dico_PassRedacteur = QStringLiteral("Ancien");
    app.Redacteur = true;
    // In these cases the flag is raised only when an existing dictionary is modified, is not free,
    // and the field holds a password that differs from the current one, letter case included. An
    // empty field means the password is kept, and a new dictionary has no old one to ask for.
    const struct {
        bool create;
        QString typed;
        bool free;
        bool changed;
    } cases[] = {
        {false, QStringLiteral("Nouveau"), false, true}, {false, QStringLiteral("Ancien"), false, false},
        {false, QStringLiteral("ancien"), false, true},  {false, QString(), false, false},
        {false, QStringLiteral("Nouveau"), true, false}, {true, QStringLiteral("Nouveau"), false, false},
    };
    for (const auto &c : cases) {
        creerdico *w = open(c.create);
        EXPECT_FALSE(w->MDPChange);
        w->check("CheckBoxDicoLibre")->setChecked(c.free);
        QLineEdit *password = w->textField("TextFieldPassRedacteur");
        password->setText(c.typed);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(password, &leave);
        EXPECT_EQ(w->MDPChange, c.changed) << c.create << " " << c.typed.toStdString() << " " << c.free;
        w->close();
        delete w;
    }
}

TEST_F(Creerdico, FreeBoxLocksTheRightsAndHidesThePassword) {
    creerdico *w = open(true);
    // isVisible is true only for a control whose window is shown too, so the checks on the
    // password field need the window on screen.
    w->show();
    // The parts are unticked first so that the free box has something to put back. Its first click
    // must tick them again and lock them; its second must unlock them and bring the password field
    // back.
    QTest::mouseClick(w->check("CheckModifier"), Qt::LeftButton);  // unticks the eight parts
    QTest::mouseClick(w->check("CheckBoxDicoLibre"), Qt::LeftButton);
    EXPECT_TRUE(w->check("CheckModifier")->isChecked());
    EXPECT_TRUE(w->check("CheckDef")->isChecked());
    EXPECT_FALSE(w->check("CheckDef")->isEnabled());
    EXPECT_FALSE(w->textField("TextFieldPassRedacteur")->isVisible());
    QTest::mouseClick(w->check("CheckBoxDicoLibre"), Qt::LeftButton);
    EXPECT_TRUE(w->check("CheckDef")->isEnabled());
    EXPECT_TRUE(w->textField("TextFieldPassRedacteur")->isVisible());
    EXPECT_FALSE(w->check("CheckBoxPass")->isChecked());
}

// In every interface language, in create mode, as editor and as reader, no shown control
// covers another and every caption fits its control, wrapped ones in all their lines.
TEST_F(Creerdico, NothingIsCutOrCoveredInAnyLanguage) {
    openDictionary(QStringLiteral("d.dico"));
    app.Dico_Modifier = true;
    enum Mode { Create, Editor, Reader };
    for (const i18n::TableFile &table : i18n::TableFiles()) {
        for (qint64 code : table.codes) {
            i18n::SwitchLanguage(app, code);
            app.Langue = code;
            for (Mode mode : {Create, Editor, Reader}) {
                SCOPED_TRACE(
                    QStringLiteral("%1 (%2) mode %3").arg(table.name).arg(code).arg(int(mode)).toStdString());
                // Creation is tried with editor mode on as well, so only the reader case runs
                // without it.
                app.Redacteur = mode != Reader;
                creerdico *w = open(mode == Create);
                struct Shown {
                    QString name;
                    QRect rect;
                };
                std::vector<Shown> shown;
                for (const ControlPlace &place : creerdicoControls()) {
                    // Lines and placards are left out of the list, so a control may lie on one
                    // without counting as covered.
                    if (place.kind == ControlKind::Line || place.kind == ControlKind::Placard) continue;
                    auto *c = w->control<QWidget>(place.name);
                    // isVisibleTo answers whether the control would show if the window did, so it
                    // leaves out what the mode hides without depending on the window being on
                    // screen.
                    if (!c->isVisibleTo(w)) continue;
                    QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
                    // The value -1 means that no one-line text was measured; such a control is
                    // compared with its full rectangle.
                    int needed = -1;
                    bool centred = false;
                    if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap() && l->pixmap().isNull()) {
                        if (!l->text().isEmpty()) needed = l->fontMetrics().horizontalAdvance(l->text());
                        centred = l->alignment() & Qt::AlignHCenter;
                    } else if (auto *b = qobject_cast<QCheckBox *>(c); b && !b->text().isEmpty()) {
                        // A box's size hint includes its tick mark as well as the caption, unlike
                        // the bare text width used for labels.
                        needed = b->sizeHint().width();
                    }
                    // A wrapped caption needs the height of all its lines.
                    if (auto *l = qobject_cast<QLabel *>(c); l && l->wordWrap() && !l->text().isEmpty()) {
                        const QRect room = l->contentsRect();
                        // The text is wrapped at the label's real width, with 10000 as a height it
                        // will not reach, so the result is the height it needs. The width is
                        // checked as well, because a single word longer than the line cannot be
                        // wrapped.
                        const QRect text =
                            l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                          int(l->alignment()) | Qt::TextWordWrap, l->text());
                        EXPECT_LE(text.height(), room.height())
                            << place.name << " is cut: " << l->text().toStdString();
                        EXPECT_LE(text.width(), room.width())
                            << place.name << " is cut: " << l->text().toStdString();
                    }
                    if (needed >= 0) {
                        EXPECT_LE(needed, r.width()) << place.name << " is cut";
                        // The rectangle shrinks to the caption itself, so the empty end of a wide
                        // label may run under its neighbour. With x at 100, a width of 200 and a
                        // text of 80, a centred label counts from 160 to 240 and any other from
                        // 100 to 180.
                        r = centred ? QRect(r.x() + (r.width() - needed) / 2, r.y(), needed, r.height())
                                    : QRect(r.x(), r.y(), qMin(r.width(), needed), r.height());
                    }
                    EXPECT_TRUE(QRect(0, 0, kWindowWidth, kWindowHeight).contains(r)) << place.name;
                    shown.push_back({QString::fromLatin1(place.name), r});
                }
                // Each pair is compared once, since the second index starts after the first.
                for (size_t i = 0; i < shown.size(); ++i)
                    for (size_t j = i + 1; j < shown.size(); ++j)
                        EXPECT_FALSE(shown[i].rect.intersects(shown[j].rect))
                            << shown[i].name.toStdString() << " and " << shown[j].name.toStdString();
                w->close();
                delete w;
            }
        }
    }
}

// The description in the real rich-text editor: what is typed there is what Modify stores,
// and the way there and back gives the text back as it was, picture links included.
class CreerdicoDescription : public Creerdico {
protected:
    creerdico *openInEditorMode(const QString &description) {
        openDictionary(QStringLiteral("d.dico"));
        return openAgain(description);
    }
    // The window opened again in editor mode over the dictionary already open.
    creerdico *openAgain(const QString &description) {
        // Set at each opening and not once per test, so that a test which opens the window several
        // times starts each turn as an editor. The size of 14 is the one expected in the style
        // header built for the editor.
        app.Redacteur = true;
        app.Dico_DefFontSize = 14;
        creerdico *w = open(false);
        w->textField("TextFieldTitre")->setText(QStringLiteral("Titre"));
        w->textField("TextFieldAuteur")->setText(QStringLiteral("Auteur"));
        w->textField("TextFieldLicence")->setText(QStringLiteral("Libre"));
        w->TextAreaDescription()->setPlainText(description);
        return w;
    }
    QPushButton *visuel(creerdico *w) { return w->control<QPushButton>("PushButtonVisuel"); }
    QPushButton *texte(creerdico *w) { return w->control<QPushButton>("PushButtonTexte"); }
    // Switches to the editor and waits until it holds the description.
    void toEditor(creerdico *w) {
        QTest::mouseClick(visuel(w), Qt::LeftButton);
        // A failed assertion in a helper returns from the helper only; the test that called it
        // goes on with the failure recorded.
        ASSERT_TRUE(testsupport::waitForEditorPage(w->DescriptionHTML()));
    }
    // Lets the editor report its whole content, as it does after every change.
    void editorReports(creerdico *w, const QString &script = QStringLiteral("myCKE.fire('change')")) {
        // The report comes later and from the page, so it is recognised by the undo string
        // becoming different from this copy. A script whose content equals the string already held
        // would therefore run into the time limit.
        const QString before = w->htmlStringUndoDescriptionHTML;
        // The final 1 gives the script a plain value to return, whatever the call before it
        // yields.
        testsupport::evaluateInEditor(w->DescriptionHTML(), script + QStringLiteral("; 1"));
        ASSERT_TRUE(waitUntil([&] { return w->htmlStringUndoDescriptionHTML != before; }, 20000));
    }
};

TEST_F(CreerdicoDescription, AnEditorWritesTheDescriptionModifyStores) {
    creerdico *w = openInEditorMode(QStringLiteral("Première ligne\nSeconde <b>gras</b>"));
    ASSERT_NE(w->DescriptionHTML(), nullptr);
    EXPECT_TRUE(w->DescriptionHTML()->isHidden());  // the window opens with the text
    EXPECT_TRUE(visuel(w)->isEnabled());
    EXPECT_FALSE(texte(w)->isEnabled());
    // The editor lies over the lower part of the window, under the description's tool bar.
    EXPECT_EQ(w->DescriptionHTML()->geometry(), QRect(11, 276, kWindowWidth - 22, kWindowHeight - 276 - 58));

    toEditor(w);
    EXPECT_EQ(app.MemoFocus, 10);
    EXPECT_FALSE(visuel(w)->isEnabled());
    EXPECT_TRUE(texte(w)->isEnabled());
    EXPECT_TRUE(w->TextAreaDescription()->isHidden());
    EXPECT_FALSE(w->DescriptionHTML()->isHidden());
    for (const char *name : {"CheckExporter", "LabelUser", "PopupPoliceMot", "BevelButtonTextColorDef"})
        EXPECT_TRUE(w->control<QWidget>(name)->isHidden()) << name;
    EXPECT_TRUE(w->cssDescriptionHTML.startsWith("<!--debut_entete-->"));
    EXPECT_TRUE(w->cssDescriptionHTML.contains("font-size: 14px;}"));
    EXPECT_EQ(app.cssHTML, w->cssDescriptionHTML);
    // The editor receives the style header followed by the description, with the line end turned
    // into a break so that both lines show. The text area gets the same header but keeps the real
    // line end.
    EXPECT_EQ(w->htmlStringUndoDescriptionHTML,
              w->cssDescriptionHTML + QStringLiteral("Première ligne<br />Seconde <b>gras</b>"));
    // The hidden text area keeps its line end.
    EXPECT_EQ(w->TextAreaDescription()->toPlainText(),
              w->cssDescriptionHTML + QStringLiteral("Première ligne\nSeconde <b>gras</b>"));

    // Typing in the editor: the text area follows every change.
    editorReports(w,
                  QStringLiteral("myCKE.setData(myCKE.getData().replace('Seconde', 'Deuxième <i>vue</i>'))"));
    EXPECT_TRUE(w->TextAreaDescription()->toPlainText().contains(QStringLiteral("Deuxième <i>vue</i>")));

    // Modify goes back to the text first and stores the description without the header.
    testsupport::BoxReader boxes;
    // The press returns before the work is done, because the content must first be asked from the
    // page. The window's closing is therefore waited for.
    QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return openCreerdico() == nullptr; }, kSlowWaitMs)) << qPrintable(boxes.text);
    const dico::DicoSettings file = reread(QStringLiteral("d.dico"));
    // The paragraph tags come from the editor, which wraps loose text in them. The style header
    // must be gone: it serves the display only.
    EXPECT_EQ(file.Dico_Description,
              QStringLiteral("<p>Première ligne<br />Deuxième <i>vue</i> <b>gras</b></p>"));
    EXPECT_EQ(app.Dico_Description, file.Dico_Description);
}

TEST_F(CreerdicoDescription, TextToEditorAndBackChangesNothing) {
    openDictionary(QStringLiteral("d.dico"));
    const QString pictures = QDir(folder.path()).filePath(app.DicoDossierImages);
    ASSERT_TRUE(QDir().mkpath(pictures));
    // The text is already in the form the editor writes, so equality can be asked for on return.
    // The escaped ampersand, a letter outside Latin and a picture with a relative link are what a
    // careless conversion would alter.
    const QString text = QStringLiteral("<p>Un <b>mot</b> &amp; \u0416</p><p><img alt=\"logo\" src=\"") +
                         app.DicoDossierImages + QStringLiteral("/logo.png\" /></p>");
    app.Redacteur = true;
    creerdico *w = open(false);
    w->TextAreaDescription()->setPlainText(text);
    const int captionWidth = w->label("LabelImageLogo")->width();
    const QPoint openPlace = w->bevel("OpenLogoImage")->pos();
    // The second round starts from what the first left behind, so a shift of the logo controls or
    // a change in the text that adds up with each switch would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toEditor(w);
        // The picture is shown from the dictionary's pictures folder.
        EXPECT_TRUE(w->htmlStringUndoDescriptionHTML.contains("src=\"file://"))
            << qPrintable(w->htmlStringUndoDescriptionHTML);
        // Editor mode makes this caption 10 narrower; going back to the text must restore the
        // width recorded before the loop.
        EXPECT_EQ(w->label("LabelImageLogo")->width(), captionWidth - 10);
        EXPECT_FALSE(w->bevel("DeleteLogoImage")->isVisibleTo(w));  // no logo: stays hidden
        EXPECT_TRUE(w->bevel("OpenLogoImage")->isVisibleTo(w));
        editorReports(w);  // the editor's own form of the content reaches the text area
        QTest::mouseClick(texte(w), Qt::LeftButton);
        // Going back asks the page for its content first, so the editor is hidden only after the
        // answer has come.
        ASSERT_TRUE(waitUntil([&] { return w->DescriptionHTML()->isHidden(); }, kSlowWaitMs));
        EXPECT_EQ(w->TextAreaDescription()->toPlainText(), text);
        EXPECT_FALSE(w->TextAreaDescription()->isHidden());
        EXPECT_TRUE(w->DescriptionHTML()->isHidden());
        EXPECT_TRUE(visuel(w)->isEnabled());
        EXPECT_FALSE(texte(w)->isEnabled());
        EXPECT_EQ(w->label("LabelImageLogo")->width(), captionWidth);
        EXPECT_EQ(w->bevel("OpenLogoImage")->pos(), openPlace);
        EXPECT_FALSE(w->check("CheckExporter")->isHidden());
    }
    // Without any report from the editor, an empty description comes back empty.
    w->TextAreaDescription()->setPlainText(QStringLiteral("  "));
    QTest::mouseClick(visuel(w), Qt::LeftButton);
    EXPECT_EQ(w->htmlStringUndoDescriptionHTML, w->cssDescriptionHTML + QStringLiteral("<p></p>"));
    w->EnModeTexte();
    EXPECT_EQ(w->TextAreaDescription()->toPlainText(), QString());
}

// Keys typed in the description's rich-text editor pass the window's key handler on to the
// editor.
TEST_F(CreerdicoDescription, KeysTypedInTheEditorReachIt) {
    creerdico *w = openInEditorMode(QStringLiteral("<p>Texte</p>"));
    w->show();
    toEditor(w);
    // The cursor is put at the very end of the text, so that the three keys must give Textexyz and
    // nothing else.
    testsupport::evaluateInEditor(w->DescriptionHTML(),
                                  QStringLiteral("myCKE.focus(); var r = myCKE.createRange();"
                                                 " r.moveToElementEditEnd(myCKE.editable()); r.select(); 1"));
    // A web view passes its input to an inner widget, its focus proxy. Events sent straight to the
    // view would not reach the page.
    QWidget *page = w->DescriptionHTML()->Quilletvw1()->focusProxy();
    ASSERT_NE(page, nullptr);
    for (const auto &[key, text] :
         {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_Y, "y"}, std::pair{Qt::Key_Z, "z"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(page, &press);
        QApplication::sendEvent(page, &release);
    }
    // The page handles the keys in its own process, so its content is asked for again until they
    // appear.
    EXPECT_TRUE(waitUntil(
        [&] {
            return testsupport::evaluateInEditor(w->DescriptionHTML(), QStringLiteral("myCKE.getData()"))
                .toString()
                .contains(QStringLiteral("Textexyz"));
        },
        20000));
}

TEST_F(CreerdicoDescription, DefaultsFromTheEditorGoBackToTextFirst) {
    creerdico *w = openInEditorMode(QStringLiteral("<p>Texte</p>"));
    toEditor(w);
    // Pressed while the editor is shown, the default button must first bring the description back
    // to the text area, and without the style header that was added for the editor.
    QTest::mouseClick(w->bevel("BoutonParDefaut"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w->DescriptionHTML()->isHidden(); }, kSlowWaitMs));
    EXPECT_FALSE(w->TextAreaDescription()->isHidden());
    EXPECT_FALSE(w->TextAreaDescription()->toPlainText().contains("debut_entete"));
}

// Each way out of the editor that reads the description, pressed at once after keys whose
// content messages are still on their way from the page: every key typed is in the text area,
// and so in the description Modify stores.
TEST_F(CreerdicoDescription, EveryWayOutOfTheEditorKeepsTheLastKeys) {
    openDictionary(QStringLiteral("d.dico"));
    // Each case types a word of its own. All three store into the same dictionary, so a word left
    // from an earlier turn cannot make a later one pass.
    const struct {
        const char *button;
        const char *typed;
    } cases[] = {
        {"PushButtonTexte", "tapetexte"}, {"BoutonParDefaut", "tapedefaut"}, {"BoutonCreer", "tapemodifier"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        creerdico *w = openAgain(QStringLiteral("<p>Texte</p>"));
        toEditor(w);
        Quillet *editor = w->DescriptionHTML();
        // How long the page may take is not what this test is about.
        editor->Quilletvw1()->wholeContentWaitMs = kSlowWaitMs;
        const QString typed = QLatin1String(c.typed);
        // The keys are in the page but their messages are kept from the window. The next check
        // confirms that the text area lacks them, so only the button's own request for the content
        // can bring them in.
        ASSERT_TRUE(testsupport::typeWithContentHeldBack(editor, typed));
        ASSERT_FALSE(w->TextAreaDescription()->toPlainText().contains(typed));
        testsupport::BoxReader boxes;
        w->control<QAbstractButton>(c.button)->click();
        // Modify ends with the window gone, the other two buttons with the editor hidden. The
        // window is tested first, so the editor is not touched once the window it belongs to has
        // closed.
        ASSERT_TRUE(waitUntil([&] { return openCreerdico() != w || editor->isHidden(); }, kSlowWaitMs));
        // After the text or default button the window is still open: the text area is checked,
        // then Modify is pressed, so all three cases end with the same check on the file.
        if (openCreerdico() == w) {
            EXPECT_TRUE(w->TextAreaDescription()->toPlainText().contains(typed))
                << qPrintable(w->TextAreaDescription()->toPlainText());
            w->bevel("BoutonCreer")->click();
        }
        ASSERT_EQ(openCreerdico(), nullptr) << qPrintable(boxes.text);
        const QString stored = reread(QStringLiteral("d.dico")).Dico_Description;
        EXPECT_TRUE(stored.contains(typed)) << qPrintable(stored);
        EXPECT_FALSE(stored.contains(QLatin1String("debut_entete"))) << qPrintable(stored);
    }
}

// A page that gives no answer: Modify waits only a while, and what is pressed meanwhile asks
// nothing more; then the description goes back to its last complete content in text mode, the
// user is told, and nothing is stored.
TEST_F(CreerdicoDescription, AModifyTheEditorDoesNotAnswerStoresNothing) {
    creerdico *w = openInEditorMode(QStringLiteral("<p>Texte</p>"));
    const QStringList before = optionTexts(reread(QStringLiteral("d.dico")));
    toEditor(w);
    Quillet *editor = w->DescriptionHTML();
    // The wait is cut to one second so that the page's silence is soon taken as a failure.
    editor->Quilletvw1()->wholeContentWaitMs = 1000;
    testsupport::BoxReader boxes;
    {
        // The page's process is held for the length of this block. The first press starts the
        // wait; the second press and the text button fall within it and must add neither a request
        // nor a box, while the editor stays in view.
        testsupport::StoppedProcess stopped(editor->Quilletvw1()->page()->renderProcessPid());
        w->bevel("BoutonCreer")->click();
        w->bevel("BoutonCreer")->click();
        texte(w)->click();
        EXPECT_FALSE(editor->isHidden());
        ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, kSlowWaitMs));
    }
    EXPECT_TRUE(boxes.text.contains("unable to get CkEditor content")) << qPrintable(boxes.text);
    ASSERT_EQ(openCreerdico(), w);
    // The box can come before the switch to the text is finished, so the hidden editor is waited
    // for separately.
    ASSERT_TRUE(waitUntil([&] { return editor->isHidden(); }, kSlowWaitMs));
    EXPECT_FALSE(w->TextAreaDescription()->isHidden());
    EXPECT_EQ(w->TextAreaDescription()->toPlainText(), QStringLiteral("<p>Texte</p>"));
    // Once this answer has come, the page has worked through what it was asked while stopped. The
    // events are then processed, so a late answer that stored something or showed a second box
    // would be seen by the checks below.
    ASSERT_TRUE(testsupport::evaluateInEditor(editor, "1").isValid());  // the page answers again
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(optionTexts(reread(QStringLiteral("d.dico"))), before);
}

TEST_F(CreerdicoDescription, AContentWithALostPartRestoresTheLastCompleteOne) {
    creerdico *w = openInEditorMode(QStringLiteral("<p>Texte</p>"));
    toEditor(w);
    const QString loaded = w->htmlStringUndoDescriptionHTML;
    testsupport::BoxReader boxes;
    // For one call the page's sending function is replaced by one that drops the message starting
    // with ckChunk0000=, then put back. The window thus receives a content of 5000 letters without
    // its first part.
    testsupport::evaluateInEditor(
        w->DescriptionHTML(),
        "(function() { var send = post; post = function(m) { if (m.indexOf('ckChunk0000=') !== 0) send(m); };"
        " chunkCKE('" +
            QString(5000, QChar('n')) + "'); post = send; return 1; })()");
    ASSERT_TRUE(waitUntil([&] { return boxes.count == 1; }, 20000));
    EXPECT_TRUE(boxes.text.contains("Quillet chunks incomplete"));
    ASSERT_TRUE(waitUntil([&] { return w->DescriptionHTML()->isHidden(); }));
    // None of the letters may be kept: the undo string is still the one loaded at the start, and
    // the text area gets the same description without the header.
    EXPECT_EQ(w->htmlStringUndoDescriptionHTML, loaded);
    EXPECT_EQ(w->TextAreaDescription()->toPlainText(), QStringLiteral("<p>Texte</p>"));
}

TEST_F(CreerdicoDescription, ModeButtonsFollowTheModeAndRights) {
    openDictionary(QStringLiteral("d.dico"));
    // In these cases the two buttons need editor mode, and for a new dictionary also that one was
    // shown before. Creation as an editor with nothing shown yet therefore hides them.
    const struct {
        const char *name;
        bool create, editor, shown;
        bool dicoShown;
    } cases[] = {
        {"reader", false, false, false, true},
        {"editor", false, true, true, true},
        {"create as editor, a dictionary shown", true, true, true, true},
        {"create as editor, nothing shown yet", true, true, false, false},
    };
    for (const auto &c : cases) {
        app.Redacteur = c.editor;
        app.UnDicoAEteOuvert = c.dicoShown;
        creerdico *w = open(c.create);
        EXPECT_EQ(visuel(w)->isVisibleTo(w), c.shown) << c.name;
        // The button to the editor is usable whenever it is shown, but the one to the text is
        // disabled in every case, because the window opens in text mode.
        EXPECT_EQ(visuel(w)->isEnabled(), c.shown) << c.name;
        EXPECT_EQ(texte(w)->isVisibleTo(w), c.shown) << c.name;
        EXPECT_FALSE(texte(w)->isEnabled()) << c.name;
        w->close();
        delete w;
    }
}
