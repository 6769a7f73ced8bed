// The question beside a hot journal nothing proves the program's own, as the user meets it when
// opening the dictionary: it says what each road leaves (tried first privately, with
// progress, Esc meaning "Not now"), does not offer the road that leaves the dictionary damaged
// where the other leaves it whole, and takes a road only for the journal it was asked about.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>

#include "app/widgets/long_run.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "platform/temp_folder.h"
#include "support/cut_short_changes.h"
#include "support/modal_script.h"

using namespace dico;
using testsupport::Script;

namespace {

class JournalBox : public testsupport::DictionaryTest {
protected:
    JournalBox() {
        app.Msg_JournalLaisse = QStringLiteral("Une modification inachevée attend votre choix.");
        app.Msg_RoutesEtudiees = QStringLiteral("Essayé d'abord sur une copie :");
        app.Msg_RouteEntiere = QStringLiteral("le dico se lit en entier");
        app.Msg_RouteEndommagee = QStringLiteral("le dico ne se lit pas en entier (endommagé)");
        app.Msg_RouteNonOfferte = QStringLiteral("Non proposé : l'autre choix laisse le dico entier.");
        app.Str_EntreesTenues = QStringLiteral("entrées");
        app.Str_DeuxPoints = QStringLiteral(" :");
        app.Msg_RouteRetire = QStringLiteral("entrées qu'il enlève");
        app.Str_PlusTard = QStringLiteral("Plus tard");
        app.Str_DefaireModif = QStringLiteral("Annuler modif");
        app.Str_GarderTel = QStringLiteral("Garder tel quel");
        app.Msg_EtapeVerification = QStringLiteral("Vérification : ");
    }
    ~JournalBox() override { app.DB.reset(); }

    DictionaryWindowHooks hooks() {
        DictionaryWindowHooks h;
        h.showDictionary = [this] { ++shown; };
        return h;
    }

    // The user's copy of an author's dictionary beside the author's journal
    // (testsupport::authorsJournalBesideUsersCopy): its path.
    QString usersCopyBesideAuthorsJournal() {
        const QString user = dir.file(QStringLiteral("user/Lexique.dico"));
        testsupport::authorsJournalBesideUsersCopy(
            testsupport::makeLexique(dir.file(QStringLiteral("author"))), user, keyText(app));
        return user;
    }

    // Presses a key on the question box, once it takes answers.
    static Script::Step key(Qt::Key k) {
        return Script::on<askbox::Window>([k](askbox::Window *box) {
            ASSERT_TRUE(testsupport::letHoldPass(box));
            QTest::keyClick(box, k);
        });
    }

    int shown = 0;
};

}  // namespace

// The program's own save cut short, opened from another home: the question says that "Keep as
// is" leaves the dictionary damaged and does not offer it; "Undo change" gives back the rows the
// dictionary had before the save, open for writing.
TEST_F(JournalBox, TheProgramsOwnSaveCutShortIsNotOfferedToBeKept) {
    const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")));
    const QString journal = path + QStringLiteral("-journal");
    const QStringList before = testsupport::entryLinesAlone(path, keyText(app));
    testsupport::ownSaveCutShort(path, keyText(app), dir.file(QStringLiteral("another-home")));

    Script boxes({Script::on<askbox::Window>([](askbox::Window *box) {
        EXPECT_TRUE(box->YesButton->isVisible()) << "Not now";
        EXPECT_TRUE(box->NoButton->isVisible()) << "Undo change";
        EXPECT_FALSE(box->AltButton->isVisible()) << "Keep as is";
        EXPECT_TRUE(box->YesButton->isDefault());
        ASSERT_TRUE(testsupport::letHoldPass(box));
        box->NoButton->click();
    })});
    EXPECT_TRUE(OpenThisOne(path, true, hooks()));
    EXPECT_TRUE(boxes.done());
    ASSERT_EQ(boxes.seen.size(), 1) << qPrintable(boxes.seen.join('\n'));
    EXPECT_TRUE(
        boxes.seen[0].contains(QStringLiteral("\nAnnuler modif : le dico se lit en entier, entrées : 40.\n")))
        << qPrintable(boxes.seen[0]);
    EXPECT_TRUE(boxes.seen[0].contains(
        QStringLiteral("\nGarder tel quel : le dico ne se lit pas en entier (endommagé), entrées : ")))
        << qPrintable(boxes.seen[0]);
    EXPECT_TRUE(
        boxes.seen[0].contains(QStringLiteral(". Non proposé : l'autre choix laisse le dico entier.\n")));
    ASSERT_TRUE(app.DB);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(app.DB->isReadOnly());
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(testsupport::entryLines(*app.DB), before);
}

// An author's journal beside the user's copy: the question names the user's own entry as the one
// "Undo change" would take away; Return is "Not now", which changes nothing.
TEST_F(JournalBox, AnAuthorsJournalIsToldToTakeTheUsersEntryAway) {
    const QString user = usersCopyBesideAuthorsJournal();
    const QByteArray file = testsupport::fileBytes(user);
    const QByteArray planted = testsupport::fileBytes(user + QStringLiteral("-journal"));

    Script boxes({key(Qt::Key_Return)});
    EXPECT_TRUE(OpenThisOne(user, true, hooks()));
    EXPECT_TRUE(boxes.done());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen[0].contains(QStringLiteral("\n    entrées qu'il enlève (1) : zzmine\n")))
        << qPrintable(boxes.seen[0]);
    EXPECT_TRUE(boxes.seen[0].contains(
        QStringLiteral("\nGarder tel quel : le dico se lit en entier, entrées : 41.")));
    ASSERT_TRUE(app.DB);
    EXPECT_TRUE(app.DB->isReadOnly());
    EXPECT_TRUE(testsupport::entryLines(*app.DB).contains(QStringLiteral("1000 zzmine <p>mine</p>")));
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(user), file);
    EXPECT_EQ(testsupport::fileBytes(user + QStringLiteral("-journal")), planted);
}

// A journal replaced while the question is up (here by a copy of itself) is not the one the user
// answered about: nothing is undone, and it is judged and asked about again.
TEST_F(JournalBox, AJournalReplacedWhileTheBoxIsUpIsJudgedAgain) {
    const QString path = usersCopyBesideAuthorsJournal();
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray file = testsupport::fileBytes(path), planted = testsupport::fileBytes(journal);

    Script boxes({Script::on<askbox::Window>([&](askbox::Window *box) {
                      ASSERT_TRUE(QFile::copy(journal, journal + QStringLiteral(".new")));
                      ASSERT_EQ(::rename(QFile::encodeName(journal + QStringLiteral(".new")).constData(),
                                         QFile::encodeName(journal).constData()),
                                0);
                      ASSERT_TRUE(testsupport::letHoldPass(box));
                      box->NoButton->click();  // Undo change
                  }),
                  key(Qt::Key_Escape)});
    EXPECT_TRUE(OpenThisOne(path, true, hooks()));
    EXPECT_TRUE(boxes.done());
    ASSERT_EQ(boxes.seen.size(), 2) << qPrintable(boxes.seen.join('\n'));
    EXPECT_EQ(boxes.seen[1], boxes.seen[0]) << "the same question about the journal now there";
    ASSERT_TRUE(app.DB);
    EXPECT_TRUE(app.DB->isReadOnly());
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), file);
    EXPECT_EQ(testsupport::fileBytes(journal), planted);
}

namespace {

// True while this process holds `path` open.
bool openHere(const QString &path) {
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    const QString wanted = QFileInfo(path).canonicalFilePath();
    return std::any_of(fds.begin(), fds.end(),
                       [&](const QFileInfo &fd) { return fd.symLinkTarget() == wanted; });
}

}  // namespace

// The trial of the roads shows its progress from its first step, while the journal's seal is
// still being read (the journal open, nothing of the trial made), naming the dictionary's files;
// Esc there means "Not now": no question, the dictionary open read-only beside its journal,
// nothing changed.
TEST_F(JournalBox, EscapeDuringTheTrialIsNotNow) {
    const QString path = usersCopyBesideAuthorsJournal();
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray file = testsupport::fileBytes(path), planted = testsupport::fileBytes(journal);
    const auto trialsMade = [] {
        return !QDir(platform::privateTempFolder())
                    .entryList({QStringLiteral("verbaro3temp_roads-*")}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty();
    };
    ASSERT_FALSE(trialsMade());
    ASSERT_FALSE(openHere(journal));
    QStringList captions;
    bool hidden = false, sealing = false;
    QWidget target;
    app::setWorkDisplay({[&](const QString &caption) {
                             if (captions.isEmpty()) {
                                 sealing = openHere(journal) && !trialsMade();
                                 QCoreApplication::postEvent(
                                     &target,
                                     new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                             }
                             captions << caption;
                         },
                         [&] { hidden = true; }});
    Script none({});
    EXPECT_TRUE(OpenThisOne(path, true, hooks()));
    app::setWorkDisplay({});
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(none.seen.isEmpty()) << qPrintable(none.seen.join('\n'));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions[0], QStringLiteral("Vérification : Lexique.dico-journal"));
    EXPECT_TRUE(sealing) << "the progress shows before the journal's seal ends";
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(trialsMade());
    ASSERT_TRUE(app.DB);
    EXPECT_TRUE(app.DB->isReadOnly());
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), file);
    EXPECT_EQ(testsupport::fileBytes(journal), planted);
}
