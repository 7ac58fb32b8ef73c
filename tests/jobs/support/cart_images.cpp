/*
 * Builds cartridge images in memory and steers their CRC-32 to a wanted value. An image starts as
 * a pattern, over which the licence text and the header fields are laid; four of its bytes can
 * then be solved for so that the checksum matches. The solving has to come last, since a later
 * change to the covered bytes alters the CRC again. Two small helpers move byte arrays to and from
 * disk.
 */
#include "cart_images.h"

#include "cart/crc32.h"

#include <QFile>

#include <array>
#include <stdexcept>

namespace harvell::test {

namespace {

std::uint32_t crc_of(const QByteArray& data, int length)
{
    return crc32(length, reinterpret_cast<const std::uint8_t*>(data.constData()));
}

}  // namespace

QByteArray make_image(int size, int game_id, int system_code, const QByteArray& title)
{
    QByteArray image(size, '\0');
    // The i >> 12 term tells 4 KiB blocks apart, as i * 7 alone repeats every 256 bytes: offset
    // 0x1000 computes 34 where offset 0 computes 3.
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 7 + (i >> 12) * 31 + 3) & 0xFF);
    const QByteArray licence(" LICENSED BY SNK CORPORATION");
    for (int i = 0; i < licence.size() && i < size; ++i)
        image[i] = licence[i];
    if (size >= 0x30) {
        // Low byte first: id 0x1234 is stored as 0x34, 0x12. Byte 0x22 keeps its pattern value.
        image[0x20] = char(game_id & 0xFF);
        image[0x21] = char((game_id >> 8) & 0xFF);
        image[0x23] = char(system_code);
        for (int i = 0; i < 12; ++i)
            image[0x24 + i] = i < title.size() ? title[i] : '\0';
    }
    return image;
}

// The CRC is affine in the data bits: flipping bit i of the patch flips a fixed set of CRC
// bits. Solving the 32 x 32 system over GF(2) gives the patch.
void force_crc(QByteArray& data, int length, int patch_offset, std::uint32_t target)
{
    if (patch_offset < 0 || patch_offset + 4 > length || length > data.size())
        throw std::invalid_argument("patch outside the checked range");
    for (int i = 0; i < 4; ++i)
        data[patch_offset + i] = '\0';
    const std::uint32_t base = crc_of(data, length);

    std::array<std::uint32_t, 32> effect{};
    for (int bit = 0; bit < 32; ++bit) {
        data[patch_offset + bit / 8] = char(1 << (bit % 8));
        // XOR with the base cancels the other data and leaves what this one patch bit contributes.
        effect[bit] = crc_of(data, length) ^ base;
        data[patch_offset + bit / 8] = '\0';
    }

    // Gaussian elimination; `chosen[b]` says which patch bits make up row b's effect.
    std::array<std::uint32_t, 32> chosen{};
    for (int bit = 0; bit < 32; ++bit)
        chosen[bit] = 1u << bit;
    std::uint32_t want = target ^ base;
    std::uint32_t patch = 0;
    for (int row = 0, pivot_bit = 31; pivot_bit >= 0; --pivot_bit) {
        int pivot = -1;
        for (int r = row; r < 32; ++r) {
            if (effect[r] >> pivot_bit & 1u) {
                pivot = r;
                break;
            }
        }
        if (pivot < 0)
            continue;
        std::swap(effect[row], effect[pivot]);
        std::swap(chosen[row], chosen[pivot]);
        // Clearing the bit from the rows above as well keeps later pivot rows from disturbing CRC
        // bits already settled in `want`.
        for (int r = 0; r < 32; ++r) {
            if (r != row && (effect[r] >> pivot_bit & 1u)) {
                effect[r] ^= effect[row];
                chosen[r] ^= chosen[row];
            }
        }
        if (want >> pivot_bit & 1u) {
            want ^= effect[row];
            patch ^= chosen[row];
        }
        ++row;
    }
    // A differing bit that found no pivot is still set here. The patch bytes are left zero on this
    // throw.
    if (want != 0)
        throw std::runtime_error("CRC cannot be forced with these bytes");
    for (int i = 0; i < 4; ++i)
        data[patch_offset + i] = char((patch >> (8 * i)) & 0xFF);
    if (crc_of(data, length) != target)
        throw std::logic_error("forced CRC does not hold");
}

bool write_file(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}  // namespace harvell::test
