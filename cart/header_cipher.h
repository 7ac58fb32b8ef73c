// Blowfish encipherment of an image's first 256 bytes under the reader's 8-byte key.
// Block halves are read and written little-endian.
#pragma once

#include <cstdint>

namespace harvell {

constexpr int header_cipher_length = 256;
constexpr int header_key_length = 8;

struct BlowfishState {
    std::uint32_t p[18];
    std::uint32_t s[4][256];
};

void blowfish_init(BlowfishState& state, const std::uint8_t* key, int key_length);
void blowfish_encipher(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right);

// Enciphers data[0..255] in place (ECB, 32 blocks); byte 256 on is untouched.
void encipher_header(const std::uint8_t* key, std::uint8_t* data);

}  // namespace harvell
