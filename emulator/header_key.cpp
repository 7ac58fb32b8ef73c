/*
 * Makes random 8-byte keys and deciphers header blocks with libgcrypt, which both entry points set
 * up on first use. A failure to open, key or run the cipher ends the process, so callers have no
 * error to check.
 */
#include "emulator/header_key.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace harvell::emulator {

namespace {

void init_gcrypt()
{
    // The static's initialiser runs once even when threads arrive together.
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) {
            std::fprintf(stderr, "ngp-reader-emu: libgcrypt too old\n");
            std::abort();
        }
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
}

// 01 02 03 04 05 06 07 08 becomes 04 03 02 01 08 07 06 05; a second call restores the order.
void reverse_groups(std::uint8_t* block)
{
    std::reverse(block, block + 4);
    std::reverse(block + 4, block + 8);
}

[[noreturn]] void cipher_failure(const char* what, gcry_error_t err)
{
    std::fprintf(stderr, "ngp-reader-emu: %s: %s\n", what, gcry_strerror(err));
    std::abort();
}

}  // namespace

HeaderKey random_header_key()
{
    init_gcrypt();
    HeaderKey key{};
    gcry_create_nonce(key.data(), key.size());
    return key;
}

void decipher_header_block(const HeaderKey& key, std::uint8_t* block)
{
    init_gcrypt();
    gcry_cipher_hd_t cipher = nullptr;
    gcry_error_t err = gcry_cipher_open(&cipher, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0);
    if (err)
        cipher_failure("Blowfish unavailable", err);
    // A random key may be one that libgcrypt calls weak; the reader uses it all the same.
    gcry_cipher_ctl(cipher, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    err = gcry_cipher_setkey(cipher, key.data(), key.size());
    // Setting the key may still report it as weak after weak keys were allowed, so that one code
    // is no failure.
    if (err && gcry_err_code(err) != GPG_ERR_WEAK_KEY)
        cipher_failure("Blowfish key", err);
    reverse_groups(block);
    err = gcry_cipher_decrypt(cipher, block, 8, nullptr, 0);
    if (err)
        cipher_failure("Blowfish decipher", err);
    reverse_groups(block);
    gcry_cipher_close(cipher);
}

}  // namespace harvell::emulator
