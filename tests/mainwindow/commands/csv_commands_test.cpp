// The CSV export and import commands of the main window, driven as a user drives them: the
// menu commands on a real dictionary, the real question boxes, file dialogs and summaries,
// Esc and the close of the window while an import runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>

#include "mainwindow/list_window_fixture.h"
#include "platform/special_folders.h"
#include "support/modal_script.h"
#include "support/small_disk.h"

using namespace testsupport;

namespace {

QString documents() { return platform::specialFolder(platform::SpecialFolder::Documents); }

class CsvCommands : public ListWindowTest {
protected:
    CsvCommands() {
        QFile::remove(QDir(documents()).filePath("verbaro_import.log"));
        QFile::remove(QDir(documents()).filePath("verbaro_export.log"));
    }
    qint64 count() { return app.DB->scalar("SELECT COUNT(*) FROM Verbaro WHERE ID <> 1").toLongLong(); }
};

}  // namespace

TEST_F(CsvCommands, ExportThenImportIntoANewDictionaryWithNeverReplace) {
    open({{"chat", "<p>félin</p>", "r", "n", 3, 1},
          {"chien", "<p>canidé</p>", "", "", 4, 1},
          {"virgule", "a\",\"b", "", "", 0, 1}});
    app.Redacteur = true;
    const QString csv = dir.file("export.csv");
    {
        Script script({Script::button(1), Script::file(csv), Script::ok()});
        w._Exportercedico_Action();
        ASSERT_TRUE(script.done());
        ASSERT_EQ(script.seen.size(), 2);
        EXPECT_TRUE(script.seen[0].contains("     3 entrées")) << script.seen[0].toStdString();
        // The question box shows its title without the accelerator mark.
        ASSERT_TRUE(app.Str_ExporterDico.contains('&'));
        EXPECT_TRUE(script.seen[0].startsWith(Verbaro::EnleveEsperluette(app.Str_ExporterDico) +
                                              app.Str_Interrogation + '|'))
            << script.seen[0].toStdString();
        // The export names the entry it cannot write faithfully, in its box and its report.
        EXPECT_TRUE(script.seen[1].contains("1 d'entre elles")) << script.seen[1].toStdString();
    }
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"chat\",\"<p>f\xC3\xA9lin</p>\",\"r\",\"n\",\"3\"\r\n"
                                         "\"chien\",\"<p>canid\xC3\xA9</p>\",\"\",\"\",\"4\"\r\n"
                                         "\"virgule\",\"a\",\"b\",\"\",\"\",\"0\"\r\n"));
    QFile exportReport(QDir(documents()).filePath("verbaro_export.log"));
    ASSERT_TRUE(exportReport.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exportReport.readAll().endsWith("Mot\u00A0: virgule"));

    // A new dictionary that already holds "chat".
    app.DB.reset();
    const QString second = makeDictionary(dir.path(), "neuf.dico", {{"chat", "<p>mien</p>", "", "", 9, 1}});
    ASSERT_TRUE(openDictionary(app, second));
    app.Redacteur = true;
    w.RefreshDico(1);
    {
        Script script(
            {Script::file(csv), Script::button(1), Script::button(3), Script::button(1), Script::ok()});
        w._MnuImportCSV_Action();
        ASSERT_TRUE(script.done());
        ASSERT_EQ(script.seen.size(), 4);
        EXPECT_TRUE(script.seen[0].contains("3 définitions.")) << script.seen[0].toStdString();
        EXPECT_FALSE(script.seen[0].contains('&')) << script.seen[0].toStdString();
        // The six-field record is reported; the user goes on.
        EXPECT_TRUE(script.seen[2].contains("index = 3")) << script.seen[2].toStdString();
        EXPECT_TRUE(script.seen[2].contains("Champs trouvés\u00A0: 6")) << script.seen[2].toStdString();
        const QString summary = script.seen[3];
        EXPECT_TRUE(summary.startsWith("Opération réussie (partiellement)|")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("1 définition/3 ajoutée(s).")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("0 définition/3 modifiée(s).")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("1 définition/3 laissée(s)")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("1 définition/3 non importée(s).")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("verbaro_import.log")) << summary.toStdString();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(app.DB->scalar("SELECT def FROM Verbaro WHERE mot = 'chat'").toString(), "<p>mien</p>");
    EXPECT_TRUE(app.DicoModified);
    EXPECT_FALSE(w.ImportEncours);
    EXPECT_TRUE(w.rapport_erreurs.isEmpty());
    EXPECT_TRUE(w.TableauFullDefs.isEmpty());
    EXPECT_TRUE(app.csv.isEmpty());
    EXPECT_EQ(selectedWord(), "chien");  // the entry written last is shown
    EXPECT_EQ(w.ChampChercher()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFE));

    QFile report(QDir(documents()).filePath("verbaro_import.log"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.startsWith("Verbaro | " + QDate::currentDate().toString("dd/MM/yyyy") + ' '));
    EXPECT_TRUE(text.contains("\r\nDéfinition n° 3\r\n\r\nMot\u00A0: virgule\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Texte complet\u00A0: virgule\",\"a\",\"b\",\"\",\"\",\"0\"\r\n"))
        << text.toStdString();
    EXPECT_EQ(w.Aujourdhui(), QDate::currentDate().toString("dd/MM/yyyy"));
}

// On a full disk the export leaves the file it would replace as it was and says why.
TEST_F(CsvCommands, AnExportOnAFullDiskKeepsTheFileItWouldReplaceAndSaysWhy) {
    SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    open({{"chat", "<p>félin</p>", "", "", 0, 1}, {"chien", "<p>canidé</p>", "", "", 0, 1}});
    app.Redacteur = true;
    const QString csv = disk.file("exp.csv");
    const QByteArray old = patternedBytes(11 * 1024);
    writeFile(csv, old);
    disk.fill();
    Script script({Script::button(1), Script::file(csv), Script::replaceYes(), Script::ok()});
    w._Exportercedico_Action();
    ASSERT_TRUE(script.done());
    ASSERT_EQ(script.seen.size(), 2);
    EXPECT_EQ(script.seen[1], app.Str_Erreur + '|' + app.Msg_OperationImpossible + "\n\n" +
                                  app.LabelColon(app.Str_Erreur) + csv + '\n' +
                                  QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_TRUE(fileBytes(csv) == old);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".filler", "exp.csv"}));
}

// An import that added and changed nothing does not call itself a success, whether every
// record was an existing headword left as it is or the dictionary refused the first write.
TEST_F(CsvCommands, AnImportThatChangedNothingIsNotTitledASuccess) {
    open({{"chat", "<p>f\u00e9lin</p>", "", "", 0, 1}});
    app.Redacteur = true;
    const QString importCaption = Verbaro::EnleveEsperluette(w.MIImporter()->title());
    const struct {
        const char *name;
        QByteArray record;
        bool refusesWrites;
        int policyButton;
        qsizetype summary;  // which box is the summary
    } cases[] = {
        {"an existing headword left as it is", "\"chat\",\"<p>autre</p>\",\"\",\"\",\"0\"\r\n", false, 3, 2},
        {"the first write refused", "\"chien\",\"<p>canid\xC3\xA9</p>\",\"\",\"\",\"0\"\r\n", true, 1, 3},
    };
    for (const auto &c : cases) {
        const QString path = dir.file("one.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.record);
        f.close();
        if (c.refusesWrites) app.DB->execute("PRAGMA query_only = ON");
        std::deque<Script::Step> steps = {Script::file(path), Script::button(1),
                                          Script::button(c.policyButton), Script::ok()};
        if (c.refusesWrites) steps.push_back(Script::ok());  // the database's own message first
        Script script(steps);
        w._MnuImportCSV_Action();
        app.DB->execute("PRAGMA query_only = OFF");
        ASSERT_TRUE(script.done()) << c.name;
        ASSERT_EQ(script.seen.size(), c.summary + 1) << c.name;
        const QString summary = script.seen[c.summary];
        EXPECT_TRUE(summary.startsWith(importCaption + "|")) << c.name << ": " << summary.toStdString();
        EXPECT_FALSE(summary.contains(app.Msg_OperationReussie)) << c.name;
        EXPECT_TRUE(summary.contains("0 d\u00e9finition/1 ajout\u00e9e(s)."))
            << c.name << ": " << summary.toStdString();
        EXPECT_EQ(count(), 1) << c.name;
    }
}

// An import cancelled at the question about an existing headword, after it wrote entries, ends
// with the skip mark set: its summary says so with the report note, and the report file is
// written (in place of the one of an earlier run).
TEST_F(CsvCommands, AnImportCancelledPartWayWritesItsReportAndSaysWhere) {
    open({{"chat", "<p>f\u00e9lin</p>", "", "", 0, 1}});
    app.Redacteur = true;
    const QString path = dir.file("some.csv");
    writeFile(path,
              "\"ane\",\"<p>a</p>\",\"\",\"\",\"0\"\r\n\"bison\",\"<p>b</p>\",\"\",\"\",\"0\"\r\n"
              "\"chat\",\"<p>c</p>\",\"\",\"\",\"0\"\r\n\"dingo\",\"<p>d</p>\",\"\",\"\",\"0\"\r\n");
    const QString report = QDir(documents()).filePath("verbaro_import.log");
    writeFile(report, "an earlier run");
    // continue, ask me; at "chat": cancel; the summary.
    Script script(
        {Script::file(path), Script::button(1), Script::button(2), Script::button(4), Script::ok()});
    w._MnuImportCSV_Action();
    ASSERT_TRUE(script.done());
    ASSERT_EQ(script.seen.size(), 4);
    const QString summary = script.seen[3];
    EXPECT_TRUE(summary.startsWith(app.Msg_OperationReussie + ' ' + app.Str_Partiellement + '|'))
        << qPrintable(summary);
    EXPECT_TRUE(summary.contains("2 d\u00e9finitions/4 ajout\u00e9e(s).")) << qPrintable(summary);
    EXPECT_TRUE(summary.endsWith("\n\n" + app.Msg_LogImport + QDir::toNativeSeparators(documents())))
        << qPrintable(summary);
    EXPECT_EQ(count(), 3);
    const QString text = fileText(report);
    EXPECT_TRUE(text.startsWith("Verbaro | " + QDate::currentDate().toString("dd/MM/yyyy") + ' '))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << qPrintable(text);
}

TEST_F(CsvCommands, RefusalsAndFilesThatAreNotExchangeFiles) {
    open({{"chat", "", "", "", 0, 1}});
    // No right to add entries outside editor mode, none to export.
    app.Redacteur = false;
    app.Dico_Ajouter = false;
    app.Dico_Exporter = false;
    {
        Script script({Script::ok(), Script::ok()});
        w._MnuImportCSV_Action();
        w._Exportercedico_Action();
        ASSERT_TRUE(script.done());
        EXPECT_TRUE(script.seen[0].endsWith(app.Msg_FonctionInterdite));
        EXPECT_TRUE(script.seen[1].endsWith(app.Msg_FonctionInterdite));
    }
    app.Redacteur = true;
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"picture.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"latin1.csv", "\"caf\xE9\",\"\",\"\",\"\",\"0\"\r\n"},
        {"other.csv", "mot;def\r\nchat;felin\r\n"},
    };
    for (const Case &c : cases) {
        const QString path = dir.file(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        Script script({Script::file(path), Script::ok()});
        w._MnuImportCSV_Action();
        ASSERT_TRUE(script.done()) << c.name;
        EXPECT_TRUE(script.seen[0].endsWith(app.Msg_FichierIncompatible)) << c.name;
    }
    // An empty exchange file (an export of no entries) says that it holds nothing.
    const QString empty = dir.file("empty.csv");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\r\n");
    f.close();
    Script script({Script::file(empty), Script::ok()});
    w._MnuImportCSV_Action();
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(script.seen[0].contains(" 0 définition")) << script.seen[0].toStdString();
    EXPECT_EQ(count(), 1);
}

TEST_F(CsvCommands, WhileAnImportRunsTheWindowIsGuardedAndEscStopsIt) {
    open({{"chat", "", "", "", 0, 1}});
    app.Redacteur = true;
    const QString path = dir.file("big.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 60000; ++i)
            f.write(QStringLiteral("\"m%1\",\"<p>d</p>\",\"\",\"\",\"1\"\r\n").arg(i).toUtf8());
    }
    bool closeTried = false, escSent = false, busyWhenAsked = false;
    const int rowsAtStart = w.listModel()->rowCount();
    int listedBefore = -1;
    QTimer poke;
    QStringList statusLines;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (!w.ImportEncours) return;
        // The status line is read on every tick of the run, questions included: a loaded
        // machine may give only a few ticks before the stop question.
        statusLines << w.ChampChercher()->text();
        if (QApplication::activeModalWidget()) return;
        if (!closeTried) {
            closeTried = true;
            listedBefore = w.listModel()->rowCount();
            // A menu shortcut does nothing (its prompt would come in the way of the script);
            // the close asks first.
            QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
            w.close();
        } else if (!escSent) {
            escSent = true;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w.ListeMots(), &esc);
        }
    });
    poke.start(5);
    Script script({Script::file(path),
                   // continue, never replace
                   Script::button(1), Script::button(3),
                   // the close question: No
                   [&](QWidget *m) {
                       busyWhenAsked = w.ImportEncours;
                       Script::button(3)(m);
                   },
                   // the stop question after Esc: Yes
                   Script::button(2), Script::ok()});
    w._MnuImportCSV_Action();
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(busyWhenAsked);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(listedBefore, rowsAtStart);
    ASSERT_EQ(script.seen.size(), 5);
    EXPECT_TRUE(script.seen[2].endsWith(app.Msg_ConfirmeQuitter)) << script.seen[2].toStdString();
    EXPECT_TRUE(script.seen[3].contains("/ 60000 ")) << script.seen[3].toStdString();
    const QString summary = script.seen[4];
    EXPECT_TRUE(summary.startsWith("Opération réussie (partiellement)|")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Importation arrêtée avant l'enregistrement")) << summary.toStdString();
    const qint64 imported = count() - 1;
    EXPECT_GT(imported, 0);
    EXPECT_LT(imported, 60000);
    EXPECT_TRUE(summary.contains(QString::number(imported) + " définitions/60000 ajoutée(s)."))
        << summary.toStdString();
    EXPECT_FALSE(w.ImportEncours);
    // The run went through the progress box: the search field served as its status line, and
    // is empty again.
    // The box first shows the Esc hint, then how far the run has come; a tick may see either.
    ASSERT_FALSE(app.Msg_PressESCshort.isEmpty());
    const bool progressShown =
        std::any_of(statusLines.cbegin(), statusLines.cend(), [&](const QString &line) {
            return line == app.Msg_PressESCshort || line.endsWith(QLatin1Char('%'));
        });
    EXPECT_TRUE(progressShown) << statusLines.join('|').toStdString();
    EXPECT_TRUE(w.ChampChercher()->text().isEmpty());
    // Stopped part-way: the report file is written, and the summary says where.
    EXPECT_TRUE(summary.endsWith("\n\n" + app.Msg_LogImport + QDir::toNativeSeparators(documents())))
        << summary.toStdString();
    EXPECT_TRUE(fileText(QDir(documents()).filePath("verbaro_import.log")).startsWith("Verbaro | "));
}
