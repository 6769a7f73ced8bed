// The properties window and the dictionary it works on: a modification goes only to the file
// the window was opened for and only with the rights it was opened with; the stored logo and
// usage-rights document stay unless the user really replaced or removed them; the editor-mode
// button; the template dictionary of a new one; the form's one-value helpers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "dialogs/infobox.h"
#include "dialogs/inputbox.h"
#include "dialogs/plain_box.h"
#include "platform/temp_folder.h"
#include "properties/creerdico_fixture.h"
#include "support/box_reader.h"
#include "support/modal_script.h"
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

// A wrong password at the editor-mode button turns editor mode off, says so in a box aligned
// 1, and asks no more; the form keeps what was typed.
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
    QString alignedBox;
    testsupport::Script script(
        {testsupport::Script::on<inputbox::Window>([](inputbox::Window *box) {
             box->champsaisimasque->setText(QStringLiteral("secret"));
             box->OKButton->click();
         }),
         testsupport::Script::on<infobox::Window>([&](infobox::Window *box) {
             alignedBox = box->infomsg->text() + QLatin1Char('|') +
                          QString::number(int(box->infomsg->alignment() & Qt::AlignHorizontal_Mask));
             box->OKButton->click();
         })});
    w->BoutonAdmin_Action();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(alignedBox, app.Msg_WrongPass + QLatin1Char('|') +
                              QString::number(int(dialogs::MessageAlignment(1) & Qt::AlignHorizontal_Mask)));
    ASSERT_EQ(modes.size(), 1);
    EXPECT_FALSE(modes.first().first().toBool());
    EXPECT_EQ(openCreerdico(), w);
    EXPECT_EQ(w->popup("ComboSizeDef")->currentText(), QStringLiteral("26"));
}

// The first new-dictionary window of a run opens the template dictionary from a private copy,
// keeps its field names for the form and leaves no dictionary open; the template is not
// written. A sound the main window held is stopped and let go.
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
    QMediaPlayer sound;
    app.SoundDef = &sound;

    creerdico *w = open(true);
    EXPECT_TRUE(app.UnDicoAEteOuvert);
    EXPECT_EQ(app.DB, nullptr);
    EXPECT_EQ(app.SoundDef, nullptr);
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

// The form's one-value helpers: a box's state in and out, a font found whatever its letter
// case or the blanks around the row, a size selected as a row or shown as text.
TEST_F(CreerdicoDictionary, OneValueHelpersFollowTheirRules) {
    creerdico *w = open(true);
    QCheckBox *box = w->check("CheckMemeNom");
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(w->GetEtat(box));
    w->CheckEtat(true, box);
    EXPECT_TRUE(w->GetEtat(box));
    w->CheckEtat(false, box);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);

    QComboBox *fonts = w->popup("PopupPoliceRef");
    QLineEdit *caption = w->textField("LabelChampRef");
    fonts->clear();
    fonts->addItems({QStringLiteral("Serif"), QStringLiteral(" Arial "), QStringLiteral("arial")});
    fonts->setCurrentIndex(0);
    const struct {
        QString name;
        int row;  // the row selected afterwards
    } names[] = {{QStringLiteral("ARIAL"), 1},
                 {QStringLiteral(" Arial"), 1},
                 {QStringLiteral("Courier"), 1},
                 {QStringLiteral("serif"), 0}};
    for (const auto &n : names) {
        w->IdentifiePolice(fonts, n.name, caption);
        EXPECT_EQ(fonts->currentIndex(), n.row) << n.name.toStdString();
    }
    w->IdentifiePolice(fonts, QStringLiteral("arial"), caption);
    EXPECT_EQ(fonts->currentIndex(), 1);

    QComboBox *sizes = w->popup("ComboSizeRef");
    w->IdentifieTailleAvecCombo(sizes, 18, caption);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("18"));
    EXPECT_EQ(sizes->itemText(sizes->currentIndex()), QStringLiteral("18"));
    EXPECT_EQ(caption->font().pixelSize(), 18);
    w->IdentifieTailleAvecCombo(sizes, 15, caption);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("15"));
    EXPECT_EQ(caption->font().pixelSize(), 15);

    w->TagsCouleur(false);
    EXPECT_TRUE(w->popup("PopupTagOptionsBG")->isHidden());
    EXPECT_TRUE(w->bevel("PickColorTag9")->isHidden());
    w->TagsCouleur(true);
    EXPECT_FALSE(w->bevel("PickColorTag9")->isHidden());
}

}  // namespace
