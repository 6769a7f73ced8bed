// The preferences window, real and headless, over a real settings file in the test's own
// configuration folder: loading, Save (everything checked before anything is written), Cancel,
// the factory values, the list-width field and the texts of three languages.
#include "properties/configure.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "dialogs/language_choosers.h"
#include "i18n/language_switch.h"
#include "i18n/language_tables.h"
#include "mainwindow/frmmain.h"
#include "properties/logic/preferences.h"
#include "support/box_reader.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using testsupport::TempFolder;

namespace {

// Every setting the window edits, as plain values to compare.
QStringList settingsOf(const Verbaro &a) {
    // Every value becomes a string so that one list comparison covers them all and a failure
    // prints the lists. A setting added to the window must be added here too, or a change to it
    // passes unseen.
    auto b = [](bool v) { return QString::fromLatin1(v ? "T" : "F"); };
    return {QString::number(a.Langue),
            a.DicosPath,
            b(a.OpenThisDico),
            a.ThisDicoPath,
            a.BackupPath,
            b(a.BackupAuto),
            QString::number(a.NombreCopies),
            a.PlayerAudio,
            b(a.SaveListeWidth),
            QString::number(a.ListeWidth),
            b(a.ShowABC),
            b(a.SavePositions),
            b(a.ShowTooltips),
            b(a.ShowFavoris),
            b(a.ShowHistoriqueDefs),
            b(a.LienExterne),
            b(a.ChoixModeVisuel),
            b(a.ChoixDefSansClic),
            QString::number(a.Largeur),
            QString::number(a.PositionLeft)};
}

// Each test gets a new folder, settings object and shown main window. The preferences window is
// opened through the main window's command, as a user would, and TearDown removes it before the
// members go.
class Preferences : public ::testing::Test {
protected:
    // The flags are a mix of true and false, so a control wired to its neighbour's setting can
    // show. The paths must exist on disk, since Save refuses a folder that is missing; an empty
    // file is enough for the player and the start-up dictionary.
    void SetUp() override {
        i18n::SwitchLanguage(app, 1);
        app.Langue = 1;
        QDir().mkpath(dir.file(QStringLiteral("dicos")));
        QDir().mkpath(dir.file(QStringLiteral("backups")));
        writeFile(dir.file(QStringLiteral("start.dico")));
        writeFile(dir.file(QStringLiteral("player")));
        app.DicosPath = dir.file(QStringLiteral("dicos"));
        app.OpenThisDico = true;
        app.ThisDicoPath = dir.file(QStringLiteral("start.dico"));
        app.BackupPath = dir.file(QStringLiteral("backups"));
        app.BackupAuto = false;
        app.NombreCopies = 7;
        app.PlayerAudio = dir.file(QStringLiteral("player"));
        app.SaveListeWidth = true;
        app.ListeWidth = 250;
        app.ShowABC = false;
        app.SavePositions = true;
        app.ShowTooltips = true;
        app.ShowFavoris = false;
        app.ShowHistoriqueDefs = true;
        app.LienExterne = false;
        app.ChoixModeVisuel = true;
        app.ChoixDefSansClic = true;
        app.Largeur = 1000;
        app.PositionLeft = 40;
        // The width sets the upper bound of the list width: half of it, 450, is refused and 449 is
        // accepted, so the 250 above is valid.
        main.resize(900, 600);
        main.show();
    }
    // A test that ended with the window open must not leave it to the next one. The delete acts at
    // once, while app and main still exist.
    void TearDown() override {
        if (configure *w = configure::Opened()) {
            w->close();
            delete w;
        }
    }
    static void writeFile(const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    configure *open() {
        main._MITools_Action();
        configure *w = configure::Opened();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Members go in reverse order: main first, then app, then the folder their paths lead to.
    TempFolder dir;
    Verbaro app;
    frmmain main;
};

TEST_F(Preferences, EveryFieldIsLoadedFromTheSettingsAndWrittenBackAsItWas) {
    ASSERT_TRUE(Verbaro::SauveParametres());
    const QStringList stored = settingsOf(app);
    configure *w = open();
    EXPECT_TRUE(app.ConfigureOpened);
    EXPECT_EQ(w->windowTitle(), Verbaro::EnleveEsperluette(main.MITools()->text()));
    EXPECT_EQ(w->size(), QSize(502, 660));
    EXPECT_EQ(w->TextFieldDirDicoParDefaut->text(), app.DicosPath);
    EXPECT_EQ(w->TextFieldOuvrirDicoParDefaut->text(), app.ThisDicoPath);
    EXPECT_TRUE(w->CheckBoxOuvrirDicoParDefaut->isChecked());
    EXPECT_TRUE(w->ParcourirDicoParDefaut->isEnabled());
    EXPECT_EQ(w->TextFieldDirBackup->text(), app.BackupPath);
    EXPECT_EQ(w->PopupMenuNombreBackupAuto->currentText(), QStringLiteral("7"));
    EXPECT_FALSE(w->PopupMenuNombreBackupAuto->isEnabled());
    EXPECT_EQ(w->TextFieldLecteurAudio->text(), app.PlayerAudio);
    EXPECT_EQ(w->TextFieldListeWidth->text(), QStringLiteral("250"));
    const std::pair<QCheckBox *, bool> boxes[] = {
        {w->CheckBoxBackupAuto, false},
        {w->CheckBoxLargeurGrille, true},
        {w->CheckBoxAfficheBarreOutils, false},
        {w->CheckBoxPositions, true},
        {w->CheckBoxToolTips, true},
        {w->CheckBoxFavoris, false},
        {w->CheckBoxHistoriqueDefs, true},
        {w->CheckBoxLienExterne, false},
        {w->CheckBoxModeVisuel, true},
        {w->CheckBoxDerouleDefListe, true},
    };
    for (const auto &[box, on] : boxes) EXPECT_EQ(box->isChecked(), on) << box->objectName().toStdString();
    EXPECT_EQ(RetourneCodeLangue(w->PopupMenuLangueInterface), 1);
    // Only an active window gives its controls the focus, and a headless platform may never
    // activate one, so then the focus is not judged.
    EXPECT_TRUE(w->BoutonAnnuler->hasFocus() || !w->isActiveWindow());

    // The command again brings the same window back with what the user typed.
    w->TextFieldListeWidth->setText(QStringLiteral("251"));
    main._MITools_Action();
    EXPECT_EQ(configure::Opened(), w);
    EXPECT_EQ(w->TextFieldListeWidth->text(), QStringLiteral("251"));
    w->TextFieldListeWidth->setText(QStringLiteral("250"));

    w->BoutonSauver->click();
    // w is read after the click, so Save may hide the window but must leave its deletion to the
    // event loop.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(app.ConfigureOpened);
    EXPECT_EQ(settingsOf(app), stored);
    // The file holds the same values.
    ASSERT_EQ(Verbaro::ReadSettingsFile(Verbaro::SettingsFilePath(), QSize(1920, 1080)),
              Verbaro::SettingsRead::Read);
    EXPECT_EQ(settingsOf(app), stored);
}

TEST_F(Preferences, ARefusedSaveChangesNothingAndPointsAtTheFirstWrongField) {
    configure *w = open();
    const QStringList before = settingsOf(app);
    const QString frenchCancel = app.Str_Annuler;
    // A file that cannot be opened reads as "none", so a settings file first created by the
    // refused Save would differ from before.
    auto fileBytes = [] {
        QFile f(Verbaro::SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
    };
    const QByteArray storedBefore = fileBytes();
    // Choosing a language changes the shown texts at once but not app.Langue, which the comparison
    // with before still finds at 1.
    w->PopupMenuLangueInterface->setCurrentText(i18n::DisplayName(2));  // English, tried at once
    EXPECT_NE(app.Str_Annuler, frenchCancel);
    w->CheckBoxAfficheBarreOutils->setChecked(true);
    w->BoutonParDefaut->click();  // the factory geometry would be stored too
    w->TextFieldDirBackup->setText(dir.file(QStringLiteral("nowhere")));
    w->TextFieldLecteurAudio->setText(dir.file(QStringLiteral("no-player")));
    {
        // The reader has to exist before the click that brings up the box. Two fields are wrong,
        // and the count of one with the folder's text shows that checking stops at the first.
        testsupport::BoxReader boxes;
        w->BoutonSauver->click();
        QTRY_COMPARE(boxes.count, 1);
        EXPECT_EQ(boxes.text,
                  dir.file(QStringLiteral("nowhere")) + QLatin1Char('\n') + app.Msg_AccesImpossible);
    }
    EXPECT_EQ(configure::Opened(), w);
    EXPECT_TRUE(w->TextFieldDirBackup->hasFocus() || !w->isActiveWindow());
    EXPECT_EQ(settingsOf(app), before);
    EXPECT_EQ(fileBytes(), storedBefore);

    // Cancel drops everything and puts the saved language's texts back.
    w->BoutonAnnuler->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settingsOf(app), before);
    EXPECT_EQ(app.Str_Annuler, frenchCancel);
    EXPECT_FALSE(app.ConfigureOpened);
}

// However the window is closed short of Save, it cancels: a language only tried gives way to
// the saved one, and the main window hears of the cancel once.
TEST_F(Preferences, ClosingTheWindowByAnyMeansCancels) {
    const struct {
        const char *name;
        std::function<void(configure *)> close;
    } ways[] = {
        {"Cancel", [](configure *w) { w->BoutonAnnuler->click(); }},
        {"Esc", [](configure *w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"window manager", [](configure *w) { w->windowHandle()->close(); }},
    };
    const QString frenchCancel = app.Str_Annuler;
    // The main window's rich-text panes find no editor beside the test and say so in a box.
    testsupport::BoxReader otherBoxes;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        configure *w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->windowHandle(), nullptr);
        QSignalSpy cancelled(w, &configure::cancelled);
        w->PopupMenuLangueInterface->setCurrentText(i18n::DisplayName(2));  // English, tried at once
        ASSERT_NE(app.Str_Annuler, frenchCancel);
        way.close(w);
        // The window may go away in a later turn of the event loop. Without the wait the next pass
        // could be handed the closing window by the command.
        EXPECT_TRUE(waitUntil([] { return configure::Opened() == nullptr; }));
        // Once, also for the button, where both the click and the close it causes could report the
        // cancel.
        EXPECT_EQ(cancelled.size(), 1);
        EXPECT_EQ(app.Str_Annuler, frenchCancel);
        EXPECT_EQ(app.Langue, 1);
        EXPECT_FALSE(app.ConfigureOpened);
    }
}

TEST_F(Preferences, SaveChecksTheValuesInTheWindowsOrder) {
    // The second case has two wrong values, a blank start-up dictionary and a width of -1, and the
    // field higher in the order must get the focus. In the third a blank player is accepted, so
    // the refusal falls on the width.
    const struct {
        const char *name;
        std::function<void(configure *)> spoil;
        QString wantField;
    } cases[] = {
        {"dictionaries folder", [&](configure *w) { w->TextFieldDirDicoParDefaut->setText(dir.file("x")); },
         "TextFieldDirDicoParDefaut"},
        {"start-up dictionary empty",
         [&](configure *w) {
             w->TextFieldOuvrirDicoParDefaut->setText(QStringLiteral("  "));
             w->TextFieldListeWidth->setText(QStringLiteral("-1"));
         },
         "TextFieldOuvrirDicoParDefaut"},
        {"player blanks only are fine",
         [&](configure *w) {
             w->TextFieldLecteurAudio->setText(QStringLiteral("   "));
             w->TextFieldListeWidth->setText(QStringLiteral("450"));  // the bound of a 900 wide window
         },
         "TextFieldListeWidth"},
    };
    for (const auto &c : cases) {
        configure *w = open();
        c.spoil(w);
        testsupport::BoxReader boxes;
        w->BoutonSauver->click();
        QTRY_COMPARE(boxes.count, 1);
        QWidget *focus = QApplication::focusWidget();
        if (w->isActiveWindow()) {
            EXPECT_EQ(focus ? focus->objectName() : QString(), c.wantField) << c.name;
        }
        EXPECT_EQ(configure::Opened(), w) << c.name;
        // The refused window keeps what was typed, so it is closed and deleted for the next case
        // to start from the settings again.
        w->close();
        delete w;
    }
    // The check also runs without a window, here for a main window 800 wide: the bound is 400, and
    // 400 itself is refused. The message names the bound, not the last accepted width.
    const prefs::Refusal r = prefs::checkForm(
        [&] {
            prefs::PreferencesForm f = prefs::loadForm(app);
            f.listeWidth = QStringLiteral("400");
            return f;
        }(),
        app, 800);
    EXPECT_EQ(r.field, prefs::Field::ListeWidth);
    EXPECT_EQ(r.message, app.Msg_ValeursLargeurListe + QStringLiteral(" (400px)."));
}

TEST_F(Preferences, TheListWidthArrowsStopWhereSaveStillAccepts) {
    // For a width of 900 the last accepted value is 449, where up stops. A value already above,
    // 700, is not pulled back by up but can still go down to 699. Down stops at 0 and leaves an
    // empty field empty. A fraction is dropped first: 250.7 counts as 250 and gives 251 or 249.
    const struct {
        QString text;
        QString up, down;
    } cases[] = {
        {"", "1", ""},         {"0", "1", "0"},       {"5", "6", "4"},         {"448", "449", "447"},
        {"449", "449", "448"}, {"700", "700", "699"}, {"250.7", "251", "249"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(prefs::listWidthUp(c.text, 900), c.up) << c.text.toStdString();
        EXPECT_EQ(prefs::listWidthDown(c.text), c.down) << c.text.toStdString();
    }
    // Whatever the arrow reaches, Save takes.
    prefs::PreferencesForm f = prefs::loadForm(app);
    f.listeWidth = prefs::listWidthUp(QStringLiteral("449"), 900);
    EXPECT_FALSE(prefs::checkForm(f, app, 900).refused());
    f.listeWidth = QStringLiteral("250.7");
    EXPECT_FALSE(prefs::checkForm(f, app, 900).refused());
    prefs::applyForm(app, f, QString());
    EXPECT_EQ(app.ListeWidth, 250);

    configure *w = open();
    w->TextFieldListeWidth->clear();
    // Typed keys other than digits are swallowed, so 1a.-2 3 leaves 123; the Backspace after it
    // shows that editing keys still pass.
    QTest::keyClicks(w->TextFieldListeWidth, QStringLiteral("1a.-2 3"));
    EXPECT_EQ(w->TextFieldListeWidth->text(), QStringLiteral("123"));
    QTest::keyClick(w->TextFieldListeWidth, Qt::Key_Backspace);
    EXPECT_EQ(w->TextFieldListeWidth->text(), QStringLiteral("12"));
}

TEST_F(Preferences, FactoryValuesFillTheControlsOnly) {
    configure *w = open();
    const QStringList before = settingsOf(app);
    w->BoutonParDefaut->click();
    w->BoutonParDefaut->click();
    EXPECT_TRUE(w->ValeursParDefaut);
    EXPECT_EQ(RetourneCodeLangue(w->PopupMenuLangueInterface), 2);
    EXPECT_EQ(w->TextFieldListeWidth->text(), QStringLiteral("220"));
    EXPECT_EQ(w->PopupMenuNombreBackupAuto->currentText(), QStringLiteral("3"));
    // SetUp left this choice disabled, so filling in the factory values must also renew which
    // controls are enabled.
    EXPECT_TRUE(w->PopupMenuNombreBackupAuto->isEnabled());
    EXPECT_FALSE(w->CheckBoxOuvrirDicoParDefaut->isChecked());
    EXPECT_FALSE(w->TextFieldOuvrirDicoParDefaut->isEnabled());
    // The count is compared with itself when the English name is in the list and with -1 when it
    // is not, so this fails only when the name is missing.
    EXPECT_EQ(w->PopupMenuLangueInterface->count(),
              w->PopupMenuLangueInterface->findText(i18n::DisplayName(2)) >= 0
                  ? w->PopupMenuLangueInterface->count()
                  : -1);
    EXPECT_EQ(settingsOf(app), before);
}

// Every caption fits its control in every interface language, and the bottom buttons keep their
// places along the edge.
TEST_F(Preferences, TheTextsOfEveryLanguageFitTheirControls) {
    std::vector<qint64> codes;
    for (const i18n::TableFile &table : i18n::TableFiles())
        codes.insert(codes.end(), table.codes.begin(), table.codes.end());
    for (const qint64 code : codes) {
        i18n::SwitchLanguage(app, code);
        app.Langue = code;
        configure *w = open();
        for (QWidget *c : w->findChildren<QWidget *>()) {
            QString text;
            int room = c->width();
            if (auto *box = qobject_cast<QCheckBox *>(c)) {
                text = box->text();
                room -= 22;  // the tick box
            } else if (auto *label = qobject_cast<QLabel *>(c)) {
                text = label->text();
                // A wrapping label is measured by height: its text is laid out at the label's
                // width in a box 1000 high, and the result must not exceed the label's own height.
                if (label->wordWrap() && !text.isEmpty()) {
                    EXPECT_LE(label->fontMetrics()
                                  .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, text)
                                  .height(),
                              label->height())
                        << code << " " << label->objectName().toStdString();
                    // A caption may be set smaller to fit, but not below 11 pixels. pixelSize
                    // gives -1 for a font sized in points, so these labels need a size in pixels.
                    EXPECT_GE(label->font().pixelSize(), 11) << code;
                    continue;
                }
            } else {
                continue;
            }
            if (text.isEmpty()) continue;
            EXPECT_LE(c->fontMetrics().horizontalAdvance(text), room)
                << code << " " << c->objectName().toStdString() << ": " << text.toStdString();
        }
        // sizeHint counts the button's margins besides its text, which the plain text width above
        // would leave out.
        for (QToolButton *b : {w->BoutonParDefaut, w->BoutonAnnuler, w->BoutonSauver})
            EXPECT_LE(b->sizeHint().width(), b->width()) << code << " " << b->text().toStdString();
        // Worked from the right edge: Save ends at 487, Cancel ends 21 pixels before Save begins,
        // and the factory button may at most touch Cancel, whatever width the texts need.
        EXPECT_EQ(w->BoutonSauver->x() + w->BoutonSauver->width(), 502 - 15) << code;
        EXPECT_EQ(w->BoutonAnnuler->x() + w->BoutonAnnuler->width() + 21, w->BoutonSauver->x()) << code;
        EXPECT_LE(w->BoutonParDefaut->x() + w->BoutonParDefaut->width(), w->BoutonAnnuler->x()) << code;
        EXPECT_EQ(w->BoutonSauver->y(), 660 - 42);
        // The next language needs a new window: the command would bring an open one back as it is.
        w->close();
        delete w;
    }
}

}  // namespace
