// The reader's header key: the 8-byte keys it hands out, and the deciphering of the
// enciphered header blocks that arrive under the last of them.
#pragma once

#include <array>
#include <cstdint>

namespace harvell::emulator {

using HeaderKey = std::array<std::uint8_t, 8>;

HeaderKey random_header_key();

// Deciphers one 8-byte block in place: Blowfish (ECB) whose two 32-bit halves are taken
// little-endian, i.e. standard Blowfish on the bytes of each 4-byte group reversed.
void decipher_header_block(const HeaderKey& key, std::uint8_t* block);

}  // namespace harvell::emulator
