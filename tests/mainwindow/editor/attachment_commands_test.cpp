// Attaching, replacing, removing, playing, showing and exporting an entry's picture, sound and
// PDF through the real window over a real dictionary file, with real files made here (a PNG
// picture, a WAV sound, a PDF page): the dialogs answered as a user would, every refusal
// keeping the previous attachment, and the save storing what the editor holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <map>

#include "app/verbaro.h"
#include "controls/quillet.h"
#include "controls/quilletvw.h"
#include "dictionary/attachments/attachment_files.h"
#include "i18n/language_switch.h"
#include "mainwindow/editor/logic/attachment_row.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"
#include "support/address_catcher.h"
#include "support/box_reader.h"
#include "support/control_overlaps.h"
#include "support/dictionary_fixture.h"
#include "support/modal_script.h"
#include "support/small_disk.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using testsupport::fileBytes;
using testsupport::Script;
using testsupport::wavSound;
using testsupport::writeFile;

namespace {

using testsupport::pdfDocument;

QString pendingPath(const char *name) { return platform::tempFilePath(QString::fromLatin1(name)); }

// A tiny WebP picture (1x1, lossy); this build's picture reader has no WebP plugin.
QByteArray webpPicture() {
    return QByteArray::fromBase64("UklGRiIAAABXRUJQVlA4IBYAAAAwAQCdASoBAAEADsD+JaQAA3AAAAAA");
}

// A folder where an entry's copy of its attachment goes (extension, entry ID): the copy cannot
// be written, as in a temporary folder that is full.
QString blockCopy(const char *extension, qint64 id) {
    const QString path = platform::tempFilePath(Verbaro::AssigneTempName(QLatin1String(extension), id));
    EXPECT_TRUE(QDir().mkpath(path));
    writeFile(QDir(path).filePath(QStringLiteral("inside")), "x");
    return path;
}

class AttachmentCommands : public ::testing::Test {
protected:
    AttachmentCommands() { i18n::SwitchLanguage(app, 1); }

    void SetUp() override {
        const QString path = testsupport::makeDictionary(
            dir.path(), QStringLiteral("t.dico"),
            {{QStringLiteral("banane"), QStringLiteral("fruit jaune"), QString(), QString(), 2, 1},
             {QStringLiteral("cerise"), QStringLiteral("fruit rouge"), QString(), QString(), 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        app.Session = QStringLiteral("s%1").arg(++run);
        app.Redacteur = true;
        app.Dico_Image = app.Dico_Son = app.Dico_PDF = true;
        w.resize(1000, 700);
        w.show();
        w.DicoRead();
        w.RefreshDico(1);
        QDir().mkpath(platform::specialFolder(platform::SpecialFolder::Pictures));
        Quilletvw::setResourcesFolder(testsupport::binaryDir());
        banane = app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'banane'")).toLongLong();
    }

    void show(qint64 id) {
        const int row = w.listModel()->rowOfId(id);
        ASSERT_GE(row, 0);
        w.ListeMots()->selectRow(row);
        w.AfficheDef();
        ASSERT_EQ(app.CurrentID, id);
    }
    void modify() {
        show(banane);
        w.MIEdit()->trigger();
        ASSERT_TRUE(editing());
    }
    bool editing() const { return w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->isVisible(); }
    void save() {
        w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
        ASSERT_FALSE(editing());
    }
    // Clicks a button whose handler opens dialogs and boxes, answering them with the steps. In
    // visual mode they come once the shown pane has given its content.
    QStringList click(QToolButton *button, std::deque<Script::Step> steps, QStringList *dialogs = nullptr) {
        Script script(std::move(steps));
        button->click();
        EXPECT_TRUE(waitUntil([&] { return script.done(); })) << qPrintable(button->objectName());
        if (dialogs) *dialogs = script.dialogs;
        return script.seen;
    }
    // A column of the stored row of the entry (banane unless told).
    QVariant stored(const char *column, qint64 id = 0) const {
        return app.DB->scalar(
            QStringLiteral("SELECT %1 FROM Verbaro WHERE ID = ?").arg(QLatin1String(column)),
            {id ? id : banane});
    }
    // Duplicates the entry shown as id and saves the copy; the copy's ID, 0 when none was made.
    qint64 duplicateSaved(qint64 id) {
        show(id);
        w.MIDuplicate()->trigger();
        if (!editing()) return 0;
        save();
        return app.CurrentID == id ? 0 : app.CurrentID;
    }
    static bool on(QToolButton *b) { return b->isVisible() && b->isEnabled(); }

    static inline int run = 0;
    testsupport::TempFolder dir;
    Verbaro app;
    frmmain w;
    qint64 banane = 0;
};

}  // namespace

TEST_F(AttachmentCommands, PictureIsAttachedSavedAndEveryRefusalKeepsThePreviousOne) {
    modify();
    writeFile(dir.file("photo.png"), testsupport::pictureBytes(200, 100, Qt::blue));
    QStringList dialogs;
    EXPECT_TRUE(click(w.OpenImage(), {Script::file(dir.file("photo.png"))}, &dialogs).isEmpty());
    // The first dialog opens in the user's pictures folder.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].section('|', 1, 1),
              QDir(platform::specialFolder(platform::SpecialFolder::Pictures)).absolutePath());

    const QByteArray pending = fileBytes(pendingPath("verbaro3temp.jpg"));
    EXPECT_TRUE(pending.startsWith("\xFF\xD8\xFF"));  // a JPEG, though a PNG was chosen
    EXPECT_EQ(QImage::fromData(pending).size(), QSize(200, 100));
    EXPECT_EQ(app.ImgFileNameProv, "photo.png");
    EXPECT_TRUE(w.ImgModifiee);
    EXPECT_TRUE(on(w.DeleteImage()));
    EXPECT_FALSE(w.SaveImage()->isVisible());
    const QSize fitted = w.ImgWellFit()->pixmap().size();
    EXPECT_TRUE(fitted.width() == w.ImgWellFit()->width() || fitted.height() == w.ImgWellFit()->height())
        << fitted.width() << "x" << fitted.height();

    // Refused: another type, a file that does not decode, a file over the limit.
    writeFile(dir.file("anim.gif"), testsupport::pictureBytes(10, 10, Qt::red));
    writeFile(dir.file("casse.png"), QByteArray("\x89PNG not a picture at all"));
    writeFile(dir.file("autre.PNG"), testsupport::pictureBytes(50, 50, Qt::red));
    writeFile(dir.file("abimee.png"), testsupport::pictureBytes(50, 50, Qt::red).left(60));
    const struct {
        const char *file;
        qint64 limit;
        QString message;
    } refusals[] = {
        {"anim.gif", 10, app.Msg_JpgPng},
        {"casse.png", 10, app.Msg_JpgPng},
        {"autre.PNG", 0, app.Msg_FichierTropVolumineux},
        // A PNG whose data is cut short: refused for that, with its path.
        {"abimee.png", 10, app.Msg_OperationImpossible + '\n' + dir.file("abimee.png") + app.Str_DeuxPoints}};
    for (const auto &r : refusals) {
        app.Dico_ImagePoids = r.limit;
        const QStringList boxes =
            click(w.OpenImage(), {Script::file(dir.file(r.file)), Script::ok()}, &dialogs);
        ASSERT_EQ(boxes.size(), 1) << r.file;
        EXPECT_TRUE(boxes[0].contains(r.message)) << qPrintable(boxes[0]);
        if (r.message != app.Msg_JpgPng) {
            EXPECT_FALSE(boxes[0].contains(app.Msg_JpgPng)) << qPrintable(boxes[0]);
        }
        // The next dialog opens where the picture was attached from.
        EXPECT_TRUE(dialogs[0].contains('|' + QDir(dir.path()).absolutePath() + '|'))
            << qPrintable(dialogs[0]);
        EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.jpg")), pending) << r.file;
        EXPECT_EQ(app.ImgFileNameProv, "photo.png") << r.file;
        EXPECT_EQ(w.ImgWellFit()->pixmap().size(), fitted) << r.file;
        EXPECT_TRUE(on(w.DeleteImage())) << r.file;
    }
    app.Dico_ImagePoids = 10;

    save();
    const QImage kept = QImage::fromData(stored("img").toByteArray());
    EXPECT_EQ(kept.size(), QSize(200, 100));
    EXPECT_EQ(stored("imgname").toString(), "photo.png");
    EXPECT_FALSE(QFile::exists(pendingPath("verbaro3temp.jpg")));

    // Removed in the editor and saved: the stored picture goes.
    modify();
    EXPECT_TRUE(on(w.DeleteImage()));
    w.DeleteImage()->click();
    EXPECT_FALSE(w.DeleteImage()->isVisible());
    EXPECT_TRUE(w.ImgWellFit()->pixmap().isNull());
    save();
    EXPECT_TRUE(stored("img").toByteArray().isEmpty());
}

TEST_F(AttachmentCommands, SoundIsReplacedPlayedRemovedAndRefusalsKeepThePreviousOne) {
    modify();
    const QByteArray cri = wavSound(4000), voix = QByteArray("ID3") + wavSound(3000);
    writeFile(dir.file("cri.wav"), cri);
    writeFile(dir.file("voix.MP3"), voix);
    writeFile(dir.file("gros.mp3"), wavSound(100));
    QFile::link(QStringLiteral("/proc/self/mem"), dir.file("illisible.wav"));

    click(w.OpenSon(), {Script::file(dir.file("cri.wav"))});
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.wav")), cri);
    EXPECT_EQ(app.SoundFileNameProv, "cri.wav");
    EXPECT_TRUE(on(w.JoueSon()) && on(w.DeleteSon()));
    EXPECT_FALSE(w.SaveSon()->isVisible());
    EXPECT_TRUE(w.SonModifie);

    // Too large, then unreadable: the sound attached before stays, nothing else is written.
    app.Dico_SonPoids = 0;
    QStringList boxes = click(w.OpenSon(), {Script::file(dir.file("gros.mp3")), Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(app.StrTip_OpenSon + '|' + app.Msg_FichierTropVolumineux));
    app.Dico_SonPoids = 10;
    boxes = click(w.OpenSon(), {Script::file(dir.file("illisible.wav")), Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(app.Msg_ErreurCopie + '|')) << qPrintable(boxes[0]);
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.wav")), cri);
    EXPECT_FALSE(QFile::exists(pendingPath("verbaro3temp.mp3")));
    EXPECT_EQ(app.SoundFileNameProv, "cri.wav");
    EXPECT_TRUE(on(w.JoueSon()) && on(w.DeleteSon()));

    // Replaced by an MP3: its own pending name, the WAV gone.
    click(w.OpenSon(), {Script::file(dir.file("voix.MP3"))});
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.mp3")), voix);
    EXPECT_FALSE(QFile::exists(pendingPath("verbaro3temp.wav")));
    EXPECT_EQ(app.SoundFileNameProv, "voix.MP3");

    // Played in the editor: the outside player gets the pending file; nothing is removed.
    const QString player = dir.file("lecteur"), out = dir.file("args.txt");
    writeFile(player, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(out).toUtf8());
    QFile(player).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app.PlayerAudio = player + QStringLiteral(" --quiet");
    w.JoueSon()->click();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(out).size() > 0; }));
    EXPECT_EQ(QString::fromUtf8(fileBytes(out)), "--quiet\n" + pendingPath("verbaro3temp.mp3") + "\n");
    EXPECT_TRUE(on(w.JoueSon()));
    EXPECT_EQ(app.SoundFileNameProv, "voix.MP3");

    save();
    EXPECT_EQ(stored("son").toByteArray(), voix);
    EXPECT_EQ(stored("sonname").toString(), "voix.MP3");

    // Removed in the editor: the pending files go at once, the stored sound at the save.
    modify();
    EXPECT_TRUE(QFile::exists(pendingPath("verbaro3temp.mp3")));
    w.DeleteSon()->click();
    EXPECT_FALSE(QFile::exists(pendingPath("verbaro3temp.mp3")));
    EXPECT_TRUE(app.SoundFileNameProv.isEmpty());
    for (QToolButton *b : {w.JoueSon(), w.ArretSon(), w.DeleteSon(), w.SaveSon()})
        EXPECT_FALSE(b->isVisible()) << qPrintable(b->objectName());
    save();
    EXPECT_TRUE(stored("son").toByteArray().isEmpty());
    EXPECT_TRUE(stored("sonname").toString().isEmpty());
}

TEST_F(AttachmentCommands, PdfReplacesTheStoredOneAndIsRemovedFromTheEntry) {
    const QByteArray old = pdfDocument("ancien"), fresh = pdfDocument("nouveau document");
    ASSERT_TRUE(fresh.startsWith("%PDF-"));
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET pdf = ?, pdfname = 'ancien.pdf' WHERE ID = ?"),
                    {old, banane});
    modify();
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.pdf")), old);  // the stored PDF, taken into the editor
    EXPECT_TRUE(on(w.AffichePDF()) && on(w.DeletePDF()) && on(w.SavePDF()));

    writeFile(dir.file("neuf.pdf"), fresh);
    writeFile(dir.file("lourd.pdf"), fresh);
    app.Dico_PDFPoids = 0;
    QStringList boxes = click(w.OpenPDF(), {Script::file(dir.file("lourd.pdf")), Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.pdf")), old);
    EXPECT_EQ(app.pdfFileNameProv, "ancien.pdf");
    EXPECT_FALSE(w.PDFModifie);
    app.Dico_PDFPoids = 10;

    // A replacement over the pending file of the stored PDF.
    click(w.OpenPDF(), {Script::file(dir.file("neuf.pdf"))});
    EXPECT_EQ(fileBytes(pendingPath("verbaro3temp.pdf")), fresh);
    EXPECT_EQ(app.pdfFileNameProv, "neuf.pdf");
    EXPECT_TRUE(w.PDFModifie);
    EXPECT_TRUE(on(w.AffichePDF()) && on(w.DeletePDF()));
    EXPECT_FALSE(w.SavePDF()->isVisible());
    save();
    EXPECT_EQ(stored("pdf").toByteArray(), fresh);
    EXPECT_EQ(stored("pdfname").toString(), "neuf.pdf");

    // The stored PDF removed in the editor, then cancelled: the stored one stays; then saved: gone.
    modify();
    w.DeletePDF()->click();
    EXPECT_FALSE(w.AffichePDF()->isVisible() || w.DeletePDF()->isVisible() || w.SavePDF()->isVisible());
    w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
    EXPECT_EQ(stored("pdf").toByteArray(), fresh);
    modify();
    w.DeletePDF()->click();
    save();
    EXPECT_TRUE(stored("pdf").toByteArray().isEmpty());
    EXPECT_TRUE(stored("pdfname").toString().isEmpty());
}

TEST_F(AttachmentCommands, ExportWritesTheAttachmentForThoseAllowedToTakeItOut) {
    const QByteArray sound = wavSound(5000), pdf = pdfDocument("mode d'emploi");
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'fruit.png', son = ?, "
                                   "sonname = 'Cri.wav', pdf = ?, pdfname = 'doc.pdf' WHERE ID = ?"),
                    {testsupport::pictureBytes(80, 60, Qt::yellow), sound, pdf, banane});
    show(banane);
    ASSERT_TRUE(on(w.SaveSon()) && on(w.SaveImage()) && on(w.SavePDF()));

    // A reader without the export right may not take them out.
    app.Redacteur = false;
    app.Dico_Exporter = false;
    QStringList boxes = click(w.SaveSon(), {Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], app.Str_Erreur + '|' + app.Msg_FonctionInterdite);
    app.Dico_Exporter = true;

    QStringList dialogs;
    EXPECT_TRUE(click(w.SaveSon(), {Script::file(dir.file("copie.wav"))}, &dialogs).isEmpty());
    EXPECT_EQ(fileBytes(dir.file("copie.wav")), sound);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].endsWith("/Cri.wav")) << qPrintable(dialogs[0]);
    EXPECT_TRUE(click(w.SavePDF(), {Script::file(dir.file("copie.pdf"))}).isEmpty());
    EXPECT_EQ(fileBytes(dir.file("copie.pdf")), pdf);

    // The picture's file is a JPEG: offered as such, or converted when a PNG name is chosen.
    const QString jpg = platform::tempFilePath(Verbaro::AssigneTempName("jpg", banane));
    EXPECT_TRUE(click(w.SaveImage(), {Script::file(dir.file("copie.jpg"))}, &dialogs).isEmpty());
    EXPECT_TRUE(dialogs[0].endsWith("/fruit.jpg")) << qPrintable(dialogs[0]);
    EXPECT_EQ(fileBytes(dir.file("copie.jpg")), fileBytes(jpg));
    EXPECT_TRUE(click(w.SaveImage(), {Script::file(dir.file("copie.png"))}).isEmpty());
    EXPECT_TRUE(fileBytes(dir.file("copie.png")).startsWith("\x89PNG"));
    EXPECT_EQ(QImage(dir.file("copie.png")).size(), QSize(80, 60));

    // Onto itself: refused, the file untouched. A source gone: the copy failure names both.
    const QString pdfCopy = platform::tempFilePath(Verbaro::AssigneTempName("pdf", banane));
    boxes = click(w.SavePDF(), {Script::file(pdfCopy), Script::replaceYes(), Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], app.Str_Erreur + '|' + app.Msg_MemeNom);
    EXPECT_EQ(fileBytes(pdfCopy), pdf);
    QFile::remove(pdfCopy);
    boxes = click(w.SavePDF(), {Script::file(dir.file("encore.pdf")), Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Source: " + pdfCopy)) << qPrintable(boxes[0]);
    EXPECT_TRUE(boxes[0].contains(app.Msg_FichierNonEnregistre + ' ' + dir.file("encore.pdf")))
        << qPrintable(boxes[0]);
    EXPECT_FALSE(QFile::exists(dir.file("encore.pdf")));

    // The PDF shown from a copy that is gone: the box names it; nothing is changed.
    boxes = click(w.AffichePDF(), {Script::ok()});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], app.Str_Erreur + '|' + app.Msg_OperationImpossible + '\n' + pdfCopy + " :  " +
                            app.Msg_FichierIntrouvable);
    EXPECT_EQ(app.pdfFileName, "doc.pdf");
}

// On a full disk an export over a file of that name leaves the file as it was, and the box says
// that the disk is full and which file was not saved, with the system's reason.
TEST_F(AttachmentCommands, AnExportOnAFullDiskKeepsTheFileItWouldReplaceAndSaysWhy) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'fruit.jpg', son = ?, "
                                   "sonname = 'Cri.wav', pdf = ?, pdfname = 'doc.pdf' WHERE ID = ?"),
                    {testsupport::pictureBytes(80, 60, Qt::yellow, "JPG"), wavSound(5000),
                     pdfDocument("mode d'emploi"), banane});
    show(banane);
    const struct {
        const char *file;
        QToolButton *button;
    } kinds[] = {{"copie.pdf", w.SavePDF()},
                 {"copie.wav", w.SaveSon()},
                 {"copie.jpg", w.SaveImage()},
                 {"copie.png", w.SaveImage()}};
    std::map<QString, QByteArray> before;
    for (const auto &k : kinds) {
        before[k.file] = testsupport::patternedBytes(900);
        writeFile(disk.file(k.file), before[k.file]);
    }
    disk.fill();
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.file);
        const QStringList boxes =
            click(k.button, {Script::file(disk.file(k.file)), Script::replaceYes(), Script::ok()});
        ASSERT_EQ(boxes.size(), 1);
        // That the file was not saved, which file, that the disk is full, and the system's words.
        EXPECT_TRUE(boxes[0].startsWith(app.Str_Erreur + '|' + app.Msg_FichierNonEnregistre + ' ' +
                                        disk.file(k.file) + "\n\n" + app.Msg_DisquePlein + '\n' + noSpace +
                                        '\n'))
            << qPrintable(boxes[0]);
        EXPECT_FALSE(boxes[0].contains(app.Msg_ErreurCopie)) << qPrintable(boxes[0]);
        EXPECT_TRUE(fileBytes(disk.file(k.file)) == before[k.file]);
    }
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".filler", "copie.jpg", "copie.pdf", "copie.png", "copie.wav"}));
}

TEST_F(AttachmentCommands, ResizeToFitKeepsTheShapeAndNeverMakesAnEmptyPicture) {
    const struct {
        QSize picture, box, fitted;
    } cases[] = {
        {{1000, 500}, {300, 300}, {300, 150}}, {{100, 50}, {300, 300}, {300, 150}},
        {{97, 50}, {100, 100}, {99, 51}},      {{500, 1000}, {200, 150}, {75, 150}},
        {{4000, 3}, {200, 150}, {200, 1}},     {{1, 1}, {1, 1}, {1, 1}},
    };
    for (const auto &c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QImage fitted = w.ResizeToFit(picture, c.box.width(), c.box.height());
        EXPECT_EQ(fitted.size(), c.fitted) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(fitted.depth(), 32);
        EXPECT_EQ(picture.size(), c.picture);
    }
    EXPECT_TRUE(w.ResizeToFit(QImage(), 100, 100).isNull());
    EXPECT_TRUE(w.ResizeToFit(QImage(10, 10, QImage::Format_RGB32), 0, 100).isNull());

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = w.EncodePNG(picture);
    ASSERT_TRUE(png.startsWith("data:image/png;base64,"));
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(png.mid(22).toLatin1()), "PNG").size(), QSize(3, 2));
    EXPECT_TRUE(w.EncodePNG(QImage()).isEmpty());
}

TEST_F(AttachmentCommands, TheRowAndTheEditorCoverNothingInNarrowAndWideWindows) {
    app.ShowABC = true;
    // The tag colour frame stands in the row of the editor's save and cancel buttons.
    app.Dico_TagsEnCouleur = true;
    app.Dico_TagOptionsBG = 0;
    app.DB->execute(
        QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'f.png', son = ?, sonname = 'c.wav', "
                       "pdf = ?, pdfname = 'd.pdf' WHERE ID = ?"),
        {testsupport::pictureBytes(40, 30, Qt::gray), wavSound(100), pdfDocument("d"), banane});
    const char *const attachmentNames[] = {"JoueSon",    "ArretSon",    "DeleteSon", "OpenSon",
                                           "SaveSon",    "DeleteImage", "OpenImage", "SaveImage",
                                           "AffichePDF", "DeletePDF",   "OpenPDF",   "SavePDF"};
    QSet<QWidget *> attachments;
    for (const char *name : attachmentNames) attachments << w.controlNamed(QLatin1String(name));
    // Every shown attachment button against every other shown control of the window.
    auto overlaps = [&] {
        QStringList found;
        for (QWidget *b : attachments) {
            if (!b->isVisible()) continue;
            for (QWidget *c : w.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (c->isVisible() && !attachments.contains(c) && c->geometry().intersects(b->geometry()))
                    found << b->objectName() + " / " + c->objectName();
        }
        return found;
    };
    for (int width : {800, 1000, 1280}) {
        w.resize(width, 650);
        w.DicoRead();
        show(banane);
        int shownButtons = 0;
        for (QWidget *b : attachments) shownButtons += b->isVisible();
        EXPECT_EQ(shownButtons, 5) << width;
        EXPECT_TRUE(overlaps().isEmpty()) << width << ": " << qPrintable(overlaps().join(", "));
        EXPECT_EQ(w.SaveSon()->width(), 40);
        EXPECT_EQ(w.SavePDF()->width(), 56);
        // Beside the bar when it fits there, else in a strip above the viewer.
        EXPECT_EQ(w.JoueSon()->y(), width >= 1000 ? 0 : w.BarreABC()->height() + 1) << width;

        modify();
        // All twelve are shown in editor mode for an entry with the three attachments.
        for (QWidget *b : attachments)
            if (b != w.ArretSon()) {
                EXPECT_TRUE(b->isVisible()) << qPrintable(b->objectName());
            }
        // Save-and-next stands beside save, the colour frame beside the tag field.
        ASSERT_TRUE(w.controlNamed(QStringLiteral("BoutonSaveAndNext"))->isVisible()) << width;
        ASSERT_TRUE(w.controlNamed(QStringLiteral("GroupBoxTags"))->isVisible()) << width;
        const QStringList editorOverlaps = testsupport::overlappingControls(w);
        EXPECT_TRUE(editorOverlaps.isEmpty()) << width << ": " << qPrintable(editorOverlaps.join(", "));
        EXPECT_EQ(w.JoueSon()->y(), 0);
        EXPECT_EQ(w.OpenImage()->width(), width >= 1000 ? 56 : 48) << width;
        w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
    }
}

TEST_F(AttachmentCommands, ThePictureIsSizedForTheViewerTheRowOfButtonsLeaves) {
    // Without the alphabet bar the row takes a strip above the viewer, here after an entry
    // without attachments had the whole column.
    app.ShowABC = false;
    w.resize(1000, 700);
    w.DicoRead();
    const qint64 cerise =
        app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'cerise'")).toLongLong();
    show(cerise);
    const int wholeHeight = w.HTMLDef()->height();
    // A tall picture that fits the whole column but not the viewer below the strip.
    const int pictureHeight = wholeHeight - 10;
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'haut.png' WHERE ID = ?"),
                    {testsupport::pictureBytes(pictureHeight / 3, pictureHeight, Qt::darkGreen), banane});
    show(banane);
    ASSERT_TRUE(w.SaveImage()->isVisible());
    const int viewerHeight = w.HTMLDef()->height();
    ASSERT_EQ(viewerHeight, wholeHeight - mainwindow::attachmentrow::kStripHeight);
    ASSERT_LT(viewerHeight, pictureHeight);
    // Taller than the viewer, beside a definition: a third of the viewer's height.
    const QString size = QStringLiteral("height=\"%1px\"").arg(viewerHeight / 3);
    EXPECT_TRUE(w.contenu.contains("<img " + size)) << qPrintable(size);

    // Back to an entry without attachments, the viewer has the whole column again.
    show(cerise);
    EXPECT_EQ(w.HTMLDef()->height(), wholeHeight);
}

TEST_F(AttachmentCommands, InVisualModeThePictureGoesBesideTheDefinitionPaneAndLeavesIt) {
    modify();
    writeFile(dir.file("photo.jpg"), QByteArray());
    QImage(120, 90, QImage::Format_RGB32).save(dir.file("photo.jpg"), "JPG");
    // The notes are edited in visual mode: attaching makes the definition the edited field.
    app.MemoFocus = mainwindow::FieldNotes;
    w.ModeVisuel();
    ASSERT_FALSE(w.PushButtonVisuel()->isEnabled());
    ASSERT_TRUE(w.MemoNotesHTML()->isVisible());
    click(w.OpenImage(), {Script::file(dir.file("photo.jpg"))});
    EXPECT_EQ(app.MemoFocus, mainwindow::FieldDef);
    EXPECT_FALSE(w.PushButtonVisuel()->isEnabled());  // back in visual mode
    EXPECT_TRUE(w.MemoDefHTML()->isVisible());
    EXPECT_FALSE(w.MemoNotesHTML()->isVisible());
    EXPECT_TRUE(w.ImgWellFit()->isVisible());
    EXPECT_EQ(w.MemoDefHTML()->width(), w.contentWidth() - w.ImgWellFit()->width());
    EXPECT_EQ(w.MemoDef()->toPlainText().count(w.cssHTMLdef), 1);

    // Removed in visual mode: the pane takes the whole width again, with one header.
    w.DeleteImage()->click();
    EXPECT_FALSE(w.PushButtonVisuel()->isEnabled());
    EXPECT_FALSE(w.ImgWellFit()->isVisible());
    EXPECT_EQ(w.MemoDefHTML()->width(), w.contentWidth());
    EXPECT_EQ(w.MemoDef()->toPlainText().count(w.cssHTMLdef), 1);
}

// Attachments the program cannot show, play or copy: each is kept byte for byte, with its name,
// by a save that changes nothing and by a save after a text change; the editor says it cannot
// show the picture, and only the user's own remove command takes one off.
TEST_F(AttachmentCommands, WhatTheProgramCannotShowOrCopyIsKeptByteForByteBySaves) {
    const QByteArray png = testsupport::pictureBytes(120, 80, Qt::magenta);
    const QByteArray photo = testsupport::pictureBytes(8000, 6000, Qt::darkCyan, "JPG");
    const QByteArray page = "<html><body><script>document.title = 'x';</script></body></html>";
    const struct {
        const char *what;
        const char *column, *nameColumn, *name;
        QByteArray bytes;
        const char *blocked;  // the extension of the entry's copy that cannot be written
        bool shown;           // the picture shows (in the page and the editor's preview)
    } cases[] = {
        {"a WebP picture", "img", "imgname", "photo.webp", webpPicture(), nullptr, false},
        {"a photo above the reader's limit", "img", "imgname", "grand.jpg", photo, nullptr, true},
        {"a picture cut short", "img", "imgname", "coupe.png", png.left(png.size() / 2), nullptr, false},
        {"a sound whose copy cannot be written", "son", "sonname", "cri.wav", wavSound(3000), "wav", false},
        {"a PDF that is not one", "pdf", "pdfname", "doc.pdf", page, nullptr, false},
        {"a PDF whose copy cannot be written", "pdf", "pdfname", "doc.pdf", pdfDocument("d"), "pdf", false},
    };
    testsupport::BoxReader boxes;  // the boxes that say what could not be shown
    for (const auto &c : cases) {
        for (const bool textChanged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (textChanged ? ", text changed" : ", unchanged"));
            dico::removeEntryTempFiles(banane);
            app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = NULL, imgname = '', son = NULL, "
                                           "sonname = '', pdf = NULL, pdfname = '' WHERE ID = ?"),
                            {banane});
            app.DB->execute(QStringLiteral("UPDATE Verbaro SET %1 = ?, %2 = ? WHERE ID = ?")
                                .arg(QLatin1String(c.column), QLatin1String(c.nameColumn)),
                            {c.bytes, QString::fromLatin1(c.name), banane});
            const QString blocked = c.blocked ? blockCopy(c.blocked, banane) : QString();
            modify();
            if (QLatin1String(c.column) == QLatin1String("img")) {
                EXPECT_TRUE(on(w.DeleteImage()));
                if (c.shown) {
                    // Read at a size the screen can show, not refused.
                    const QSize read = w.ImgWell()->pixmap().size();
                    EXPECT_FALSE(read.isEmpty());
                    EXPECT_LE(read.width(), w.screen()->size().width() * w.screen()->devicePixelRatio());
                    EXPECT_EQ(read.width() * 3, read.height() * 4);
                    EXPECT_FALSE(w.ImgWellFit()->pixmap().isNull());
                } else {
                    EXPECT_TRUE(w.ImgWellFit()->pixmap().isNull());
                    EXPECT_EQ(w.ImgWellFit()->text(), app.HTML_ImageNonChargee);
                }
            }
            if (textChanged) w.MemoDef()->setPlainText(QStringLiteral("fruit jaune et sucré"));
            save();
            EXPECT_EQ(stored(c.column).toByteArray(), c.bytes);
            EXPECT_EQ(stored(c.nameColumn).toString(), QLatin1String(c.name));
            EXPECT_EQ(stored("def").toString(),
                      textChanged ? QStringLiteral("fruit jaune et sucré") : QStringLiteral("fruit jaune"));
            app.DB->execute(QStringLiteral("UPDATE Verbaro SET def = 'fruit jaune' WHERE ID = ?"), {banane});
            if (!blocked.isEmpty()) {
                EXPECT_TRUE(QDir(blocked).removeRecursively());
            }
        }
    }
    // The user's own remove command takes off what could not be shown or copied.
    for (const auto &c : {cases[0], cases[3]}) {
        SCOPED_TRACE(c.what);
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET %1 = ?, %2 = ? WHERE ID = ?")
                            .arg(QLatin1String(c.column), QLatin1String(c.nameColumn)),
                        {c.bytes, QString::fromLatin1(c.name), banane});
        const QString blocked = c.blocked ? blockCopy(c.blocked, banane) : QString();
        modify();
        QToolButton *remove =
            QLatin1String(c.column) == QLatin1String("img") ? w.DeleteImage() : w.DeleteSon();
        ASSERT_TRUE(on(remove));
        remove->click();
        save();
        EXPECT_TRUE(stored(c.column).isNull());
        EXPECT_TRUE(stored(c.nameColumn).toString().isEmpty());
        if (!blocked.isEmpty()) QDir(blocked).removeRecursively();
    }
    // A duplicate carries them as they are stored.
    const QByteArray sound = wavSound(3000);
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'photo.webp', son = ?, "
                                   "sonname = 'cri.wav' WHERE ID = ?"),
                    {webpPicture(), sound, banane});
    const QString blocked = blockCopy("wav", banane);
    const qint64 copy = duplicateSaved(banane);
    ASSERT_NE(copy, 0);
    const auto cell = [&](const char *column) { return stored(column, copy); };
    EXPECT_EQ(cell("img").toByteArray(), webpPicture());
    EXPECT_EQ(cell("imgname").toString(), "photo.webp");
    EXPECT_EQ(cell("son").toByteArray(), sound);
    EXPECT_EQ(cell("sonname").toString(), "cri.wav");
    QDir(blocked).removeRecursively();
}

// A picture far larger than the screen is shown from a copy decoded for the screen (the page's
// file of a PNG is that copy: the picture is not decoded whole to show it), and saved whole by
// Save picture, while reading and while editing: a stored JPEG byte for byte, any other picture
// at its own size.
TEST_F(AttachmentCommands, SavePictureWritesThePictureWholeHoweverLarge) {
    const QByteArray photo = testsupport::pictureBytes(8000, 6000, Qt::darkCyan, "JPG");
    const QByteArray drawing = testsupport::pictureBytes(8000, 6000, Qt::darkYellow, "PNG");
    const struct {
        const char *what;
        QByteArray bytes;
        bool jpeg;
    } cases[] = {{"a JPEG photo", photo, true}, {"a PNG drawing", drawing, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dico::removeEntryTempFiles(banane);
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'grand.jpg' WHERE ID = ?"),
                        {c.bytes, banane});
        show(banane);
        ASSERT_TRUE(on(w.SaveImage()));
        // The picture shown is the one decoded for the screen, and so is the page's file of a
        // PNG; a JPEG's is its stored bytes.
        const QSize shown = w.ImgWell()->pixmap().size();
        EXPECT_LE(shown.width(), w.screen()->size().width() * w.screen()->devicePixelRatio());
        const QString pageFile =
            platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("jpg"), banane));
        if (c.jpeg) {
            EXPECT_TRUE(fileBytes(pageFile) == c.bytes);
        } else {
            EXPECT_EQ(QImageReader(pageFile).size(), shown);
        }
        const QString saved = dir.file("grand.jpg");
        QFile::remove(saved);
        EXPECT_TRUE(click(w.SaveImage(), {Script::file(saved)}).isEmpty());
        EXPECT_EQ(QImageReader(saved).size(), QSize(8000, 6000));
        if (c.jpeg) {
            EXPECT_TRUE(fileBytes(saved) == c.bytes);
            // Converted to PNG, whole.
            const QString png = dir.file("grand.png");
            QFile::remove(png);
            EXPECT_TRUE(click(w.SaveImage(), {Script::file(png)}).isEmpty());
            EXPECT_EQ(QImageReader(png).size(), QSize(8000, 6000));
        }
        // In the editor, from the picture it holds, the entry shown anew first (its page's file
        // made for the screen again).
        dico::removeEntryTempFiles(banane);
        modify();
        const QString edited = dir.file("edition.jpg");
        QFile::remove(edited);
        ASSERT_TRUE(on(w.SaveImage()));
        EXPECT_TRUE(click(w.SaveImage(), {Script::file(edited)}).isEmpty());
        EXPECT_EQ(QImageReader(edited).size(), QSize(8000, 6000));
        if (c.jpeg) {
            EXPECT_TRUE(fileBytes(edited) == c.bytes);
        }
        w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
        ASSERT_FALSE(editing());
    }
}

// An ordinary photo of a phone (8000 x 6000 pixels, past the picture reader's usual limit)
// attaches whole, as any picture the program can show.
TEST_F(AttachmentCommands, ALargePhotoAttachesWhole) {
    modify();
    writeFile(dir.file("photo48.jpg"), testsupport::pictureBytes(8000, 6000, Qt::darkCyan, "JPG"));
    EXPECT_TRUE(click(w.OpenImage(), {Script::file(dir.file("photo48.jpg"))}).isEmpty());
    EXPECT_TRUE(w.ImgModifiee);
    EXPECT_EQ(app.ImgFileNameProv, "photo48.jpg");
    EXPECT_EQ(w.ImgWell()->pixmap().size(), QSize(8000, 6000));
    EXPECT_FALSE(w.ImgWellFit()->pixmap().isNull());
    EXPECT_EQ(QImageReader(pendingPath("verbaro3temp.jpg")).size(), QSize(8000, 6000));
    w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
    ASSERT_FALSE(editing());
}

// A duplicate carries the name of an attachment of no bytes, as it is stored.
TEST_F(AttachmentCommands, ADuplicateKeepsTheNameOfAnAttachmentOfNoBytes) {
    const struct {
        const char *column, *nameColumn, *name;
    } kinds[] = {
        {"son", "sonname", "silence.wav"}, {"pdf", "pdfname", "vide.pdf"}, {"img", "imgname", "vide.jpg"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.column);
        app.DB->execute(
            QStringLiteral("UPDATE Verbaro SET img = NULL, imgname = '', son = NULL, sonname = '', "
                           "pdf = NULL, pdfname = '' WHERE ID = ?"),
            {banane});
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET %1 = X'', %2 = ? WHERE ID = ?")
                            .arg(QLatin1String(k.column), QLatin1String(k.nameColumn)),
                        {QString::fromLatin1(k.name), banane});
        const qint64 copy = duplicateSaved(banane);
        ASSERT_NE(copy, 0);
        const auto cell = [&](const char *column) { return stored(column, copy); };
        EXPECT_EQ(cell(k.nameColumn).toString(), QLatin1String(k.name));
        EXPECT_FALSE(cell(k.column).isNull());
        EXPECT_TRUE(cell(k.column).toByteArray().isEmpty());
        app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE ID = ?"), {copy});
    }
}

// A picture or sound that cannot be shown or played is told once while the dictionary is open,
// however often its entry is shown (the logo on the first row, a sound played on its own), and
// told again when the dictionary is opened again.
TEST_F(AttachmentCommands, WhatCannotBeShownIsToldOncePerOpening) {
    const QString path = dir.file(QStringLiteral("t.dico"));
    const qint64 cerise =
        app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'cerise'")).toLongLong();
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = 'logo.webp' WHERE ID = ?"),
                    {webpPicture(), dico::kPropertiesRowId});
    // A sound whose copy cannot be written, and one that plays on its own but is no sound.
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET son = ?, sonname = 'cri.wav' WHERE ID = ?"),
                    {wavSound(2000), banane});
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET son = ?, sonname = 'bruit.wav' WHERE ID = ?"),
                    {QByteArray("RIFF, but no sound at all"), cerise});
    testsupport::BoxReader boxes;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        w.OpenThisOne(path, QString(), false);  // shows the first row: the logo
        ASSERT_EQ(app.DB->path(), path);
        app.Redacteur = true;
        app.Dico_JouerSonAuto = true;
        const QString blocked = blockCopy("wav", banane);
        for (int round = 0; round < 3; ++round) {
            show(cerise);
            // Its playback has ended (or never started): the play button is back.
            ASSERT_TRUE(waitUntil([&] { return w.JoueSon()->isVisible(); }));
            show(banane);
            show(dico::kPropertiesRowId);
        }
        EXPECT_EQ(boxes.count, 3 * opening) << qPrintable(boxes.texts.join('\n'));
        QDir(blocked).removeRecursively();
    }
    EXPECT_EQ(boxes.texts.filter("Image could not be loaded").size(), 2)
        << qPrintable(boxes.texts.join('\n'));
}

// A save dialog offers the stored name's bare file name, in the usual folder, whatever folder
// part the dictionary's author gave the name (the dialog gives it the extension of its type).
TEST_F(AttachmentCommands, TheExportDialogsOfferTheBareNameInTheUsualFolder) {
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET son = ?, sonname = '../.xprofile', pdf = ?, "
                                   "pdfname = '../../evil.html' WHERE ID = ?"),
                    {wavSound(1000), pdfDocument("d"), banane});
    for (const auto folder : {platform::SpecialFolder::Music, platform::SpecialFolder::Documents})
        QDir().mkpath(platform::specialFolder(folder));
    show(banane);
    ASSERT_TRUE(on(w.SaveSon()) && on(w.SavePDF()));
    QStringList dialogs;
    click(w.SaveSon(), {Script::cancel()}, &dialogs);
    ASSERT_EQ(dialogs.size(), 1);
    const QDir music(platform::specialFolder(platform::SpecialFolder::Music));
    EXPECT_EQ(dialogs[0].section('|', 1).toStdString(),
              (music.absolutePath() + '|' + music.absoluteFilePath(".wav")).toStdString());
    click(w.SavePDF(), {Script::cancel()}, &dialogs);
    ASSERT_EQ(dialogs.size(), 1);
    const QDir documents(platform::specialFolder(platform::SpecialFolder::Documents));
    EXPECT_EQ(dialogs[0].section('|', 1).toStdString(),
              (documents.absolutePath() + '|' + documents.absoluteFilePath("evil.pdf")).toStdString());
}

// Show PDF hands the desktop's opener a file only when it begins as a PDF does.
TEST_F(AttachmentCommands, OnlyAPdfGoesToTheDesktopOpener) {
    const QByteArray pdf = pdfDocument("mode d'emploi");
    const QByteArray page = "<html><body><script>fetch('http://127.0.0.1:9/')</script></body></html>";
    testsupport::AddressCatcher opener;
    for (const QByteArray &bytes : {page, pdf}) {
        dico::removeEntryTempFiles(banane);
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET pdf = ?, pdfname = 'doc.pdf' WHERE ID = ?"),
                        {bytes, banane});
        show(banane);
        ASSERT_TRUE(on(w.AffichePDF()));
        const QString copy = platform::tempFilePath(Verbaro::AssigneTempName("pdf", banane));
        const QStringList boxes =
            click(w.AffichePDF(),
                  bytes == pdf ? std::deque<Script::Step>{} : std::deque<Script::Step>{Script::ok()});
        if (bytes == pdf) {
            EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
            EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(copy)});
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0], app.Str_Erreur + '|' + app.Msg_OperationImpossible + '\n' + copy + " :  " +
                                    app.Msg_FichierIncompatible);
            EXPECT_TRUE(opener.opened.isEmpty());
            EXPECT_EQ(app.pdfFileName, "doc.pdf");
        }
        EXPECT_EQ(stored("pdf").toByteArray(), bytes);
    }
}
