#include "cart/crc32.h"

#include <array>

namespace harvell {
namespace {

constexpr std::uint32_t crc32_polynomial = 0xEDB88320u;

// Built at compile time, so two threads can never see it half-filled.
constexpr std::array<std::uint32_t, 256> make_crc32_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int step = 0; step < 8; ++step)
            value = (value & 1u) ? (value >> 1) ^ crc32_polynomial : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crc32_table = make_crc32_table();
static_assert(crc32_table[1] == 0x77073096u, "CRC-32 table entry 1");
static_assert(crc32_table[255] == 0x2D02EF8Du, "CRC-32 table entry 255");

}  // namespace

std::uint32_t crc32(int length, const std::uint8_t* data)
{
    if (length <= 0)
        return 0;
    std::uint32_t value = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i)
        value = (value >> 8) ^ crc32_table[(value ^ data[i]) & 0xFFu];
    return value ^ 0xFFFFFFFFu;
}

}  // namespace harvell
