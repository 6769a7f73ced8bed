// The main window re-labelled in the interface language: menus, captions, help tags, the cue
// text, the field captions and the snippet popup follow each switch of language and of the
// tooltip setting.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

namespace {

// Runs a real main window through changes of language and of the tooltip setting and reads back
// what its controls then show. The strings and the dictionary's field names live in the
// application object, so a test changes them there and the window takes them up when Traduis or
// AssigneLabels is called. The helpers find the controls by name, so renaming a control in the
// window means renaming it here too.
class WindowTexts : public ::testing::Test {
protected:
    // Declared before the window so that it is built first and destroyed last.
    Verbaro app;
    frmmain w;

    void speak(qint64 code, bool tooltips = true) {
        app.Langue = code;
        app.ShowTooltips = tooltips;
        // The strings are loaded before the window is re-labelled; in the other order it would
        // take the texts of the language before.
        Verbaro::TraduisStr(code);
        w.Traduis();
    }
    QWidget *c(const char *name) { return w.controlNamed(QString::fromLatin1(name)); }
    // The name must be that of a label or a button: the second cast is used without a check.
    QString caption(const char *name) {
        if (auto *label = qobject_cast<QLabel *>(c(name))) return label->text();
        return qobject_cast<QAbstractButton *>(c(name))->text();
    }
    QString tip(const char *name) { return c(name)->toolTip(); }
    // A sample of the window's texts, as the user sees them.
    QStringList sample() {
        // The tests read these texts by position (0, 4, 5, 8 and 10), so a new one goes at the
        // end. It must also differ from French to English and from English to German.
        return {w.MnuDicos()->title(),
                w.MIQuit()->text(),
                w.MnuAide()->title(),
                caption("LabelParmi"),
                caption("RadioContenant"),
                caption("BoutonAnnuler"),
                caption("CheckDefinitions"),
                caption("RadioEditRef"),
                tip("BoutonRefresh"),
                tip("SavePDF"),
                qobject_cast<QLineEdit *>(c("ChampChercher"))->placeholderText(),
                w.PopupBalises()->itemText(1)};
    }
};

TEST_F(WindowTexts, EachLanguageRelabelsTheWindow) {
    app.NumeroVersion = QStringLiteral("Version 3.1.0");
    const QString title = w.windowTitle();
    speak(1);
    const QStringList french = sample();
    // The menu's title keeps its "&", which marks the access key.
    EXPECT_EQ(french[0], QStringLiteral("Di&cos"));
    EXPECT_EQ(french[4], app.Str_Contenant);
    EXPECT_EQ(french[5], Verbaro::EnleveEsperluette(app.Str_Annuler));
    EXPECT_EQ(french[8], Verbaro::EnleveEsperluette(app.Str_AfficherToutes));
    EXPECT_EQ(french[10], app.Str_VosCriteres);
    EXPECT_EQ(w.LabelVersion()->text(), app.NumeroVersion);
    speak(2);
    const QStringList english = sample();
    EXPECT_EQ(english[0], QStringLiteral("Di&cts"));
    speak(3);
    const QStringList german = sample();
    // Each language is compared with the one before it, so a text that a switch left alone shows
    // up as equal.
    for (int i = 0; i < french.size(); ++i) {
        EXPECT_NE(french[i], english[i]) << i;
        EXPECT_NE(english[i], german[i]) << i;
        EXPECT_FALSE(german[i].isEmpty()) << i;
    }
    speak(1);
    EXPECT_EQ(sample(), french);  // back again, nothing doubled
    EXPECT_EQ(w.PopupBalises()->count(), 28);
    EXPECT_EQ(w.windowTitle(), title);
}

TEST_F(WindowTexts, EachPassWritesTheVersionAndTheLanguagesFontSizes) {
    app.NumeroVersion = QStringLiteral("Version 3.1.0");
    speak(1);
    // Makes the label differ from the version number, so that the check after the next pass proves
    // the label was written again.
    Verbaro::EnModeAdmin(true);
    EXPECT_NE(w.LabelVersion()->text(), app.NumeroVersion);
    EXPECT_EQ(qobject_cast<QLabel *>(c("LabelParmi"))->font().pixelSize(), 14);
    speak(16);  // Serbian Cyrillic takes smaller sizes
    EXPECT_EQ(w.LabelVersion()->text(), app.NumeroVersion);
    EXPECT_EQ(w.MIRedacteur()->text(), app.Str_ModeLecteur);
    EXPECT_EQ(qobject_cast<QLabel *>(c("LabelParmi"))->font().pixelSize(), 12);
}

TEST_F(WindowTexts, TooltipsOffEmptyTheSwitchedHelpTagsOnly) {
    speak(1, false);
    for (const char *name : {"SavePDF", "ChampChercher", "BoutonRefresh", "BoutonAnnuler", "RadioParTag",
                             "PopupBalises", "LabelDef"})
        EXPECT_TRUE(tip(name).isEmpty()) << name;
    // These tags do not depend on the setting; a control that changes group must change list here
    // as well.
    for (const char *name :
         {"UpDownListeMots", "BoutonFindInDef", "BoutonNaviguer", "CheckVisible", "BoutonRechercherDef",
          "BoutonRemplacerNotes", "BoutonInsererligneDef", "GroupBoxProgression", "ProgressSansPourcentage"})
        EXPECT_FALSE(tip(name).isEmpty()) << name;
    // The popup's first row is its caption and follows the setting too. It is emptied, not
    // removed, so the rows after it keep their indexes.
    EXPECT_TRUE(w.PopupBalises()->itemText(0).isEmpty());
    EXPECT_EQ(w.PopupBalises()->count(), 28);
    speak(1, true);
    EXPECT_EQ(tip("LabelDef"), QStringLiteral("Définition"));
    EXPECT_EQ(w.PopupBalises()->itemText(0), app.StrTip_BalisesHTML);
}

TEST_F(WindowTexts, FieldCaptionsFollowTheDictionaryNames) {
    speak(1);
    // A three-letter name stays whole with a space after it, as "<b>" does below; "Sources" is cut
    // to "Sour.".
    EXPECT_EQ(caption("LabelMot"), QStringLiteral("Mot "));
    EXPECT_EQ(caption("LabelDef"), QStringLiteral("Déf."));
    EXPECT_EQ(caption("CheckDefinitions"), QStringLiteral("Définitions"));
    EXPECT_EQ(tip("BoutonRechercherRef"), QStringLiteral("Chercher dans références"));
    app.Dico_StrRef = QStringLiteral("Sources");
    app.Dico_StrMot = QStringLiteral("entrée");
    w.AssigneLabels();  // as when a dictionary opens: the find tags wait for the next pass
    EXPECT_EQ(caption("LabelRef"), QStringLiteral("Sour."));
    EXPECT_EQ(tip("LabelRef"), QStringLiteral("Sources"));
    EXPECT_EQ(caption("RadioEditRef"), QStringLiteral("Sources"));
    EXPECT_EQ(caption("CheckMots"), QStringLiteral("Entrée"));
    EXPECT_EQ(tip("BoutonRechercherRef"), QStringLiteral("Chercher dans références"));
    w.Traduis();
    EXPECT_EQ(tip("BoutonRechercherRef"), QStringLiteral("Chercher dans Sources"));
    EXPECT_EQ(tip("BoutonRemplacerRef"), QStringLiteral("Remplacer dans Sources"));

    // A name read from the dictionary is shown as text, never as markup.
    app.Dico_StrMot = QStringLiteral("<b>");
    w.AssigneLabels();
    EXPECT_EQ(caption("LabelMot"), QStringLiteral("<b> "));
    // QLabel::text() gives back the same string whether or not it is drawn as markup, so only the
    // format proves that "<b>" is shown literally.
    for (const char *name : {"LabelMot", "LabelDef", "LabelRef", "LabelNotes", "LabelTag"})
        EXPECT_EQ(qobject_cast<QLabel *>(c(name))->textFormat(), Qt::PlainText) << name;
}

// A dictionary's field name holding "&" shows on the search bar's check boxes and the editor's
// radio buttons as it is written, and gives them no access key.
TEST_F(WindowTexts, AFieldNameWithAnAmpersandShowsAsWritten) {
    speak(1);
    app.Dico_StrMot = app.Dico_StrDef = app.Dico_StrRef = app.Dico_StrNotes = QStringLiteral("R&D");
    w.AssigneLabels();
    // The check boxes put the first letter in capitals and the rest in small letters, so "R&D"
    // becomes "R&d"; the radio buttons keep the name's own case.
    const struct {
        const char *control;
        const char *shown;
    } controls[] = {{"CheckMots", "R&d"},     {"CheckDefinitions", "R&d"}, {"CheckReferences", "R&d"},
                    {"CheckNotes", "R&d"},    {"RadioEditDef", "R&D"},     {"RadioEditRef", "R&D"},
                    {"RadioEditNotes", "R&D"}};
    for (const auto &control : controls) {
        SCOPED_TRACE(control.control);
        // The accessible name is the caption without its access key marks. An "&" left unescaped
        // would give "RD" and an access key on D.
        QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(c(control.control));
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->text(QAccessible::Name), QString::fromUtf8(control.shown));
        EXPECT_EQ(seen->text(QAccessible::Accelerator), QString());
    }
}

TEST_F(WindowTexts, RefillingThePopupChoosesNoCommand) {
    bool changed = false;
    // Clearing and filling a combo box normally emits this signal, just as a user's choice does,
    // so a pass has to keep it silent.
    QObject::connect(w.PopupBalises(), &QComboBox::currentIndexChanged, [&] { changed = true; });
    speak(2);
    speak(1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(w.PopupBalises()->currentIndex(), 0);
}

}  // namespace
