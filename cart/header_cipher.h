// The header encipherment: Blowfish (ECB) of an image's first 256 bytes under the reader's
// 8-byte key, each 8-byte block taken as two 32-bit halves stored little-endian.
#pragma once

#include <cstdint>

namespace harvell {

constexpr int header_cipher_length = 256;
constexpr int header_key_length = 8;

// Enciphers data[0..255] in place, each block on its own; byte 256 on is untouched. key holds
// header_key_length bytes. False when libgcrypt cannot do it (older at run time than at build
// time, or without Blowfish); data is then as it was and must not be written to a cartridge.
[[nodiscard]] bool encipher_header(const std::uint8_t* key, std::uint8_t* data);

}  // namespace harvell
