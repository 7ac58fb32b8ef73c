// The hashes a dump is known by: CRC-32 (the databases' key) and the digests preservation
// records ask for, MD5, SHA-1 and SHA-256, all from libgcrypt but the CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace harvell {

enum class Digest { md5, sha1, sha256 };

// The digest of `size` bytes at `data` in lower-case hex; empty when libgcrypt cannot compute it.
std::string digest_hex(Digest digest, const std::uint8_t* data, std::size_t size);

struct ImageHashes {
    std::uint32_t crc32 = 0;
    std::string md5;  // each empty when libgcrypt cannot compute it
    std::string sha1;
    std::string sha256;
};

ImageHashes hash_image(const std::uint8_t* data, std::size_t size);

}  // namespace harvell
