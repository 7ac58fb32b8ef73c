/*
 * Computes CRC-32 eight bytes at a time from tables built at compile time, then finishes the last
 * 0 to 7 bytes singly. crc32 is a guarded call of crc32_continue, which first undoes the final
 * inversion of the CRC it is given and so resumes where an earlier call stopped.
 */
#include "cart/crc32.h"

#include <array>

namespace harvell {
namespace {

constexpr std::uint32_t crc32_polynomial = 0xEDB88320u;

using Crc32Table = std::array<std::uint32_t, 256>;

// Eight tables, for eight bytes a step: table k advances a byte's CRC over k more zero bytes.
// Built at compile time, so two threads can never see them half-filled.
constexpr std::array<Crc32Table, 8> make_crc32_tables()
{
    std::array<Crc32Table, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int step = 0; step < 8; ++step)
            value = (value & 1u) ? (value >> 1) ^ crc32_polynomial : value >> 1;
        tables[0][i] = value;
    }
    // Runs each entry of the previous table through one more zero byte, so table k - 1 must be
    // complete before table k.
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFFu];
    return tables;
}

constexpr std::array<Crc32Table, 8> crc32_tables = make_crc32_tables();
static_assert(crc32_tables[0][1] == 0x77073096u, "CRC-32 table entry 1");
static_assert(crc32_tables[0][255] == 0x2D02EF8Du, "CRC-32 table entry 255");

std::uint32_t little_endian_word(const std::uint8_t* bytes)
{
    // Built by shifts, so neither the host's byte order nor the alignment of bytes matters.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

}  // namespace

std::uint32_t crc32_continue(std::uint32_t crc, const std::uint8_t* data, std::size_t length)
{
    const auto& t = crc32_tables;
    std::uint32_t value = crc ^ 0xFFFFFFFFu;
    for (; length >= 8; data += 8, length -= 8) {
        // The running value folds into the first four bytes only. Byte 0 has seven more after it
        // in this step and takes table 7; byte 7 has none and takes table 0.
        const std::uint32_t low = value ^ little_endian_word(data);
        const std::uint32_t high = little_endian_word(data + 4);
        value = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu]
            ^ t[4][low >> 24] ^ t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu]
            ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; length > 0; ++data, --length)
        value = (value >> 8) ^ t[0][(value ^ *data) & 0xFFu];
    return value ^ 0xFFFFFFFFu;
}

std::uint32_t crc32(int length, const std::uint8_t* data)
{
    // A negative length would turn into a huge std::size_t in the cast below.
    if (length <= 0)
        return 0;
    return crc32_continue(0, data, std::size_t(length));
}

}  // namespace harvell
