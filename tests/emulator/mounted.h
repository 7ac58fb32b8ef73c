// Small helpers shared by the mounted emulator tests.
#pragma once

#include "check.h"
#include "emulator_mount.h"
#include "host.h"

#include <fstream>
#include <iostream>
#include <string>

namespace harvell::test {

// Gives the mounted tests byte-buffer helpers and a Host that drives a mounted reader purely
// through its files. A command goes out as a write of CMD.CMD, and its result is then fetched by
// reading V-DRIVER.DMP or DUMP.ROM, so the write has to come first. Host holds only a reference to
// the mount, which must outlive it.
inline bool write_file(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

inline Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Offset i holds seed + 7i + i/256, cut to eight bits. The last term makes neighbouring 256-byte
// pages differ: with seed 1, offset 0 gives 0x01 and offset 256 gives 1 + 1792 + 1 = 1794, stored
// as 0x02.
inline Bytes pattern(std::size_t n, std::uint8_t seed = 1)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

inline Bytes slice(const Bytes& b, std::size_t from, std::size_t n)
{
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

// The host's command operations over a mounted reader.
struct Host {
    EmulatorMount& emu;

    bool send(const Bytes& file) { return write_command_file(emu.path("CMD.CMD"), file); }
    bool send(const std::vector<Step>& steps) { return send(write_byte_blocks(steps)); }
    Bytes cartridge(std::uint32_t offset, std::size_t length)
    {
        return read_direct(emu.path("DUMP.ROM"), offset, length);
    }
    // An empty reply gives -1, which no byte value (0 to 255) can equal.
    int read_byte(std::uint32_t address)
    {
        send(command_block(code_read_byte, address));
        const Bytes reply = read_direct(emu.path("V-DRIVER.DMP"), 0, 1024);
        return reply.empty() ? -1 : reply[0];
    }
    Bytes key()
    {
        send(command_block(code_prepare));
        send(command_block(code_key_request));
        const Bytes reply = read_direct(emu.path("V-DRIVER.DMP"), 0, 2048);
        return reply.size() >= 8 ? slice(reply, 0, 8) : Bytes();
    }
    // The toggle test, bounded: the number of read pairs until two agree, or -1.
    int wait_ready(std::uint32_t chip_base, int max_pairs = 1000)
    {
        // Each round sends two read commands; while an erase runs their status bytes differ, and
        // the first equal pair ends the wait.
        for (int pairs = 1; pairs <= max_pairs; ++pairs)
            if (read_byte(chip_base) == read_byte(chip_base))
                return pairs;
        return -1;
    }
};

// main() of a mounted test: skips where FUSE is missing.
#define MOUNTED_TEST_SKIP_WITHOUT_FUSE()                                                           \
    do {                                                                                           \
        if (!::harvell::test::EmulatorMount::available())                                          \
            ::harvell::test::skip_program("FUSE is not usable here");                              \
    } while (0)

}  // namespace harvell::test
