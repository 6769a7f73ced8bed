#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

// The digest of bytes given in pieces is the one of the bytes whole, and the standard one.
TEST(Sha256, PiecesGiveTheStandardDigest) {
    platform::Sha256 empty;
    EXPECT_EQ(empty.hex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i) bytes += char(i * 7);
    platform::Sha256 pieces;
    for (qsizetype at = 0; at < bytes.size(); at += 65537)
        pieces.add(bytes.constData() + at, std::min<qsizetype>(65537, bytes.size() - at));
    EXPECT_EQ(pieces.hex(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
