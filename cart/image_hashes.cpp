/*
 * Computes an image's CRC-32 and its libgcrypt digests, each in its own pass over the bytes.
 * hash_image calls digest_hex once per digest, so one that libgcrypt refuses is left empty without
 * affecting the others.
 */
#include "cart/image_hashes.h"

#include "cart/crc32.h"
#include "cart/gcrypt_setup.h"

#include <gcrypt.h>

#include <vector>

namespace harvell {

namespace {

int algorithm_of(Digest digest)
{
    switch (digest) {
    case Digest::md5: return GCRY_MD_MD5;
    case Digest::sha1: return GCRY_MD_SHA1;
    case Digest::sha256: return GCRY_MD_SHA256;
    }
    return GCRY_MD_NONE;
}

}  // namespace

std::string digest_hex(Digest digest, const std::uint8_t* data, std::size_t size)
{
    const int algorithm = algorithm_of(digest);
    // Both tests come before the length and hash calls: gcry_md_hash_buffer returns no error, so a
    // refused algorithm has to be caught here.
    if (!libgcrypt_ready() || gcry_md_test_algo(algorithm) != 0)
        return {};
    std::vector<unsigned char> bytes(gcry_md_get_algo_dlen(algorithm));
    gcry_md_hash_buffer(algorithm, bytes.data(), data, size);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // High nibble first: 0xA7 gives "a7".
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

ImageHashes hash_image(const std::uint8_t* data, std::size_t size)
{
    ImageHashes hashes;
    hashes.crc32 = crc32_continue(0, data, size);
    hashes.md5 = digest_hex(Digest::md5, data, size);
    hashes.sha1 = digest_hex(Digest::sha1, data, size);
    hashes.sha256 = digest_hex(Digest::sha256, data, size);
    return hashes;
}

}  // namespace harvell
