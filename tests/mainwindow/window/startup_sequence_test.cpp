// The program's start-up as a user meets it: the real main window opening with throw-away
// configuration, documents and program folders, and its closing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <optional>

#include "app/opening_marker.h"
#include "app/verbaro.h"
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputlangue.h"
#include "dictionary/copies/delivered_dictionary.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/recent_dictionaries.h"
#include "mainwindow/frmmain.h"
#include "platform/special_folders.h"
#include "support/cut_short_changes.h"
#include "support/dictionary_fixture.h"
#include "support/modal_watch.h"
#include "support/test_support.h"

namespace {

// Answers every modal box that the start-up or the close shows: the language chooser picks
// `language` (closed without a choice when empty), a question box answers `answer` (0: closed
// without a button), a message box is confirmed. Each box shown is logged; a window of another
// kind is a test failure naming it (see ModalWatch).
struct BoxAnswers {
    QString language;
    qint64 answer = 0;
    QStringList shown;
    QString lastMessage;
    std::function<void()> onBox;  // called as each box shows, before it is answered
    testsupport::ModalWatch watch{[this](QWidget *modal) { return answerModal(modal); }};

    testsupport::ModalWatch::Answer answerModal(QWidget *modal) {
        if (onBox) onBox();
        if (qobject_cast<inputlangue::Window *>(modal)) {
            shown << QStringLiteral("inputlangue");
            return [this](QWidget *window) {
                auto *chooser = static_cast<inputlangue::Window *>(window);
                const auto rows = chooser->ListboxLangue->findItems(language, Qt::MatchExactly);
                if (language.isEmpty() || rows.isEmpty()) {
                    chooser->close();
                    return;
                }
                chooser->ListboxLangue->setCurrentItem(rows.first());
                chooser->OKButton->click();
            };
        }
        if (qobject_cast<askbox::Window *>(modal)) {
            shown << QStringLiteral("askbox");
            return [this](QWidget *window) {
                auto *question = static_cast<askbox::Window *>(window);
                if (answer == 0) {
                    question->close();
                    return;
                }
                QPushButton *buttons[] = {question->YesButton, question->NoButton, question->AltButton,
                                          question->CancelButton};
                buttons[answer - 1]->click();
            };
        }
        if (auto *box = qobject_cast<infobox::Window *>(modal)) {
            shown << QStringLiteral("infobox");
            lastMessage = box->infomsg->text();
            return [](QWidget *window) { static_cast<infobox::Window *>(window)->OKButton->click(); };
        }
        return {};
    }
};

QString configFolder() { return QFileInfo(Verbaro::SettingsFilePath()).absolutePath(); }

QStringList settingsLines() {
    QFile f(Verbaro::SettingsFilePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

void closeWindow(frmmain *w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Startup : ::testing::Test {
    std::optional<Verbaro> app;
    testsupport::TempFolder program;
    BoxAnswers boxes;
    QString documents;

    void SetUp() override {
        QDir(configFolder()).removeRecursively();
        documents = platform::specialFolder(platform::SpecialFolder::Documents);
        QDir(documents).removeRecursively();
        QDir().mkpath(documents);
        frmmain::deliveredFolder() = program.path();
        app.emplace();
    }
    void TearDown() override {
        if (frmmain *w = frmmain::existing()) delete w;
        app.reset();
        frmmain::deliveredFolder().clear();
    }
    // A new run of the program: a fresh application object, then the main window.
    frmmain *start() {
        if (frmmain *w = frmmain::existing()) delete w;
        app.reset();
        app.emplace();
        return frmmain::instance();
    }
    void writeSettings(const std::function<void(Verbaro &)> &change = {}) {
        Verbaro::ValeursParDefaut();
        if (change) change(*app);
        ASSERT_TRUE(Verbaro::WriteSettingsFile(Verbaro::SettingsFilePath()));
    }
    QString deliverDictionary() {
        const QString path =
            testsupport::makeDictionary(program.path(), QStringLiteral("Lexique.dico"),
                                        {{QStringLiteral("abricot"), QStringLiteral("un fruit"), {}, {}}});
        QDir(program.path()).mkdir(QStringLiteral("Lexique_img"));
        QFile picture(program.file(QStringLiteral("Lexique_img/fruit.png")));
        EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("png");
        picture.close();
        QFile marker(program.file(QString::fromLatin1(dico::kBundleMarker)));
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("Lexique.dico\n");
        return path;
    }
};

}  // namespace

TEST_F(Startup, FirstRunAsksTheLanguageAndClosingTheChooserQuits) {
    deliverDictionary();
    boxes.language.clear();
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(frmmain::existing(), nullptr);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("inputlangue")});
    // Nothing was installed and nothing written: the next start is a first start again.
    EXPECT_FALSE(QFileInfo::exists(Verbaro::SettingsFilePath()));
    EXPECT_TRUE(QFileInfo::exists(program.file(QString::fromLatin1(dico::kBundleMarker))));
    EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(QStringLiteral("Lexique.dico"))));
}

TEST_F(Startup, DeliveredDictionaryIsInstalledOpenedAndReopenedWithTheWindowWhereItWas) {
    deliverDictionary();
    boxes.language = QStringLiteral("English");
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("inputlangue")});
    EXPECT_EQ(app->Langue, 2);
    EXPECT_EQ(app->Str_Oui, QStringLiteral("Yes"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Verbaro 3 - Test"));

    const QString installed = QDir(documents).filePath(QStringLiteral("Lexique.dico"));
    EXPECT_TRUE(QFileInfo(installed).isFile());
    EXPECT_TRUE(QFileInfo::exists(QDir(documents).filePath(QStringLiteral("Lexique_img/fruit.png"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QString::fromLatin1(dico::kBundleMarker))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("Lexique.dico"))));
    // The installed copy is the start dictionary, open now, in reading mode.
    EXPECT_EQ(QDir::fromNativeSeparators(app->ThisDicoPath), installed);
    EXPECT_TRUE(app->OpenThisDico);
    EXPECT_EQ(settingsLines().value(2), app->ThisDicoPath);
    EXPECT_EQ(settingsLines().value(3), QStringLiteral("True"));
    ASSERT_TRUE(app->DB);
    EXPECT_EQ(QDir::fromNativeSeparators(app->DicoPathName), installed);
    EXPECT_FALSE(app->Redacteur);
    EXPECT_TRUE(app->Favoris.isEmpty());  // the start opening enters nothing in the recent list

    // The user leaves the window smaller and elsewhere (the test screen is 800 wide).
    const int menuHeight = w->menuBar()->sizeHint().height();
    w->resize(800, 480 + menuHeight);
    w->move(0, 60);
    closeWindow(w);
    const QStringList lines = settingsLines();
    EXPECT_EQ(lines.mid(14, 5), (QStringList{"800", "480", "0", "60", "False"}));
    EXPECT_EQ(lines.value(0), QStringLiteral("2"));

    // Second start: no question, the same dictionary, the same place and size.
    boxes.shown.clear();
    w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(',').toStdString();
    ASSERT_TRUE(app->DB);
    EXPECT_EQ(QDir::fromNativeSeparators(app->DicoPathName), installed);
    EXPECT_EQ(w->size(), QSize(800, 480 + menuHeight));
    EXPECT_EQ(w->pos(), QPoint(0, 60));
    // The list draws its headwords from its left edge (the hidden ID column takes no room).
    EXPECT_EQ(w->findChild<QTableView *>(QStringLiteral("ListeMots"))->columnViewportPosition(1), 0);
    EXPECT_EQ(app->Langue, 2);

    // Maximised at the close: remembered as such, with the restored size and place kept.
    w->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    closeWindow(w);
    EXPECT_EQ(settingsLines().mid(14, 5), (QStringList{"800", "480", "0", "60", "True"}));
    w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(Startup, FirstStartOnANewHomeMakesTheDocumentsFolderAndInstallsTheSample) {
    deliverDictionary();
    // A home nobody has used yet: no documents folder, no desktop folder.
    const QString desktop = platform::specialFolder(platform::SpecialFolder::Desktop);
    const bool hadDesktop = QFileInfo::exists(desktop);
    ASSERT_TRUE(QDir(documents).removeRecursively());
    ASSERT_TRUE(QDir(desktop).removeRecursively());
    ASSERT_FALSE(QFileInfo::exists(documents));
    boxes.language = QStringLiteral("Fran\u00e7ais");
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QFileInfo(documents).isDir());
    const QString installed = QDir(documents).filePath(QStringLiteral("Lexique.dico"));
    EXPECT_TRUE(QFileInfo(installed).isFile());
    EXPECT_TRUE(QFileInfo::exists(QDir(documents).filePath(QStringLiteral("Lexique_img/fruit.png"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QString::fromLatin1(dico::kBundleMarker))));
    // It is open and shown: its entry is listed after the properties row.
    ASSERT_TRUE(app->DB);
    EXPECT_EQ(QDir::fromNativeSeparators(app->DicoPathName), installed);
    EXPECT_EQ(app->NombreEntrees, 1);
    EXPECT_TRUE(boxes.lastMessage.isEmpty()) << boxes.lastMessage.toStdString();
    if (hadDesktop) QDir().mkpath(desktop);
}

TEST_F(Startup, OrdinaryStartIsInEditorMode) {
    writeSettings();
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(app->Redacteur);
    EXPECT_EQ(w->LabelVersion()->text(), Verbaro::EnleveEsperluette(app->Str_ModeRedacteur));
    EXPECT_FALSE(app->DB);
}

TEST_F(Startup, AStartDictionaryThatIsGoneIsReportedAndForgotten) {
    const QString gone = QDir(documents).filePath(QStringLiteral("gone.dico"));
    writeSettings([&](Verbaro &a) {
        a.OpenThisDico = true;
        a.ThisDicoPath = gone;
    });
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("infobox")});
    EXPECT_TRUE(boxes.lastMessage.contains(gone + QStringLiteral(" -> ") + app->Msg_FichierIntrouvable));
    EXPECT_TRUE(app->Redacteur);
    EXPECT_FALSE(app->OpenThisDico);
    EXPECT_TRUE(app->ThisDicoPath.isEmpty());
}

// A start that ended while it opened its start dictionary (the marker it left tells) does not
// open it again unless the user says so; a start that opened it leaves no marker.
TEST_F(Startup, AStartDictionaryWhoseOpeningEndedTheLastStartIsReopenedOnlyWhenTheUserSaysSo) {
    const QString path = testsupport::makeDictionary(documents, QStringLiteral("depart.dico"), {});
    writeSettings([&](Verbaro &a) {
        a.OpenThisDico = true;
        a.ThisDicoPath = path;
    });
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(app->DB);
    EXPECT_FALSE(QFileInfo::exists(app::openingMarkerPath()));

    struct Case {
        qint64 answer;
        bool opened;
    } cases[] = {{0, false}, {2, false}, {1, true}};  // closed without a button, No, Yes
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(app::writeOpeningMarker(path));
        boxes.shown.clear();
        boxes.answer = c.answer;
        ASSERT_NE(start(), nullptr);
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("askbox")});
        EXPECT_EQ(bool(app->DB), c.opened);
        EXPECT_EQ(QFileInfo::exists(app::openingMarkerPath()), !c.opened);
        EXPECT_TRUE(app->OpenThisDico);
    }
}

// While the start opens its start dictionary, the marker names it (here when the opening tells
// that the file is no dictionary); once the opening has ended, whatever its outcome, it is gone.
TEST_F(Startup, TheStartDictionarysOpeningIsMarkedWhileItRuns) {
    const QString path = QDir(documents).filePath(QStringLiteral("pas-un-dico.dico"));
    testsupport::writeFile(path, "ceci n'est pas un dico");
    writeSettings([&](Verbaro &a) {
        a.OpenThisDico = true;
        a.ThisDicoPath = path;
    });
    QStringList marked;
    boxes.onBox = [&] { marked << app::leftOpeningMarker(); };
    ASSERT_NE(start(), nullptr);
    boxes.onBox = {};
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(marked.value(0), path) << "the marker names the file while it is being opened";
    EXPECT_FALSE(app->DB);
    EXPECT_FALSE(QFileInfo::exists(app::openingMarkerPath()));
}

// The main window as it is painted while the start dictionary opens: whether its list held
// rows yet, and, where its progress bar was painted, the bar's value and the box's title.
struct StartPaints : QObject {
    struct Paint {
        int rows = 0;
        int percent = -1;  // the bar not shown
        QString title;
    };
    std::vector<Paint> paints;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto *w = qobject_cast<frmmain *>(static_cast<QWidget *>(watched)->window());
        if (!w || !w->isVisible()) return false;
        const bool bar = w->ProgressionBar()->isVisible();
        paints.push_back({w->listModel()->rowCount(), bar ? w->ProgressionBar()->value() : -1,
                          bar ? w->GroupBoxProgression()->title() : QString()});
        return false;
    }
};

// The window is on screen before the start dictionary's entries are read, and a long reading
// shows in it how far it is.
TEST_F(Startup, TheStartDictionaryIsReadInTheWindowShownWithItsProgress) {
    constexpr int kEntries = 10000;
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back(
            {QStringLiteral("mot%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("d"), {}, {}});
    const QString path = testsupport::makeDictionary(documents, QStringLiteral("grand.dico"), entries);
    writeSettings([&](Verbaro &a) {
        a.OpenThisDico = true;
        a.ThisDicoPath = path;
    });
    StartPaints painted;
    qApp->installEventFilter(&painted);
    frmmain *w = start();
    qApp->removeEventFilter(&painted);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastMessage.toStdString();
    EXPECT_GE(w->listModel()->rowCount(), kEntries);
    ASSERT_FALSE(painted.paints.empty()) << "the window was not painted before the start was over";
    EXPECT_EQ(painted.paints.front().rows, 0) << "first painted with its list already read";
    const auto during = std::find_if(
        painted.paints.begin(), painted.paints.end(),
        [](const StartPaints::Paint &p) { return p.rows == 0 && p.percent > 0 && p.percent < 100; });
    ASSERT_TRUE(during != painted.paints.end()) << "no progress of the reading was painted";
    EXPECT_TRUE(during->title.contains(app->Msg_EtapeLecture + QStringLiteral("grand.dico")))
        << during->title.toStdString();
    EXPECT_FALSE(w->GroupBoxProgression()->isVisible()) << "the box stays after the reading";
}

// The start dictionary lies beside a journal nothing proves the program's own: the trial of its
// two roads runs before the window would show, so the window shows with the trial's first step,
// its progress box naming the journal whose seal is read, before the question comes.
TEST_F(Startup, TheTrialOfAJournalBesideTheStartDictionaryShowsTheWindowAndItsProgress) {
    const QString user = QDir(documents).filePath(QStringLiteral("user/Lexique.dico"));
    testsupport::authorsJournalBesideUsersCopy(
        testsupport::makeLexique(QDir(documents).filePath(QStringLiteral("author"))), user,
        dico::keyText(*app));
    writeSettings([&](Verbaro &a) {
        a.OpenThisDico = true;
        a.ThisDicoPath = user;
    });
    // Each showing of the window's progress box: its caption, and whether the window was shown.
    struct ProgressShown : QObject {
        QStringList seen;
        bool eventFilter(QObject *watched, QEvent *event) override {
            auto *box = qobject_cast<QGroupBox *>(watched);
            if (event->type() == QEvent::Show && box &&
                box->objectName() == QStringLiteral("GroupBoxProgression"))
                seen << box->title() +
                            (box->window()->isVisible() ? QString() : QStringLiteral(" (window hidden)"));
            return false;
        }
    } progress;
    qApp->installEventFilter(&progress);
    bool shownAtTheQuestion = false;
    boxes.onBox = [&] { shownAtTheQuestion = frmmain::existing() && frmmain::existing()->isVisible(); };
    boxes.answer = 1;  // Not now
    ASSERT_NE(start(), nullptr);
    qApp->removeEventFilter(&progress);
    boxes.onBox = {};
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("askbox")});
    ASSERT_FALSE(progress.seen.isEmpty());
    EXPECT_EQ(progress.seen[0], app->Msg_EtapeVerification + QStringLiteral("Lexique.dico-journal"));
    EXPECT_TRUE(shownAtTheQuestion);
    ASSERT_TRUE(app->DB);
    EXPECT_TRUE(app->DB->isReadOnly());
}

TEST_F(Startup, RecentDictionariesThatLeadNowhereAreDropped) {
    writeSettings();
    const QString kept = testsupport::makeDictionary(documents, QStringLiteral("kept.dico"), {});
    const QString file = dico::recentDictionariesFilePath();
    ASSERT_TRUE(dico::writeRecentFile(file, {kept, QDir(documents).filePath(QStringLiteral("gone.dico"))}));
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(app->Favoris, QStringList{kept});
    EXPECT_TRUE(w->MIHistoriqueDico()->menuAction()->isEnabled());
    EXPECT_TRUE(w->MIViderHistorique()->property("autoEnable").toBool());  // hidden until the list shows
    EXPECT_EQ(dico::readRecentFile(file).lines, QStringList{kept});
}

TEST_F(Startup, QuittingWhileAnEntryIsEditedAsksFirst) {
    writeSettings();
    struct Case {
        qint64 answer;
        bool closes;
    } cases[] = {{0, false}, {3, false}, {2, true}};  // closed without a button, No, Yes
    for (const Case &c : cases) {
        frmmain *w = start();
        ASSERT_NE(w, nullptr);
        QPointer<frmmain> guard(w);
        QWidget *save = w->controlNamed(QStringLiteral("BoutonEnregistrer"));
        save->show();
        boxes.shown.clear();
        boxes.answer = c.answer;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("askbox")}) << c.answer;
        EXPECT_EQ(guard.isNull(), c.closes) << c.answer;
        if (guard) {
            EXPECT_TRUE(save->isVisible()) << c.answer;
        }
    }
}

TEST_F(Startup, QuittingDuringAnImportAsks) {
    writeSettings();
    for (const qint64 answer : {0, 3, 2}) {
        frmmain *w = start();
        ASSERT_NE(w, nullptr);
        QPointer<frmmain> guard(w);
        w->ImportEncours = true;
        boxes.shown.clear();
        boxes.answer = answer;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("askbox")}) << answer;
        EXPECT_EQ(guard.isNull(), answer == 2) << answer;
        if (guard) guard->ImportEncours = false;
    }
}

TEST_F(Startup, NoPositionsWrittenWhenTheSettingsSayNot) {
    writeSettings([](Verbaro &a) { a.SavePositions = false; });
    const QByteArray before = [] {
        QFile f(Verbaro::SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    w->move(0, 10);
    closeWindow(w);
    QFile f(Verbaro::SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(Startup, PageKeysMoveTheListSelectionWithinTheList) {
    writeSettings();
    frmmain *w = start();
    ASSERT_NE(w, nullptr);
    std::vector<mainwindow::EntryRow> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({i + 2, QStringLiteral("mot%1").arg(i)});
    w->listModel()->setRows(rows);
    w->ListeMots()->show();
    auto selected = [w] {
        const QModelIndex i = w->ListeMots()->currentIndex();
        return i.isValid() ? i.row() : -1;
    };
    auto press = [w](int key) { w->Event_KeyDown(mainwindow::keyStroke(key, QString(), Qt::NoModifier)); };
    press(Qt::Key_PageDown);  // nothing selected: 20 rows down from before the first
    EXPECT_EQ(selected(), 19);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageUp);
    EXPECT_EQ(selected(), 39);
    for (int i = 0; i < 5; ++i) press(Qt::Key_PageDown);
    EXPECT_EQ(selected(), 99);
    for (int i = 0; i < 6; ++i) press(Qt::Key_PageUp);
    EXPECT_EQ(selected(), 0);
    // The keys move from the selected row, the row the navigation commands use, even when the
    // list's current row is elsewhere.
    auto selectedRow = [w] {
        const QModelIndexList rows = w->ListeMots()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    };
    w->ListeMots()->selectionModel()->select(w->listModel()->index(50, 1),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->ListeMots()->selectionModel()->setCurrentIndex(w->listModel()->index(10, 1),
                                                      QItemSelectionModel::NoUpdate);
    press(Qt::Key_PageDown);
    EXPECT_EQ(selectedRow(), 70);
    w->ListeMots()->selectionModel()->setCurrentIndex(w->listModel()->index(99, 1),
                                                      QItemSelectionModel::NoUpdate);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 71);
    // An empty list: nothing to select, nothing breaks.
    w->listModel()->clear();
    press(Qt::Key_PageDown);
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    EXPECT_EQ(selected(), -1);
}
