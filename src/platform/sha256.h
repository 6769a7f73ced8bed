#pragma once
// SHA-256 of bytes given in pieces, through the cipher's own library, which uses the processor's
// instructions for it: the checksums of whole files and of the copies made of them; and the
// keyed MAC that proves a record this program's own.
#include <QByteArray>
#include <QtGlobal>

struct evp_md_ctx_st;

namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const char *data, qint64 size);
    // The hexadecimal digest of what was added; empty when the library failed.
    QByteArray hex();

private:
    evp_md_ctx_st *ctx_;
    bool ok_ = false;
};

// The HMAC-SHA-256 of `data` under `key`, in hexadecimal; empty when the library failed.
QByteArray hmacSha256Hex(const QByteArray &key, const QByteArray &data);

// True when the two texts are equal, compared in a time that does not depend on where they differ.
bool sameInConstantTime(const QByteArray &a, const QByteArray &b);

}  // namespace platform
