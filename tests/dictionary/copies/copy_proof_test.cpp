#include "dictionary/copies/copy_proof.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>

#include "support/test_support.h"

using namespace dico;

namespace {

// A temporary folder removed by its bytes: QTemporaryDir cannot remove a name that is not UTF-8.
struct ProofFolder {
    testsupport::TempFolder dir;
    ~ProofFolder() {
        std::error_code ec;
        std::filesystem::remove_all(platform::fsPath(dir.path()), ec);
    }
    QString path() const { return dir.path(); }
};

// A pictures folder with what a user's may hold: a sub-folder, a link, an empty folder, a name
// that is not UTF-8 and one with a line end and an equals sign.
QString makePictures(const QString &parent) {
    const QString folder = QDir(parent).filePath(QStringLiteral("Lexique_img"));
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("article.svg")), "<svg/>");
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("sons/cri.mp3")), "ID3");
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("a=b\nc.png")), "png");
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("vide")));
    EXPECT_TRUE(
        QFile::link(QStringLiteral("article.svg"), QDir(folder).filePath(QStringLiteral("lien.svg"))));
    const QByteArray latin1 = QFile::encodeName(folder) + "/caf\xe9.png";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "jpg", 3), 3);
    ::close(fd);
    return folder;
}

CopyProof proofIn(const QString &dir, QString &file, QString &pictures) {
    file = QDir(dir).filePath(QStringLiteral("Lexique.dico"));
    testsupport::writeFile(file, "SQLite format 3");
    pictures = makePictures(dir);
    CopyProof proof;
    proof.file = *proveFile(file);
    proof.pictures = provePictures(pictures);
    proof.replacesFile = platform::fileIdentity(file);
    proof.replacesPictures = platform::fileIdentity(pictures);
    return proof;
}

const QString kKind = QStringLiteral("verbaro test record 1");

}  // namespace

// The proof written into a record reads back the same, every name byte for byte, and proves the
// copy it was taken of.
TEST(CopyProof, ARecordCarriesTheWholeProofAndProvesTheCopy) {
    ProofFolder dir;
    QString file, pictures;
    const CopyProof proof = proofIn(dir.path(), file, pictures);
    ASSERT_TRUE(proof.pictures);
    EXPECT_EQ(proof.pictures->size(), 7u);

    platform::WorkingRecord record;
    record.kind = kKind;
    record.add(QStringLiteral("phase"), QStringLiteral("ready"));
    addProof(record, proof);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("record"));
    ASSERT_TRUE(platform::writeWorkingRecord(path, record).ok);
    const platform::RecordRead read = platform::readWorkingRecord(path, kKind);
    ASSERT_EQ(read.status, platform::RecordRead::Status::Read);
    EXPECT_TRUE(read.record.keysWithin(proofKeys() + QStringList{QStringLiteral("phase")}));
    EXPECT_FALSE(read.record.keysWithin(proofKeys()));
    const std::optional<CopyProof> back = proofOf(read.record);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, proof);
    EXPECT_TRUE(fileProven(back->file, file));
    EXPECT_TRUE(picturesProven(back->pictures, pictures));
    EXPECT_EQ(platform::readWorkingRecord(path, QStringLiteral("another kind")).status,
              platform::RecordRead::Status::Malformed);
}

// Each change a half-arrived or altered copy shows breaks the proof: a byte changed with the size
// kept, an item more or less, a file turned into a folder, a link's target changed.
TEST(CopyProof, AnyChangeOfTheCopyBreaksItsProof) {
    const struct {
        const char *what;
        std::function<void(const QString &file, const QString &pictures)> change;
        bool fileBreaks;
    } cases[] = {
        {"a byte of the file",
         [](const QString &f, const QString &) { testsupport::writeFile(f, "SQLite format 4"); }, true},
        {"the file's length", [](const QString &f, const QString &) { testsupport::writeFile(f, "SQLite"); },
         true},
        {"a byte of a picture, same size",
         [](const QString &, const QString &p) {
             testsupport::writeFile(p + QStringLiteral("/article.svg"), "<svG/>");
         },
         false},
        {"a picture more",
         [](const QString &, const QString &p) {
             testsupport::writeFile(p + QStringLiteral("/sons/b.mp3"), "");
         },
         false},
        {"a picture less",
         [](const QString &, const QString &p) { QFile::remove(p + QStringLiteral("/sons/cri.mp3")); },
         false},
        {"an empty folder less",
         [](const QString &, const QString &p) { QDir(p).rmdir(QStringLiteral("vide")); }, false},
        {"a link's target",
         [](const QString &, const QString &p) {
             QFile::remove(p + QStringLiteral("/lien.svg"));
             QFile::link(QStringLiteral("sons"), p + QStringLiteral("/lien.svg"));
         },
         false},
        {"the folder emptied",
         [](const QString &, const QString &p) {
             QDir(p).removeRecursively();
             QDir().mkpath(p);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProofFolder dir;
        QString file, pictures;
        const CopyProof proof = proofIn(dir.path(), file, pictures);
        c.change(file, pictures);
        EXPECT_EQ(fileProven(proof.file, file), !c.fileBreaks);
        EXPECT_EQ(picturesProven(proof.pictures, pictures), c.fileBreaks);
    }
    // A copy without pictures is proven only where there is nothing under the pictures name.
    ProofFolder dir;
    EXPECT_TRUE(picturesProven(std::nullopt, QDir(dir.path()).filePath(QStringLiteral("absent"))));
    EXPECT_FALSE(picturesProven(std::nullopt, dir.path()));
    EXPECT_FALSE(picturesProven(PicturesProof{}, QDir(dir.path()).filePath(QStringLiteral("absent"))));
}

// A record that is not whole or names a path outside its folder carries no proof.
TEST(CopyProof, ARecordThatIsNotWholeCarriesNoProof) {
    ProofFolder dir;
    QString file, pictures;
    const CopyProof proof = proofIn(dir.path(), file, pictures);
    platform::WorkingRecord whole;
    addProof(whole, proof);
    ASSERT_TRUE(proofOf(whole));
    const QString sum(64, QLatin1Char('a'));
    const struct {
        const char *what;
        std::function<void(platform::WorkingRecord &)> spoil;
    } cases[] = {
        {"a picture line less", [](platform::WorkingRecord &r) { r.fields.removeAt(3); }},
        {"a key twice", [](platform::WorkingRecord &r) { r.fields.append(r.fields.first()); }},
        {"the file's proof missing", [](platform::WorkingRecord &r) { r.fields.removeFirst(); }},
        {"a short checksum",
         [](platform::WorkingRecord &r) { r.fields[0].second = QStringLiteral("15 abc"); }},
        {"a name through ..",
         [&](platform::WorkingRecord &r) {
             r.fields[2].second = QStringLiteral("f 1 %1 ..%2Fx").arg(sum, QStringLiteral("%2F"));
         }},
        {"an absolute name",
         [&](platform::WorkingRecord &r) {
             r.fields[2].second = QStringLiteral("f 1 %1 %2Fetc").arg(sum, QStringLiteral("%2F"));
         }},
        {"pictures out of order", [](platform::WorkingRecord &r) { std::swap(r.fields[2], r.fields[3]); }},
        {"an identity not a number",
         [](platform::WorkingRecord &r) { r.fields.last().second = QStringLiteral("1 2 3 x"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::WorkingRecord spoilt = whole;
        c.spoil(spoilt);
        EXPECT_FALSE(proofOf(spoilt));
    }
}

// A file written while its proof reads it has no proof, of either state: the same size with
// other bytes, a byte more, another file renamed over it. Read untouched, it is proven.
TEST(CopyProof, AFileWrittenWhileItIsReadHasNoProof) {
    const struct {
        const char *what;
        std::function<void(const QString &file)> write;  // none: untouched
    } cases[] = {
        {"untouched", {}},
        {"other bytes, the same size",
         [](const QString &f) { testsupport::writeFile(f, "SQLite format 4"); }},
        {"a byte more",
         [](const QString &f) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::Append));
             out.write("!");
         }},
        {"another file over it",
         [](const QString &f) {
             testsupport::writeFile(f + QStringLiteral(".new"), "SQLite format 3");
             ASSERT_TRUE(platform::renameOver(f + QStringLiteral(".new"), f));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProofFolder dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("Lexique.dico"));
        testsupport::writeFile(file, "SQLite format 3");
        // Written an hour ago, as a file being proven was, so that a write now shows in its time.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), anHourAgo, 0), 0);
        int reads = 0;
        setProofReadHook([&](const std::filesystem::path &read) {
            EXPECT_EQ(read, platform::fsPath(file));
            ++reads;
            if (c.write) c.write(file);
        });
        const std::optional<FileProof> proof = proveFile(file);
        setProofReadHook({});
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(bool(proof), !c.write);
        if (proof) {
            EXPECT_EQ(proof->size, 15);
        }
    }
}

// A picture is proven by what it is as a whole: a file by its bytes, a link by where it points,
// each of the kind the proof says; the same size or the same length of target is no proof.
TEST(CopyProof, APictureIsProvenByItsBytesAndKindNotItsSize) {
    ProofFolder dir;
    const QString pictures = makePictures(dir.path());
    const std::optional<PicturesProof> proof = provePictures(pictures);
    ASSERT_TRUE(proof);
    const auto proofOfItem = [&](const QByteArray &name) {
        return *std::find_if(proof->begin(), proof->end(),
                             [&](const PictureProof &p) { return p.name == name; });
    };
    const PictureProof file = proofOfItem("article.svg"), link = proofOfItem("lien.svg"),
                       folder = proofOfItem("vide");
    const QString other = QDir(dir.path()).filePath(QStringLiteral("autres"));
    QDir().mkpath(other);
    testsupport::writeFile(QDir(other).filePath(QStringLiteral("meme-taille.svg")), "<svG/>");
    testsupport::writeFile(QDir(other).filePath(QStringLiteral("memes-octets.svg")), "<svg/>");
    ASSERT_TRUE(QFile::link(QStringLiteral("articlE.svg"),
                            QDir(other).filePath(QStringLiteral("lien-meme-longueur"))));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("article.svg"), QDir(other).filePath(QStringLiteral("lien-meme-cible"))));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("ailleurs"), QDir(other).filePath(QStringLiteral("lien-vers-dossier"))));
    QDir().mkpath(QDir(other).filePath(QStringLiteral("dossier")));
    const struct {
        const PictureProof &proof;
        const char *item;
        bool proven;
    } cases[] = {
        {file, "memes-octets.svg", true},     {file, "meme-taille.svg", false},
        {file, "lien-meme-cible", false},  // a link to the very file is no file
        {link, "lien-meme-cible", true},      {link, "lien-meme-longueur", false},
        {link, "memes-octets.svg", false},    {folder, "dossier", true},
        {folder, "lien-vers-dossier", false}, {file, "absent", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(pictureProven(c.proof, platform::fsPath(QDir(other).filePath(QString::fromUtf8(c.item)))),
                  c.proven);
    }
}
