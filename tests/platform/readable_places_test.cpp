// The one judgement of the local files a page may read, on a real file system: an address is
// judged by the bytes the engine opens, resolved with every link followed, so that a link whose
// name is no UTF-8 text leads out of the pictures folder no more than any other link.
#include "platform/readable_places.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/print_qstring.h"
#include "platform/file_url.h"
#include "support/byte_names.h"
#include "support/test_support.h"

namespace {

class ReadablePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(pictures);
        testsupport::writeFile(pictures + "/own.png", "inside");
        testsupport::writeFile(dico.file("secret.png"), "beside the dictionary");
        testsupport::writeFile(outside.file("secret.png"), "elsewhere");
        for (const char *name : {"50%.png", "a#b.png", "q?r.png", "un deux.png", "\u00e9t\u00e9.png"})
            testsupport::writeFile(pictures + "/" + name, "inside");
        // Names no text can hold: links out, and a picture of the folder itself.
        named.link(pictures, "\xff", "/");
        named.link(pictures, "\xc3\x28", outside.path());
        named.link(pictures, "\xed\xa0\x80.png", outside.file("secret.png"));
        named.file(pictures, "\xfe.png", "inside");
        QDir().mkpath(pictures + "/sub");
    }

    testsupport::TempFolder dico, outside;
    testsupport::ByteNamedFiles named;
    const QString pictures = dico.file("essai_img");
    const QString at = platform::fileUrl(pictures);
};

}  // namespace

TEST_F(ReadablePlaces, AnAddressIsJudgedByTheBytesTheEngineOpens) {
    const QStringList readable{pictures};
    const QString far = outside.path().mid(1);  // the outside folder from the root, "/" taken off
    const struct {
        QString address;
        bool inside;
    } cases[] = {
        {at + "/own.png", true},
        {platform::fileUrl(pictures + "/50%.png"), true},
        {platform::fileUrl(pictures + "/a#b.png"), true},
        {platform::fileUrl(pictures + "/q?r.png"), true},
        {platform::fileUrl(pictures + "/un deux.png"), true},
        {platform::fileUrl(pictures + "/\u00e9t\u00e9.png"), true},
        {at + "/%FE.png", true},         // a picture whose name is no UTF-8
        {at + "/sub/../own.png", true},  // dot segments by name
        {at + "/%2e%2e/essai_img/own.png", true},
        {at, true},
        // Links named by bytes that are no UTF-8 lead out: to the root, to a folder outside, to a file.
        {at + "/%FF/" + far + "/secret.png", false},
        {at + "/%ff/" + far + "/secret.png", false},
        {at + "/%FF/etc/passwd", false},
        {at + "/%FF", false},
        {at + "/%C3%28/secret.png", false},
        {at + "/%ED%A0%80.png", false},
        // What the file system cannot resolve is refused: a missing file, a name that is only
        // what a QString makes of those bytes.
        {at + "/missing.png", false},
        {at + "/%EF%BF%BD/" + far + "/secret.png", false},
        {at + "/own.png%00.txt", false},
        // Climbing out by name, or by separators that only decoding makes.
        {at + "/../secret.png", false},
        {at + "/%2e%2e/secret.png", false},
        {at + "/.%2E/secret.png", false},
        {at + "/sub%2F..%2F..%2Fsecret.png", false},
        {platform::fileUrl(dico.file("secret.png")), false},
        {platform::fileUrl(dico.path() + "/essai_imgx/own.png"), false},  // a neighbour sharing the start
        {"file://localhost" + pictures + "/own.png", false},
        {"file://serveur" + pictures + "/own.png", false},
        {"http://127.0.0.1/own.png", false},
        {"data:image/png;base64,AAAA", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::addressLiesInside(QUrl(c.address), readable), c.inside) << qPrintable(c.address);

    // A folder given through a link, or not existing, changes nothing of the judgement.
    QFile::link(pictures, outside.file("raccourci"));
    EXPECT_TRUE(platform::addressLiesInside(QUrl(at + "/own.png"), {outside.file("raccourci")}));
    EXPECT_FALSE(
        platform::addressLiesInside(QUrl(at + "/%FF/" + far + "/secret.png"), {outside.file("raccourci")}));
    EXPECT_FALSE(platform::addressLiesInside(QUrl(at + "/own.png"), {"", outside.file("nowhere")}));
}

TEST_F(ReadablePlaces, TheBytesOfAnAddressAreDecodedOnce) {
    const QByteArray folder = QFile::encodeName(pictures);
    const struct {
        QString address;
        QByteArray bytes;
    } cases[] = {
        {at + "/%FF/etc/passwd", folder + "/\xff/etc/passwd"},
        {at + "/%C3%A9t%C3%A9.png", folder + "/\xc3\xa9t\xc3\xa9.png"},
        {at + "/%252e%252e/x.png", folder + "/%2e%2e/x.png"},
        {at + "/a%2Fb", folder + "/a/b"},
        {at + "/%2e%2e/x.png", QFile::encodeName(dico.path()) + "/x.png"},
        {at + "/sub/..", folder + "/"},
        {"file:///x%00y", {}},
        {"file://serveur/x", {}},
        {"https://example.org/x", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::localFileBytes(QUrl(c.address)).toStdString(), c.bytes.toStdString())
            << qPrintable(c.address);
}

// A root is judged as what lies below it: one that is a link, or is reached through one below the
// dictionary's folder, is refused wherever it leads; so is one from which the dictionary file
// could be read.
TEST(ReadableRoots, ARootIsRefusedWhenItIsALinkOrReachesTheDictionaryFile) {
    testsupport::TempFolder base, elsewhere;
    const QString dicoFile = base.file("essai.dico");
    testsupport::writeFile(dicoFile, "dictionary");
    QDir().mkpath(base.file("essai_img/sous"));
    QDir().mkpath(base.file("reel/images"));
    QDir().mkpath(elsewhere.file("images"));
    QFile::link("/", base.file("racine_img"));
    QFile::link(".", base.file("ici_img"));
    QFile::link(elsewhere.file("images"), base.file("ailleurs_img"));
    QFile::link(base.file("reel"), base.file("par_lien"));
    QFile::link(base.file("nulle_part"), base.file("casse_img"));
    // A dictionary whose file is a link into its pictures folder.
    QDir().mkpath(base.file("lie/lie_img"));
    testsupport::writeFile(base.file("lie/lie_img/vrai.dico"), "dictionary");
    QFile::link(base.file("lie/lie_img/vrai.dico"), base.file("lie/lie.dico"));
    using platform::RootRefusal;
    const struct {
        QString root, base, kept;
        RootRefusal refusal;
    } cases[] = {
        {base.file("essai_img"), base.path(), dicoFile, RootRefusal::None},
        {base.file("essai_img/sous"), base.path() + "/", dicoFile, RootRefusal::None},
        {base.file("reel/images"), base.path(), dicoFile, RootRefusal::None},
        {base.file("racine_img"), base.path(), dicoFile, RootRefusal::Linked},
        {base.file("ici_img"), base.path(), dicoFile, RootRefusal::Linked},
        {base.file("ailleurs_img"), base.path(), dicoFile, RootRefusal::Linked},
        {base.file("par_lien/images"), base.path(), dicoFile, RootRefusal::Linked},
        {base.file("casse_img"), base.path(), dicoFile, RootRefusal::Linked},
        {base.file("manque_img"), base.path(), dicoFile, RootRefusal::Missing},
        {base.file("essai.dico"), base.path(), dicoFile, RootRefusal::Missing},
        {"", base.path(), dicoFile, RootRefusal::Missing},
        {base.path(), base.path(), dicoFile, RootRefusal::Outside},
        {base.file("essai_img/../.."), base.path(), dicoFile, RootRefusal::Outside},
        {elsewhere.file("images"), base.path(), dicoFile, RootRefusal::Outside},
        {"/", base.path(), dicoFile, RootRefusal::Outside},
        {base.file("lie/lie_img"), base.file("lie"), base.file("lie/lie.dico"), RootRefusal::TooWide},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(platform::rootRefusal(c.root, c.base, c.kept)), int(c.refusal)) << qPrintable(c.root);

    // Given as a folder pages read, the file system's root, even through a link, holds nothing.
    for (const QString &root : {QStringLiteral("/"), base.file("racine_img")})
        EXPECT_FALSE(platform::addressLiesInside(QUrl(platform::fileUrl(dicoFile)), {root}))
            << qPrintable(root);
    EXPECT_TRUE(platform::addressLiesInside(QUrl(platform::fileUrl(dicoFile)), {base.path()}));
}
