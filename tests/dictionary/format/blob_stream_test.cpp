// A document streamed into a cell passes the connection's gate of writes as every other write
// does: asked once, and told when the run of writes has ended.
#include "dictionary/format/blob_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <memory>

#include "platform/database.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using BlobStream = testsupport::DictionaryTest;

namespace {

// A gate that lets every write through and counts what it is asked and told.
struct CountingGate : platform::WriteGate {
    int *admitted, *ended;
    CountingGate(int *a, int *e) : admitted(a), ended(e) {}
    bool admit(QString &) override { return ++*admitted, true; }
    bool admitsAtOnce() const override { return false; }
    void writesEnded() override { ++*ended; }
};

}  // namespace

TEST_F(BlobStream, AStreamedDocumentEndsItsRunOfWritesSoThatTheNextWriteIsAskedAgain) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    platform::Database &db = *app.DB;
    int admitted = 0, ended = 0;
    db.setWriteGate(std::make_unique<CountingGate>(&admitted, &ended));
    for (const int size : {2500, 0}) {
        for (const bool inTransaction : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, in a transaction: " << inTransaction);
            admitted = ended = 0;
            QByteArray document = testsupport::patternedBytes(size);
            QBuffer source(&document);
            source.open(QIODevice::ReadOnly);
            std::unique_ptr<platform::Transaction> tx;
            if (inTransaction) tx = std::make_unique<platform::Transaction>(db);
            ASSERT_EQ(writeBlobFromStream(db, QStringLiteral("pdf"), 1, source), BlobWrite::Written);
            if (tx) tx->commit();
            EXPECT_EQ(ended, admitted) << "every run of writes the gate let through has ended";
            EXPECT_FALSE(db.writesAdmittedAtOnce());
            EXPECT_EQ(db.readBlob(QStringLiteral("Verbaro"), QStringLiteral("pdf"), 1), document);
            const int before = admitted;
            db.execute(QStringLiteral("UPDATE Verbaro SET pdfname = 'x' WHERE ID = 1"));
            EXPECT_EQ(admitted, before + 1) << "the next write is asked at the gate";
        }
    }
}
