/*
 * Builds 512-byte command blocks and carries them to and from files with plain system calls. Lists
 * of address and value steps become one block each, bulk data is cut into pieces with a length
 * field, and both paths end in stamp(), which seals the block. The bytes then go to one of three
 * writers that differ in how they open, truncate and close the file; replies come back through an
 * uncached read. A separate helper enciphers a 256-byte header in place.
 */
#include "host.h"

#include <fcntl.h>
#include <gcrypt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace harvell::test {

std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        // Bits leave from the top and a set one folds in 0x1021: a lone byte 0x01 starts as
        // 0x0100, reaches 0x8000 after seven shifts and ends as 0x1021.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Must come last on a block, since the CRC covers bytes 0 to 509, marker included. The CRC is
// stored high byte first, unlike the code and address fields.
void stamp(std::uint8_t* block)
{
    block[0] = 0x5A;
    const std::uint16_t crc = crc16_xmodem(block, 510);
    block[510] = static_cast<std::uint8_t>(crc >> 8);
    block[511] = static_cast<std::uint8_t>(crc);
}

Bytes command_block(std::uint16_t code, std::uint32_t address, std::uint8_t value)
{
    Bytes b(512, 0);
    b[1] = static_cast<std::uint8_t>(code);
    b[2] = static_cast<std::uint8_t>(code >> 8);
    b[3] = static_cast<std::uint8_t>(address);
    b[4] = static_cast<std::uint8_t>(address >> 8);
    b[5] = static_cast<std::uint8_t>(address >> 16);
    b[6] = value;
    stamp(b.data());
    return b;
}

Bytes write_data_blocks(std::uint32_t address, const Bytes& data)
{
    Bytes out;
    for (std::size_t done = 0; done < data.size();) {
        // 502 is what 512 leaves after 8 header bytes and 2 of CRC. 1000 bytes give blocks of 502
        // and 498, the second addressed 502 further on; empty data gives no block.
        const std::size_t n = std::min<std::size_t>(502, data.size() - done);
        Bytes b(512, 0xFF);
        b[1] = 0x08;
        b[2] = 0x04;
        const std::uint32_t a = address + static_cast<std::uint32_t>(done);
        b[3] = static_cast<std::uint8_t>(a);
        b[4] = static_cast<std::uint8_t>(a >> 8);
        b[5] = static_cast<std::uint8_t>(a >> 16);
        b[6] = static_cast<std::uint8_t>(n);
        b[7] = static_cast<std::uint8_t>(n >> 8);
        std::memcpy(b.data() + 8, data.data() + done, n);
        stamp(b.data());
        out.insert(out.end(), b.begin(), b.end());
        done += n;
    }
    return out;
}

Bytes write_byte_blocks(const std::vector<Step>& steps)
{
    Bytes out;
    for (const Step& s : steps)
        out = out + command_block(code_write_byte, s.address, s.value);
    return out;
}

std::vector<Step> reset_steps(std::uint32_t base)
{
    return {{base + 0x5555, 0xAA}, {base + 0x2AAA, 0x55}, {base + 0x5555, 0xF0}};
}

std::vector<Step> id_mode_steps(std::uint32_t base)
{
    return {{base + 0x5555, 0xAA}, {base + 0x2AAA, 0x55}, {base + 0x5555, 0x90}};
}

// Nine steps: the reset first, so the chip is back in read mode, then the six-write erase
// sequence. The sector is a full address, not an offset from base.
std::vector<Step> sector_erase_steps(std::uint32_t base, std::uint32_t sector)
{
    std::vector<Step> steps = reset_steps(base);
    const std::vector<Step> erase
        = {{base + 0x5555, 0xAA}, {base + 0x2AAA, 0x55}, {base + 0x5555, 0x80},
           {base + 0x5555, 0xAA}, {base + 0x2AAA, 0x55}, {sector, 0x30}};
    steps.insert(steps.end(), erase.begin(), erase.end());
    return steps;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void encipher_header(const std::uint8_t* key, std::uint8_t* data)
{
    gcry_check_version(nullptr);
    gcry_cipher_hd_t cipher = nullptr;
    gcry_cipher_open(&cipher, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0);
    // Has to precede setkey, which otherwise reports an error for keys Blowfish counts as weak.
    gcry_cipher_ctl(cipher, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    gcry_cipher_setkey(cipher, key, 8);
    for (std::uint8_t* block = data; block < data + 256; block += 8) {
        // libgcrypt reads each half of a block as a big-endian word; reversing the bytes before
        // and after makes the halves little-endian.
        std::reverse(block, block + 4);
        std::reverse(block + 4, block + 8);
        gcry_cipher_encrypt(cipher, block, 8, nullptr, 0);
        std::reverse(block, block + 4);
        std::reverse(block + 4, block + 8);
    }
    gcry_cipher_close(cipher);
}

namespace {

bool write_all(int fd, const Bytes& data)
{
    return write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
}

}  // namespace

bool write_command_file(const std::string& path, const Bytes& data)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = data.empty() || write_all(fd, data);
    // The call stands before ok so that fsync, and close below, run even after a failed write.
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

bool write_command_file_wine_style(const std::string& path, const Bytes& data)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0)
        return false;
    // Truncation is a request of its own here, after an open without O_TRUNC.
    bool ok = ftruncate(fd, 0) == 0;
    ok = (data.empty() || write_all(fd, data)) && ok;
    return close(fd) == 0 && ok;
}

bool write_command_file_shell_style(const std::string& path, const Bytes& data)
{
    const int first = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (first < 0)
        return false;
    // Closing the first descriptor makes the file see a close before any data, while the duplicate
    // keeps it open for the write.
    const int fd = dup(first);
    bool ok = fd >= 0 && close(first) == 0;
    if (fd < 0)
        return false;
    ok = (data.empty() || write_all(fd, data)) && ok;
    return close(fd) == 0 && ok;
}

Bytes read_direct(const std::string& path, std::uint64_t offset, std::size_t length, bool* ok)
{
    if (ok)
        *ok = false;
    // O_DIRECT bypasses the page cache, so old cached contents are not returned; it is also why
    // the buffer is aligned to 4096.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0)
        return {};
    const std::size_t aligned = (length + 4095) / 4096 * 4096;
    void* raw = nullptr;
    if (posix_memalign(&raw, 4096, aligned ? aligned : 4096) != 0) {
        close(fd);
        return {};
    }
    std::unique_ptr<void, decltype(&std::free)> buffer(raw, &std::free);
    const ssize_t n = pread(fd, raw, length, static_cast<off_t>(offset));
    close(fd);
    if (n < 0)
        return {};
    if (ok)
        *ok = true;
    const auto* bytes = static_cast<const std::uint8_t*>(raw);
    return Bytes(bytes, bytes + std::min<std::size_t>(static_cast<std::size_t>(n), length));
}

}  // namespace harvell::test
