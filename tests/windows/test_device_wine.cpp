// The Windows device layer against emulated readers behind drive letters (run under Wine by
// run_wine_tests.sh, which mounts the emulators, maps the letters and reads the emulators'
// logs). One scenario per run, named by the first argument:
//
//   find EXPECT NAME [LETTER:TYPE:LABEL]...   discovery finds EXPECT ("none": nothing) with
//                                             device name NAME, printing its "FW:" lines as
//                                             the window does; each LETTER must be present
//                                             with that drive type and volume label
//   channel ROOT CART KEY                     commands and replies through the reader at ROOT,
//                                             whose lock it holds;
//                                             CART: the cartridge's contents (a file on C:),
//                                             KEY: the reader's fixed key, 16 hex digits
//   strict ROOT                               reads that unbuffered access forbids are refused
//   flash ROOT CART TYPE PATTERN              ID probe (TYPE: the type byte, hex), sector
//                                             erases with ready polling, and 64 KiB of data
//                                             written at 0x10000, also saved to PATTERN
//                                             for the driver to compare with the cartridge;
//                                             then a write of no data
//
// The platform refuses unbuffered reads off the sector grid in every scenario, as Windows
// does; the strict scenario also shows what Wine makes of such a read without that.
#include "check.h"
#include "device/flash_ops.h"
#include "device/platform_win.h"
#include "device/reader_link.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace harvell;

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const prefix = "NGP";

WinPlatform& platform()
{
    static WinPlatform windows;
    return windows;
}

Bytes load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string type_name(DriveType type)
{
    switch (type) {
    case DriveType::Removable: return "removable";
    case DriveType::Fixed: return "fixed";
    case DriveType::Remote: return "remote";
    case DriveType::Optical: return "optical";
    case DriveType::Unknown: break;
    }
    return "unknown";
}

// Finds the reader and insists that it is the one at `root`.
bool attach(ReaderLink& link, const std::string& root)
{
    if (!CHECK(link.find_device(prefix).found()))
        return false;
    return CHECK_EQ(link.device_root(), root);
}

// The drive set-up the scenario relies on is really what Windows reports (a fixed drive that
// lost its label would pass "not found" for the wrong reason). The label is asked for here
// for every type: the platform layer reads it for removable drives only.
void check_drive(const std::vector<Drive>& drives, const std::string& expected)
{
    // LETTER:TYPE:LABEL, the label may hold colons.
    const std::string root = expected.substr(0, 2);
    const std::size_t type_end = expected.find(':', 2);
    const std::string type = expected.substr(2, type_end - 2);
    const std::string label = type_end == std::string::npos ? "" : expected.substr(type_end + 1);
    const auto drive = std::find_if(drives.begin(), drives.end(),
                                    [&](const Drive& d) { return d.root == root; });
    if (!CHECK(drive != drives.end())) {
        std::fprintf(stderr, "    drive %s is missing\n", root.c_str());
        return;
    }
    CHECK_EQ(type_name(drive->type), type);
    char volume_label[100] = {};
    GetVolumeInformationA((root + "\\").c_str(), volume_label, sizeof volume_label, nullptr,
                          nullptr, nullptr, nullptr, 0);
    CHECK_EQ(std::string(volume_label), label);
}

int run_find(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string expect = argv[2];
    const std::string name = argv[3];
    ReaderLink link(platform());
    const std::vector<Drive> drives = link.platform().drives();
    for (int i = 4; i < argc; ++i)
        check_drive(drives, argv[i]);
    const Discovery discovery = link.find_device(prefix);
    std::fputs(firmware_lines(discovery).c_str(), stdout);
    const bool found = discovery.found();
    if (expect == "none") {
        CHECK(!found);
        CHECK_EQ(link.device_root(), std::string());
    } else {
        CHECK(found);
        CHECK_EQ(link.device_root(), expect);
        CHECK_EQ(link.device_name(), name);
    }
    return harvell::test::finish();
}

bool parse_key(const std::string& hex, std::uint8_t* key)
{
    if (hex.size() != 16)
        return false;
    for (std::size_t i = 0; i < 8; ++i)
        key[i] = static_cast<std::uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
    return true;
}

// Commands go out in the order the driver script expects to find them in the emulator's log.
int run_channel(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const std::string root = argv[2];
    const Bytes cart = load(argv[3]);
    std::uint8_t key[8];
    if (!CHECK(cart.size() >= 0x30000) || !CHECK(parse_key(argv[4], key)))
        return 1;
    ReaderLink link(platform());
    if (!attach(link, root))
        return 1;

    // Held for the whole scenario, as a job holds it: Windows' byte-range locks are mandatory,
    // yet the reader's files must still read and write through other handles. A second lock is
    // refused while it is held, and taken once it is let go.
    LockAttempt held = link.lock_reader();
    CHECK(held.lock != nullptr);
    CHECK(link.lock_reader().in_use);

    CHECK(link.cmd_prepare());
    CHECK(link.cmd_write_byte(0x5555, 0xF0));
    CHECK(link.cmd_write_sequence({{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}}));

    const std::optional<std::uint8_t> byte = link.cmd_read_byte(0x012345);
    if (CHECK(byte.has_value()))
        CHECK_EQ(*byte, cart[0x012345]);

    std::vector<std::uint8_t> reply(key_reply_size, 0);
    CHECK_EQ(link.cmd_key_request(reply.data()), key_reply_size);
    CHECK(std::memcmp(reply.data(), key, sizeof key) == 0);

    // 64 KiB from the cartridge start, then three pieces further in.
    Bytes data(0x10000, 0);
    CHECK_EQ(link.read_cartridge(data.data(), data.size(), 0), data.size());
    CHECK(std::equal(data.begin(), data.end(), cart.begin()));
    Bytes pieces(3 * Platform::piece_size, 0);
    CHECK_EQ(link.read_cartridge(pieces.data(), pieces.size(), 0x20400), pieces.size());
    CHECK(std::equal(pieces.begin(), pieces.end(), cart.begin() + 0x20400));

    // The cartridge data file ends at 4 MiB: the piece past it comes back empty.
    Bytes tail(2 * Platform::piece_size, 0);
    CHECK_EQ(link.read_cartridge(tail.data(), tail.size(), 0x3FFC00), Platform::piece_size);

    held.lock.reset();
    CHECK(link.lock_reader().lock != nullptr);
    return harvell::test::finish();
}

int run_strict(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    ReaderLink link(platform());
    if (!attach(link, argv[2]))
        return 1;
    const std::string status = link.status_file();
    Bytes buffer(Platform::piece_size, 0xEE);

    // Sector-aligned positions pass, whether or not they are a multiple of 1024.
    CHECK_EQ(link.read_device_file(status, buffer.data(), buffer.size(), 0x8000),
             Platform::piece_size);
    CHECK(std::memcmp(buffer.data(), prefix, 3) == 0);
    CHECK_EQ(link.read_cartridge(buffer.data(), buffer.size(), 0x200), Platform::piece_size);

    // A position off the sector grid is refused before the read is issued, and the buffer
    // keeps what it held.
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    CHECK_EQ(link.read_device_file(status, buffer.data(), buffer.size(), 0x8000 + 100),
             std::size_t(0));
    CHECK_EQ(buffer[0], std::uint8_t(0xEE));
    CHECK_EQ(link.read_cartridge(buffer.data(), buffer.size(), 0x10001), std::size_t(0));

    // What the check stands in for: Wine itself serves the same read.
    platform().set_strict_unbuffered(false);
    const std::size_t lenient
        = link.read_device_file(status, buffer.data(), buffer.size(), 0x8000 + 100);
    std::printf("note: without the check Wine read %zu bytes at an unaligned position\n", lenient);
    return harvell::test::finish();
}

bool all_erased(const Bytes& data)
{
    return std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0xFF; });
}

// Bytes no flash cartridge holds by accident: neither erased nor a copy of the cartridge.
Bytes test_pattern(std::size_t size)
{
    Bytes data(size);
    std::uint32_t state = 0x12345678;
    for (std::uint8_t& b : data) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return data;
}

int run_flash(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    const Bytes cart = load(argv[3]);
    const auto type = static_cast<std::uint8_t>(std::strtoul(argv[4], nullptr, 16));
    if (!CHECK(cart.size() >= 0x20000))
        return 1;
    ReaderLink link(platform());
    if (!attach(link, argv[2]))
        return 1;
    FlashOps flash(link);
    CHECK(link.cmd_prepare());

    // ID probe: chip 0 shows maker, device and type bytes until the reset.
    Bytes piece(Platform::piece_size, 0);
    CHECK(send_id_mode(link, 0));
    CHECK_EQ(link.read_cartridge(piece.data(), piece.size(), 0), piece.size());
    const FlashId id{piece[0], piece[1], piece[3]};
    CHECK(classify(id).flash_cart);
    CHECK_EQ(id.type, type);
    CHECK(send_reset(link, 0));
    CHECK_EQ(link.read_cartridge(piece.data(), piece.size(), 0), piece.size());
    CHECK(std::equal(piece.begin(), piece.end(), cart.begin()));

    // Erases: the ready wait must outlast the reader's busy reads before the sector reads
    // back erased.
    Bytes sector(0x10000, 0);
    CHECK(flash.erase_sector(0, WaitHooks{}) == EraseOutcome::ready);
    CHECK_EQ(link.read_cartridge(sector.data(), sector.size(), 0), sector.size());
    CHECK(all_erased(sector));
    CHECK(flash.erase_sector_pair(1, WaitHooks{}) == EraseOutcome::ready);
    CHECK_EQ(link.read_cartridge(sector.data(), sector.size(), 0x10000), sector.size());
    CHECK(all_erased(sector));

    // 64 KiB in one write-data command file, read back through the cartridge data file.
    // Not at 0: the reader takes the first 256 bytes there as an enciphered header.
    const Bytes pattern = test_pattern(0x10000);
    CHECK(flash.write_data(0x10000, pattern.data(), pattern.size()));
    CHECK_EQ(link.read_cartridge(sector.data(), sector.size(), 0x10000), sector.size());
    CHECK(sector == pattern);
    // No data: an empty command file.
    CHECK(flash.write_data(0x30000, pattern.data(), 0));

    std::ofstream out(argv[5], std::ios::binary);
    out.write(reinterpret_cast<const char*>(pattern.data()),
              static_cast<std::streamsize>(pattern.size()));
    CHECK(out.good());
    return harvell::test::finish();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, int (*)(int, char**)> scenarios = {
        {"find", run_find},
        {"channel", run_channel},
        {"strict", run_strict},
        {"flash", run_flash},
    };
    platform().set_strict_unbuffered(true);
    const auto scenario = argc > 1 ? scenarios.find(argv[1]) : scenarios.end();
    const int status = scenario == scenarios.end() ? 2 : scenario->second(argc, argv);
    if (status == 2)
        std::fprintf(stderr,
                     "usage: test_device_wine find|channel|strict|flash ARGS (see source)\n");
    std::fflush(stdout);
    return status;
}
