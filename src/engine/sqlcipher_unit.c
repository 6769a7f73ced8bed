/* The engine (SQLCipher's one-file source) as the program compiles it. Its OpenSSL provider
 * fetches the page cipher and the page MAC by name for every page it reads or writes, and the
 * MAC's digest again through its parameters: lookups under a lock each time, which made a
 * whole read of a large file a sixth slower than with the engine's earlier provider. Here they
 * are fetched once: the AES-256-CBC cipher and the HMAC algorithm once per process, and each
 * thread keeps one MAC context, keyed again for every page (its digest fetched again only when
 * another one is asked). What is computed is the same. */
/* The engine's own feature macros, before any system header. */
#define _LARGE_FILE 1
#define _FILE_OFFSET_BITS 64
#define _LARGEFILE_SOURCE 1
#define _GNU_SOURCE

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <pthread.h>
#include <string.h>

static EVP_MAC *verbaro_hmac = NULL;
static EVP_CIPHER *verbaro_aes = NULL;
static pthread_once_t verbaro_fetched = PTHREAD_ONCE_INIT;

static void verbaro_fetch(void) {
    verbaro_hmac = EVP_MAC_fetch(NULL, "HMAC", NULL);
    verbaro_aes = EVP_CIPHER_fetch(NULL, "AES-256-CBC", NULL);
}

/* The cipher: fetched once and kept for the process (each context holds its own reference). */
static const EVP_CIPHER *verbaro_aes_256_cbc(void) {
    pthread_once(&verbaro_fetched, verbaro_fetch);
    return verbaro_aes ? verbaro_aes : EVP_aes_256_cbc();
}

static EVP_MAC *verbaro_mac_fetch(OSSL_LIB_CTX *libctx, const char *algorithm, const char *properties) {
    if (libctx == NULL && properties == NULL && strcmp(algorithm, "HMAC") == 0) {
        pthread_once(&verbaro_fetched, verbaro_fetch);
        if (verbaro_hmac && EVP_MAC_up_ref(verbaro_hmac)) return verbaro_hmac;
    }
    return EVP_MAC_fetch(libctx, algorithm, properties);
}

/* This thread's kept HMAC context, the digest it was last given, and whether it is in use. It is
 * left to the process's end (freeing it when a thread ends could come after the library's own
 * cleanup at exit). */
static _Thread_local EVP_MAC_CTX *verbaro_kept = NULL;
static _Thread_local char verbaro_kept_digest[16];
static _Thread_local int verbaro_kept_lent = 0;

static EVP_MAC_CTX *verbaro_mac_ctx_new(EVP_MAC *mac) {
    if (mac == NULL || mac != verbaro_hmac || verbaro_kept_lent) return EVP_MAC_CTX_new(mac);
    if (verbaro_kept == NULL) {
        verbaro_kept = EVP_MAC_CTX_new(mac);
        verbaro_kept_digest[0] = '\0';
        if (verbaro_kept == NULL) return NULL;
    }
    verbaro_kept_lent = 1;
    return verbaro_kept;
}

static void verbaro_mac_ctx_free(EVP_MAC_CTX *ctx) {
    if (ctx != NULL && ctx == verbaro_kept) {
        verbaro_kept_lent = 0;
        return;
    }
    EVP_MAC_CTX_free(ctx);
}

static int verbaro_mac_init(EVP_MAC_CTX *ctx, const unsigned char *key, size_t keylen, const OSSL_PARAM params[]) {
    if (ctx == NULL || ctx != verbaro_kept || key == NULL) return EVP_MAC_init(ctx, key, keylen, params);
    const OSSL_PARAM *digest = params ? OSSL_PARAM_locate_const(params, OSSL_MAC_PARAM_DIGEST) : NULL;
    const char *name = NULL;
    if (digest == NULL || params[1].key != NULL || !OSSL_PARAM_get_utf8_string_ptr(digest, &name) ||
        strlen(name) >= sizeof verbaro_kept_digest) {
        verbaro_kept_digest[0] = '\0';
        return EVP_MAC_init(ctx, key, keylen, params);
    }
    /* The same digest as last time: only the key is set again, which starts the MAC anew. */
    if (strcmp(verbaro_kept_digest, name) == 0) return EVP_MAC_init(ctx, key, keylen, NULL);
    verbaro_kept_digest[0] = '\0';
    const int rc = EVP_MAC_init(ctx, key, keylen, params);
    if (rc) strcpy(verbaro_kept_digest, name);
    return rc;
}

#define EVP_aes_256_cbc verbaro_aes_256_cbc
#define EVP_MAC_fetch verbaro_mac_fetch
#define EVP_MAC_CTX_new verbaro_mac_ctx_new
#define EVP_MAC_CTX_free verbaro_mac_ctx_free
#define EVP_MAC_init verbaro_mac_init

#include "sqlite3.c"

#include "engine_keys.h"

int verbaro_key_as(sqlite3 *fresh, sqlite3 *keyed) {
    void *keys = NULL;
    int size = 0;
    sqlcipherCodecGetKey(keyed, 0, &keys, &size);
    if (keys == NULL || size <= 0) return SQLITE_NOMEM;
    const int rc = sqlite3_key(fresh, keys, size);
    sqlcipher_free(keys, (sqlite3_uint64)size);
    return rc;
}

int verbaro_system_descriptor(sqlite3_file *file) {
    if (file == NULL || file->pMethods != &posixIoMethods) return -1;
    return ((unixFile *)file)->h;
}
