#include "cart/header_cipher.h"

namespace harvell {
namespace {

std::uint32_t load_le32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

void store_le32(std::uint32_t value, std::uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

void encipher_header(const std::uint8_t* key, std::uint8_t* data)
{
    // A fresh state per call: the key changes with every flash run.
    BlowfishState state;
    blowfish_init(state, key, header_key_length);
    for (int offset = 0; offset < header_cipher_length; offset += 8) {
        std::uint32_t left = load_le32(data + offset);
        std::uint32_t right = load_le32(data + offset + 4);
        blowfish_encipher(state, left, right);
        store_le32(left, data + offset);
        store_le32(right, data + offset + 4);
    }
}

}  // namespace harvell
