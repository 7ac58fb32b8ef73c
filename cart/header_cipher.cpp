#include "cart/header_cipher.h"

#include "cart/gcrypt_setup.h"

#include <gcrypt.h>

#include <algorithm>
#include <array>

namespace harvell {
namespace {

class Cipher {
public:
    Cipher() = default;
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    ~Cipher() { gcry_cipher_close(handle); }

    gcry_cipher_hd_t handle = nullptr;
};

// libgcrypt's Blowfish takes each half big-endian; the cartridge's halves are little-endian.
void reverse_halves(std::array<std::uint8_t, header_cipher_length>& blocks)
{
    for (auto half = blocks.begin(); half != blocks.end(); half += 4)
        std::reverse(half, half + 4);
}

}  // namespace

bool encipher_header(const std::uint8_t* key, std::uint8_t* data)
{
    if (!libgcrypt_ready())
        return false;
    Cipher cipher;
    if (gcry_cipher_open(&cipher.handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0))
        return false;
    // The reader's keys are random, and about one in 15 000 is one that libgcrypt calls weak
    // (a value twice in an S-box). The reader uses it all the same, and so must we.
    if (gcry_cipher_ctl(cipher.handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1))
        return false;
    const gcry_error_t keyed = gcry_cipher_setkey(cipher.handle, key, header_key_length);
    if (keyed && gcry_err_code(keyed) != GPG_ERR_WEAK_KEY)
        return false;

    std::array<std::uint8_t, header_cipher_length> header;
    std::copy_n(data, header.size(), header.begin());
    reverse_halves(header);
    if (gcry_cipher_encrypt(cipher.handle, header.data(), header.size(), nullptr, 0))
        return false;
    reverse_halves(header);
    std::copy(header.begin(), header.end(), data);
    return true;
}

}  // namespace harvell
