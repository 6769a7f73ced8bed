// The properties window and the dictionary it works on: a modification goes only to the file
// the window was opened for and only with the rights it was opened with; the stored logo and
// usage-rights document stay unless the user really replaced or removed them; the editor-mode
// button; the template dictionary of a new one; the form filled from a dictionary's options or
// with the defaults; the reference text of the properties row; a playing sound stopped.
#include <gtest/gtest.h>

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputbox.h"
#include "app/widgets/prompts/plain_box.h"
#include "dictionary/file/reference_text.h"
#include "platform/temp_folder.h"
#include "properties/creerdico_fixture.h"
#include "support/box_reader.h"
#include "support/lock_holder.h"
#include "support/modal_script.h"
#include "support/prompt_answers.h"
#include "support/wait_until.h"

using namespace properties;
using testsupport::optionTexts;

namespace {

class CreerdicoDictionary : public testsupport::CreerdicoTest {
protected:
    // One column of the properties row, read by a second application object.
    QVariant storedColumn(const QString &name, const char *column) {
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        EXPECT_TRUE(testsupport::openDictionary(other, folder.file(name)));
        const QVariant value = other.DB->scalar(
            QStringLiteral("SELECT %1 FROM Verbaro WHERE ID = 1").arg(QLatin1String(column)));
        other.DB.reset();
        return value;
    }
    // The dictionary open in editor mode, with a title of its own.
    void openAsEditor(const QString &name) {
        openDictionary(name);
        app.Dico_Libre = false;
        app.Dico_PassRedacteur = QStringLiteral("Secret");
        app.Redacteur = true;
    }
    // Fills what a dictionary made without them lacks, then presses Modify.
    void pressModify(creerdico *w) {
        for (const char *name : {"TextFieldTitre", "TextFieldAuteur", "TextFieldLicence"})
            if (w->textField(name)->text().isEmpty()) w->textField(name)->setText(QStringLiteral("x"));
        if (w->TextAreaDescription()->toPlainText().isEmpty())
            w->TextAreaDescription()->setPlainText(QStringLiteral("x"));
        QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton);
    }
    QByteArray fileHash(const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

// The window opened on A writes nothing once another dictionary is open, nor once the rights
// it was opened with are gone; neither file changes and the window stays open.
TEST_F(CreerdicoDictionary, ModifyGoesOnlyToItsDictionaryWithTheRightsItHad) {
    const struct {
        const char *name;
        bool otherDictionary;  // B is opened; otherwise editor mode is switched off
        QString box;
    } cases[] = {
        {"another dictionary opened", true, app.Msg_OperationImpossible},
        {"editor mode switched off", false, app.Msg_FonctionInterdite},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openAsEditor(QStringLiteral("a.dico"));
        const QString titleA = reread(QStringLiteral("a.dico")).Dico_Titre;
        creerdico *w = open(false);
        w->textField("TextFieldTitre")->setText(QStringLiteral("Titre de A"));
        if (c.otherDictionary) {
            openDictionary(QStringLiteral("b.dico"));
            app.Redacteur = true;  // even with editor mode on again
        } else {
            app.Redacteur = false;
        }
        const QStringList before = optionTexts(dico::DicoSettings::capture(app));
        testsupport::BoxReader boxes;
        pressModify(w);
        EXPECT_EQ(boxes.count, 1);
        EXPECT_TRUE(boxes.text.startsWith(c.box)) << boxes.text.toStdString();
        EXPECT_EQ(openCreerdico(), w);
        EXPECT_EQ(optionTexts(dico::DicoSettings::capture(app)), before);
        EXPECT_EQ(reread(QStringLiteral("a.dico")).Dico_Titre, titleA);
        if (c.otherDictionary) {
            EXPECT_NE(reread(QStringLiteral("b.dico")).Dico_Titre, QStringLiteral("Titre de A"));
        }
        w->close();
        delete w;
        app.DB.reset();
    }
}

// Another program holding the dictionary: past the wait Modify shows one box in a save's words
// and the window stays open with the user's changes, the file and the options as they were (the
// other program letting go meanwhile changes nothing); a hold that ends during the wait is
// waited for and the changes are written.
TEST_F(CreerdicoDictionary, ModifyMeetsAnotherProgramsHoldLikeASave) {
    testsupport::WaitWatch::install();  // before the dictionary's connection opens
    openAsEditor(QStringLiteral("held.dico"));
    const QString path = folder.file(QStringLiteral("held.dico"));
    const QString title = reread(QStringLiteral("held.dico")).Dico_Titre;
    {
        creerdico *w = open(false);
        w->textField("TextFieldTitre")->setText(QStringLiteral("Titre voulu"));
        const QStringList before = optionTexts(dico::DicoSettings::capture(app));
        app.DB->setBusyWait(20);  // the hold lasts until Modify has ended, whatever the wait
        testsupport::LockHolder holder(path, dico::keyText(app));
        ASSERT_TRUE(holder.holds());
        testsupport::BoxReader boxes;
        pressModify(w);
        app.DB->setBusyWait(platform::kBusyWaitMs);
        ASSERT_TRUE(holder.letGo());
        boxes.texts.removeAll(app.Msg_Hyperlink);  // the form's own notice
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(boxes.texts[0].startsWith(app.Msg_DicoOccupe)) << boxes.texts[0].toStdString();
        EXPECT_EQ(openCreerdico(), w);
        EXPECT_EQ(w->textField("TextFieldTitre")->text(), QStringLiteral("Titre voulu"));
        EXPECT_EQ(optionTexts(dico::DicoSettings::capture(app)), before);
        EXPECT_EQ(reread(QStringLiteral("held.dico")).Dico_Titre, title);
        EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        w->close();
        delete w;
    }
    app.Redacteur = true;
    creerdico *w = open(false);
    w->textField("TextFieldTitre")->setText(QStringLiteral("Titre voulu"));
    app.DB->setBusyWait(24 * 3600 * 1000);  // no machine's load outlasts it
    testsupport::LockHolder holder(path, dico::keyText(app));
    ASSERT_TRUE(holder.holds());
    testsupport::WaitWatch::onWait([&] { holder.tellToLetGo(); });
    testsupport::BoxReader boxes;
    pressModify(w);
    const int waits = testsupport::WaitWatch::waitsSeen();
    testsupport::WaitWatch::onWait({});
    app.DB->setBusyWait(platform::kBusyWaitMs);
    EXPECT_GT(waits, 0) << "Modify met the hold";
    boxes.texts.removeAll(app.Msg_Hyperlink);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(openCreerdico(), nullptr);
    EXPECT_EQ(reread(QStringLiteral("held.dico")).Dico_Titre, QStringLiteral("Titre voulu"));
    EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
}

// A stored logo the window cannot show is kept by a Modify that changed only the title; a
// removed logo is cleared, a chosen one stored.
TEST_F(CreerdicoDictionary, AStoredLogoStaysUnlessTheUserChoosesOrRemovesOne) {
    openAsEditor(QStringLiteral("d.dico"));
    const QByteArray unreadable("not a picture this program can read");
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = ? WHERE ID = 1"),
                    {unreadable, QStringLiteral("logo.xyz")});
    creerdico *w = open(false);
    w->textField("TextFieldTitre")->setText(QStringLiteral("Autre titre"));
    testsupport::BoxReader boxes;
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr);
    EXPECT_EQ(reread(QStringLiteral("d.dico")).Dico_Titre, QStringLiteral("Autre titre"));
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "img").toByteArray(), unreadable);
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "imgname").toString(), QStringLiteral("logo.xyz"));

    app.Redacteur = true;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString png = folder.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(png));
    w = open(false);
    w->show();
    ASSERT_TRUE(w->takeLogo(png));
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(storedColumn(QStringLiteral("d.dico"), "img").toByteArray()));
    EXPECT_EQ(stored.size(), QSize(30, 20));
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "imgname").toString(), QStringLiteral("logo.png"));

    app.Redacteur = true;
    w = open(false);
    w->DeleteLogoImage_Action();
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr);
    EXPECT_TRUE(storedColumn(QStringLiteral("d.dico"), "img").toByteArray().isEmpty());
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "imgname").toString(), QString());
}

// A second usage-rights document whose copy fails leaves the first one chosen: Modify stores
// the first, the one the window still offers to show.
TEST_F(CreerdicoDictionary, AFailedSecondDocumentKeepsTheFirst) {
    openAsEditor(QStringLiteral("d.dico"));
    const QByteArray first("%PDF-1.4 first document"), second("%PDF-1.4 second document");
    for (const auto &[name, bytes] : {std::pair{"first.pdf", first}, std::pair{"second.pdf", second}}) {
        QFile f(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    creerdico *w = open(false);
    ASSERT_TRUE(w->takeUsageRights(folder.file(QStringLiteral("first.pdf"))));
    // The pending copy's place cannot take a file any more.
    const QString pending = platform::tempFilePath(QStringLiteral("verbaro3temp.pdf"));
    ASSERT_TRUE(QFile::remove(pending));
    ASSERT_TRUE(QDir().mkpath(pending));
    {
        testsupport::BoxReader boxes;
        EXPECT_FALSE(w->takeUsageRights(folder.file(QStringLiteral("second.pdf"))));
        EXPECT_EQ(boxes.title, app.Msg_ErreurCopie);
    }
    EXPECT_EQ(app.pdfFileNameProv, QStringLiteral("first.pdf"));
    testsupport::BoxReader boxes;
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr);
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "pdf").toByteArray(), first);
    EXPECT_EQ(storedColumn(QStringLiteral("d.dico"), "pdfname").toString(), QStringLiteral("first.pdf"));
    QDir(pending).removeRecursively();
}

// A wrong password at the editor-mode button turns editor mode off before it says so, in a
// box aligned 1, and asks no more; the form keeps what was typed.
TEST_F(CreerdicoDictionary, TheEditorModeButtonTellsAWrongPasswordOnce) {
    openDictionary(QStringLiteral("d.dico"));
    app.Dico_Libre = false;
    app.Dico_PassRedacteur = QStringLiteral("Secret");
    app.Redacteur = false;
    app.Dico_Modifier = true;
    creerdico *w = open(false);
    ASSERT_FALSE(w->bevel("BoutonAdmin")->isHidden());
    w->popup("ComboSizeDef")->setEditText(QStringLiteral("26"));
    QSignalSpy modes(&app, &Verbaro::editorModeChanged);
    qsizetype modeChangesAtTheBox = -1;
    QString alignedBox;
    testsupport::Script script(
        {testsupport::Script::on<inputbox::Window>([](inputbox::Window *box) {
             box->champsaisimasque->setText(QStringLiteral("secret"));  // letter case counts
             box->OKButton->click();
         }),
         testsupport::Script::on<infobox::Window>([&](infobox::Window *box) {
             modeChangesAtTheBox = modes.size();
             alignedBox = box->infomsg->text() + QLatin1Char('|') +
                          QString::number(int(box->infomsg->alignment() & Qt::AlignHorizontal_Mask));
             box->OKButton->click();
         })});
    w->BoutonAdmin_Action();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(modeChangesAtTheBox, 1);  // editor mode was switched off before the box came
    EXPECT_EQ(alignedBox, app.Msg_WrongPass + QLatin1Char('|') +
                              QString::number(int(dialogs::MessageAlignment(1) & Qt::AlignHorizontal_Mask)));
    ASSERT_EQ(modes.size(), 1);
    EXPECT_FALSE(modes.first().first().toBool());
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(openCreerdico(), w);
    EXPECT_EQ(w->popup("ComboSizeDef")->currentText(), QStringLiteral("26"));
}

// The first new-dictionary window of a run opens the template dictionary from a private copy,
// keeps its field names for the form and leaves no dictionary open; the template is not
// written.
TEST_F(CreerdicoDictionary, ANewDictionaryStartsFromTheTemplate) {
    QDir(folder.path()).mkpath(QStringLiteral("program/ckeditor"));
    const QString templatePath =
        testsupport::makeDictionary(folder.file(QStringLiteral("program")), QStringLiteral("newdic.dico"),
                                    {{QStringLiteral("mot"), {}, {}, {}}});
    {
        Verbaro other;
        i18n::SwitchLanguage(other, 1);
        ASSERT_TRUE(testsupport::openDictionary(other, templatePath));
        other.Dico_StrMot = QStringLiteral("Vocable");
        other.Dico_StrNotes = QStringLiteral("Remarques");
        other.Dico_StrDef.clear();
        dico::AssigneProprietesDuDico(other);
        dico::writePropertiesRecord(*other.DB, other.ProprietesDico);
        other.DB.reset();
    }
    const QByteArray templateBytes = fileHash(templatePath);
    app.ckFolderNewDic = folder.file(QStringLiteral("program/ckeditor"));
    app.UnDicoAEteOuvert = false;

    creerdico *w = open(true);
    EXPECT_TRUE(app.UnDicoAEteOuvert);
    EXPECT_EQ(app.DB, nullptr);
    EXPECT_EQ(w->textField("LabelChampMot")->text(), QStringLiteral("Vocable"));
    EXPECT_EQ(w->textField("LabelChampNotes")->text(), QStringLiteral("Remarques"));
    EXPECT_EQ(w->textField("LabelChampDef")->text(), QStringLiteral("Définition"));
    EXPECT_EQ(fileHash(templatePath), templateBytes);
    EXPECT_FALSE(QFileInfo::exists(platform::tempFilePath(QStringLiteral("verbaro3temp_newdic.dico"))));
    w->close();
    delete w;

    // Once a dictionary was shown, the template is not opened again: the names are those the
    // application object holds.
    app.Dico_StrMot = QStringLiteral("Entrée");
    w = open(true);
    EXPECT_EQ(w->textField("LabelChampMot")->text(), QStringLiteral("Entrée"));
}

// A sound that plays in the main window stops when the properties window opens, in either
// mode, and the window lets it go.
TEST_F(CreerdicoDictionary, ASoundPlayingStopsWhenTheWindowOpens) {
    openAsEditor(QStringLiteral("d.dico"));
    const QString wav = folder.file(QStringLiteral("son.wav"));
    testsupport::writeFile(wav, testsupport::wavSound(8000 * 60));  // a minute long
    for (bool create : {true, false}) {
        SCOPED_TRACE(create ? "create" : "modify");
        QMediaPlayer sound;
        QAudioOutput output;
        sound.setAudioOutput(&output);
        sound.setSource(QUrl::fromLocalFile(wav));
        sound.play();
        // Really playing: the position moves on.
        ASSERT_TRUE(waitUntil([&] { return sound.position() > 0; }, 20000));
        ASSERT_EQ(sound.playbackState(), QMediaPlayer::PlayingState);
        app.SoundDef = &sound;
        creerdico *w = open(create);
        EXPECT_EQ(sound.playbackState(), QMediaPlayer::StoppedState);
        EXPECT_EQ(sound.position(), 0);
        EXPECT_EQ(app.SoundDef, nullptr);
        w->close();
        delete w;
    }
}

// Opening the properties of a dictionary fills the form through the one-value helpers: each
// font list selects the row of its stored font whatever its letter case and the name box
// takes that font; a font this computer lacks keeps its name (the dictionary is read elsewhere
// too); each size box selects its row, or shows a size that is none as its text, and the name
// box takes the size; the boxes follow their options; the tag colours are hidden with their
// option off. Modify stores the fonts as the lists show them.
TEST_F(CreerdicoDictionary, OpeningShowsTheStoredStylesThroughTheFormHelpers) {
    const QStringList families = QFontDatabase::families();
    ASSERT_GE(families.size(), 2);
    const QString first = families.at(0), second = families.at(1);
    const QString missing = QStringLiteral("Police Absente");
    ASSERT_FALSE(families.contains(missing, Qt::CaseInsensitive));
    openAsEditor(QStringLiteral("d.dico"));
    app.Dico_MotFontName = first.toUpper();
    app.Dico_DefFontName = missing;
    app.Dico_RefFontName = second.toLower();
    app.Dico_NotesFontName = second;
    app.Dico_MotFontSize = 18;
    app.Dico_DefFontSize = 15;
    app.Dico_RefFontSize = 48;
    app.Dico_NotesFontSize = 9;
    app.Dico_TagsEnCouleur = false;
    app.Dico_Exporter = false;
    app.Dico_Imprimer = true;
    app.Dico_Modifier = true;
    app.Dico_Def = false;
    app.Dico_Ref = true;
    app.Dico_JouerSonAuto = true;
    creerdico *w = open(false);

    const struct {
        const char *field;
        QString font;     // the row selected, and the name box's font
        QString size;     // the size box's text
        bool sizeIsARow;  // ... which is its selected row
    } fields[] = {
        {"Mot", first, QStringLiteral("18"), true},
        {"Def", missing, QStringLiteral("15"), false},
        {"Ref", second, QStringLiteral("48"), true},
        {"Notes", second, QStringLiteral("9"), false},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        const QByteArray field(f.field);
        QComboBox *fonts = w->popup(("PopupPolice" + field).constData());
        QComboBox *sizes = w->popup(("ComboSize" + field).constData());
        QLineEdit *caption = w->textField(("LabelChamp" + field).constData());
        EXPECT_EQ(fonts->currentText(), f.font);
        EXPECT_EQ(caption->font().family(), f.font);
        EXPECT_EQ(sizes->currentText(), f.size);
        EXPECT_EQ(sizes->currentIndex() >= 0 && sizes->itemText(sizes->currentIndex()) == f.size,
                  f.sizeIsARow);
        EXPECT_EQ(caption->font().pixelSize(), f.size.toInt());
    }
    const struct {
        const char *box;
        bool ticked;
    } boxes[] = {{"CheckExporter", false},   {"CheckImprimer", true}, {"CheckModifier", true},
                 {"CheckDef", false},        {"CheckRef", true},      {"CheckJoueAuto", true},
                 {"CheckTagCouleurs", false}};
    for (const auto &b : boxes) EXPECT_EQ(w->check(b.box)->isChecked(), b.ticked) << b.box;
    EXPECT_TRUE(w->popup("PopupTagOptionsBG")->isHidden());
    for (int t = 1; t <= 9; ++t)
        EXPECT_TRUE(w->bevel(("PickColorTag" + QByteArray::number(t)).constData())->isHidden()) << t;

    testsupport::BoxReader boxReader;
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr) << qPrintable(boxReader.text);
    const dico::DicoSettings file = reread(QStringLiteral("d.dico"));
    EXPECT_EQ(file.Dico_MotFontName, first);
    EXPECT_EQ(file.Dico_DefFontName, missing);
    EXPECT_EQ(file.Dico_RefFontName, second);
    EXPECT_EQ(file.Dico_DefFontSize, 15);
}

// A new dictionary's window opens with the defaults of a new dictionary, and the default
// button puts them back over what was changed, a size typed over a row of its box included.
TEST_F(CreerdicoDictionary, ANewDictionaryStartsFromTheDefaultsWhichTheDefaultButtonPutsBack) {
    QString font;  // the first of the three names the system lists
    for (const QString &family : QFontDatabase::families()) {
        const QString name = family.trimmed().toLower();
        if (name == u"arial" || name == u"dejavu sans" || name == u"helvetica") {
            font = family;
            break;
        }
    }
    ASSERT_FALSE(font.isEmpty()) << "none of Arial, DejaVu Sans and Helvetica is installed";
    creerdico *w = open(true);
    const auto expectDefaults = [&] {
        const struct {
            const char *field;
            int size;
            QColor background, text;
        } fields[] = {{"Mot", 16, QColor("#D6E3F5"), QColor("#800080")},
                      {"Def", 14, QColor("#FFFFFF"), QColor("#000000")},
                      {"Ref", 14, QColor("#E4F0FF"), QColor("#000000")},
                      {"Notes", 12, QColor("#F6F488"), QColor("#000000")}};
        for (const auto &f : fields) {
            SCOPED_TRACE(f.field);
            const QByteArray field(f.field);
            QLineEdit *caption = w->textField(("LabelChamp" + field).constData());
            EXPECT_EQ(w->popup(("PopupPolice" + field).constData())->currentText(), font);
            EXPECT_EQ(caption->font().family(), font);
            QComboBox *sizes = w->popup(("ComboSize" + field).constData());
            EXPECT_EQ(sizes->currentText(), QString::number(f.size));
            EXPECT_EQ(sizes->itemText(sizes->currentIndex()), QString::number(f.size));
            EXPECT_EQ(caption->font().pixelSize(), f.size);
            EXPECT_EQ(w->bevel(("BevelButtonBG" + field).constData())->palette().color(QPalette::Button),
                      f.background);
            const QPalette textButton = w->bevel(("BevelButtonTextColor" + field).constData())->palette();
            EXPECT_EQ(textButton.color(QPalette::Button), f.background);
            EXPECT_EQ(textButton.color(QPalette::ButtonText), f.text);
        }
        const struct {
            const char *field, *text;
        } limits[] = {{"TextFieldMaxImage", "10"},
                      {"TextFieldMaxSon", "20"},
                      {"TextFieldMaxPDF", "10"},
                      {"TextFieldMinHyperlink", "4"}};
        for (const auto &l : limits)
            EXPECT_EQ(w->textField(l.field)->text(), QLatin1String(l.text)) << l.field;
        for (const char *box :
             {"CheckExporter", "CheckImprimer", "CheckAjouter", "CheckSupprimer", "CheckModifier", "CheckMot",
              "CheckDef", "CheckRef", "CheckNotes", "CheckTag", "CheckTagCouleurs", "CheckImage", "CheckSon",
              "CheckPDF", "CheckMemeNom", "CheckHyperlien"})
            EXPECT_TRUE(w->check(box)->isChecked()) << box;
        for (const char *box : {"CheckBoxPass", "CheckBoxDicoLibre", "CheckJoueAuto"})
            EXPECT_FALSE(w->check(box)->isChecked()) << box;
        EXPECT_EQ(w->popup("PopupTagOptionsBG")->currentIndex(), 0);
        EXPECT_EQ(w->bevel("PickColorTag2")->palette().color(QPalette::Button), QColor("#FAD7A0"));
        for (const char *button : {"DeleteLogoImage", "AfficheLicencePDF", "DeleteLicencePDF"})
            EXPECT_TRUE(w->bevel(button)->isHidden()) << button;
    };
    {
        SCOPED_TRACE("opened");
        expectDefaults();
    }
    w->textField("TextFieldTitre")->setText(QStringLiteral("Champignons"));
    w->popup("ComboSizeMot")->setEditText(QStringLiteral("15"));
    w->popup("PopupPoliceDef")->setCurrentIndex(w->popup("PopupPoliceDef")->currentIndex() == 0 ? 1 : 0);
    w->textField("TextFieldMaxImage")->setText(QStringLiteral("99"));
    w->check("CheckJoueAuto")->setChecked(true);
    QTest::mouseClick(w->check("CheckModifier"), Qt::LeftButton);
    w->popup("PopupTagOptionsBG")->setCurrentIndex(2);
    QTest::mouseClick(w->bevel("BoutonParDefaut"), Qt::LeftButton);
    {
        SCOPED_TRACE("default button");
        expectDefaults();
    }
    EXPECT_EQ(w->textField("TextFieldTitre")->text(), QStringLiteral("Champignons"));
}

// The window's opening puts the logo group above its preview, in either mode.
TEST_F(CreerdicoDictionary, TheLogoGroupStandsAboveItsPreview) {
    openAsEditor(QStringLiteral("d.dico"));
    for (bool create : {true, false}) {
        SCOPED_TRACE(create ? "create" : "modify");
        creerdico *w = open(create);
        const struct {
            const char *control;
            QRect place;
        } places[] = {{"DeleteLogoImage", {115, 458, 40, 40}},
                      {"OpenLogoImage", {155, 458, 40, 40}},
                      {"ImgWellFitDico", {13, 498, 184, 143}},
                      {"LabelImageLogo", {15, 478, 100, 20}}};
        for (const auto &p : places)
            EXPECT_EQ(w->control<QWidget>(p.control)->geometry(), p.place) << p.control;
        w->close();
        delete w;
    }
}

// The option boxes reach their handlers, the add right's too, though it changes nothing.
TEST_F(CreerdicoDictionary, TheOptionBoxesReachTheirHandlers) {
    creerdico *w = open(true);
    using Handler = void (creerdico::*)();
    const struct {
        const char *box;
        Handler handler;
    } boxes[] = {{"CheckBoxPass", &creerdico::CheckBoxPass_Action},
                 {"CheckBoxDicoLibre", &creerdico::CheckBoxDicoLibre_Action},
                 {"CheckAjouter", &creerdico::CheckAjouter_Action},
                 {"CheckModifier", &creerdico::CheckModifier_Action}};
    for (const auto &b : boxes)
        EXPECT_TRUE(QObject::disconnect(w->check(b.box), &QCheckBox::clicked, w, b.handler)) << b.box;
    EXPECT_TRUE(QObject::disconnect(w->check("CheckTagCouleurs"), &QCheckBox::toggled, w,
                                    &creerdico::CheckTagCouleurs_Action));
}

// The properties row's reference text: the free-of-rights box's caption or the word "Dico",
// the creation words in the dictionary's language, today's date for a new dictionary and the
// creation date it holds for one whose properties are rewritten, the link to the product's
// site in the interface's language.
TEST_F(CreerdicoDictionary, TheReferenceTextTellsTheKindTheCreationAndTheSite) {
    const QString link = QStringLiteral("<br /><a href='") + Verbaro::MakerSiteAddress() +
                         QStringLiteral("fr'>") + app.SiteWebNom + QStringLiteral("</a>");
    const auto todayAround = [](const std::function<void()> &action) {
        const QString before = dico::referenceDate(QDate::currentDate());
        action();
        return QStringList{before, dico::referenceDate(QDate::currentDate())};
    };

    // A new dictionary free of rights, in French.
    creerdico *w = open(true);
    fillNewDictionary(w, QStringLiteral("libre.dico"));
    QTest::mouseClick(w->check("CheckBoxDicoLibre"), Qt::LeftButton);
    testsupport::PromptAnswers answers({QStringLiteral("1")});  // yes, free of rights
    const QStringList today =
        todayAround([&] { QTest::mouseClick(w->bevel("BoutonCreer"), Qt::LeftButton); });
    ASSERT_EQ(openCreerdico(), nullptr) << qPrintable(answers.messages.join('\n'));
    const QString made = storedColumn(QStringLiteral("libre.dico"), "ref").toString();
    EXPECT_TRUE(made == QStringLiteral("Dico libre de droits créé le ") + today[0] + link ||
                made == QStringLiteral("Dico libre de droits créé le ") + today[1] + link)
        << made.toStdString();

    // The properties of an English dictionary made long ago.
    app.DB.reset();
    openAsEditor(QStringLiteral("anglais.dico"));
    app.Dico_Langue = 2;
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET ref = ? WHERE ID = 1"),
                    {QStringLiteral("Dico créé le 31/01/2019") + link});
    w = open(false);
    testsupport::BoxReader boxes;
    pressModify(w);
    ASSERT_EQ(openCreerdico(), nullptr) << qPrintable(boxes.text);
    EXPECT_EQ(storedColumn(QStringLiteral("anglais.dico"), "ref").toString(),
              QStringLiteral("Dico created on 31/01/2019") + link);
}

}  // namespace
