/*
 * Wraps OpenSSL's digest and MAC calls so that a failure shows as an empty result. One flag runs
 * from the hasher's construction through the added pieces to the digest, and the first failed step
 * blocks those after it.
 */
#include "platform/sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace platform {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    ok_ = ctx_ && EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::add(const char *data, qint64 size) {
    ok_ = ok_ && EVP_DigestUpdate(ctx_, data, size_t(size)) == 1;
}

QByteArray Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok_ || EVP_DigestFinal_ex(ctx_, digest, &length) != 1) return {};
    // The context is finalised, so a later add does nothing and a second hex gives an empty
    // result.
    ok_ = false;  // the digest is given once
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

QByteArray hmacSha256Hex(const QByteArray &key, const QByteArray &data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.constData(), size_t(key.size()),
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), mac,
                   sizeof mac, &length))
        return {};
    return QByteArray(reinterpret_cast<const char *>(mac), int(length)).toHex();
}

bool sameInConstantTime(const QByteArray &a, const QByteArray &b) {
    // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace platform
