// The chip probe over an in-memory reader: the command files of an ID read, the ID bytes it
// returns (also after a short or failed read), and the cartridge size from both chips' IDs.
#include "check.h"
#include "device/chip_probe.h"
#include "fake_platform.h"

#include <cstdio>

using namespace harvell;
using harvell::test::Block;
using harvell::test::Bytes;
using harvell::test::decode;
using harvell::test::FakePlatform;
using harvell::test::status_file_with_firmware;

namespace {

const std::string cartridge_path = "R:/DUMP.ROM";

// A found reader whose cartridge data file shows `chip0` at 0 and `chip1` at 0x200000 (maker,
// device, -, type), as chips in ID mode do.
struct Reader {
    FakePlatform platform;
    ReaderLink link{platform};

    explicit Reader(Bytes chip0 = {}, Bytes chip1 = {})
    {
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files["R:/V-DRIVER.DMP"] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        Bytes cartridge(0x400000, 0xFF);
        std::copy(chip0.begin(), chip0.end(), cartridge.begin());
        std::copy(chip1.begin(), chip1.end(), cartridge.begin() + 0x200000);
        platform.files[cartridge_path] = cartridge;
        platform.writes.clear();
        platform.read_files.clear();
    }

    std::vector<std::vector<Block>> command_files() const
    {
        std::vector<std::vector<Block>> files;
        for (const Bytes& file : platform.command_files())
            files.push_back(decode(file));
        return files;
    }
};

std::vector<Block> writes(std::uint32_t base, std::vector<std::uint8_t> values)
{
    const std::uint32_t addresses[] = {0x5555, 0x2AAA, 0x5555};
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < values.size(); ++i)
        blocks.push_back({0x0208, base + addresses[i % 3], values[i]});
    return blocks;
}

// The reset after every ID read: three command files of one write each.
std::vector<std::vector<Block>> single_resets(std::uint32_t base)
{
    return {writes(base, {0xAA}), {{0x0208, base + 0x2AAA, 0x55}}, {{0x0208, base + 0x5555, 0xF0}}};
}

std::vector<std::vector<Block>> then(std::vector<std::vector<Block>> first,
                                     const std::vector<std::vector<Block>>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void id_reads_send_their_command_files_and_return_the_bytes()
{
    Reader reader({0x98, 0x2F, 0x00, 0x85}, {0xEC, 0x2C, 0x00, 0x01});
    const FlashIdRead chip0 = read_flash_id(reader.link, 0);
    CHECK(chip0.complete());
    CHECK_EQ(chip0.id.maker, std::uint8_t{0x98});
    CHECK_EQ(chip0.id.device, std::uint8_t{0x2F});
    CHECK_EQ(chip0.id.type, std::uint8_t{0x85});
    CHECK(reader.command_files() == then({writes(0, {0xAA, 0x55, 0x90})}, single_resets(0)));
    CHECK(reader.platform.read_files == std::vector<std::string>{cartridge_path});

    Reader again({}, {0xEC, 0x2C, 0x00, 0x01});
    const FlashIdRead chip1 = read_flash_id(again.link, 0x200000, IdModeEntry::reset_then_id_mode);
    CHECK_EQ(chip1.id.maker, std::uint8_t{0xEC});
    CHECK_EQ(chip1.id.type, std::uint8_t{0x01});
    CHECK(
        again.command_files()
        == then({writes(0x200000, {0xAA, 0x55, 0xF0, 0xAA, 0x55, 0x90})}, single_resets(0x200000)));
}

void a_short_or_failed_read_shows_zeros_and_still_resets()
{
    Reader short_file;
    short_file.platform.files[cartridge_path] = {0x98, 0x2F};
    const FlashIdRead got_two = read_flash_id(short_file.link, 0);
    CHECK_EQ(got_two.count, 2u);
    CHECK(!got_two.complete());
    CHECK_EQ(got_two.id.maker, std::uint8_t{0x98});
    CHECK_EQ(got_two.id.type, std::uint8_t{0});

    Reader no_file;
    no_file.platform.files.erase(cartridge_path);
    const FlashIdRead nothing = read_flash_id(no_file.link, 0);
    CHECK_EQ(nothing.count, 0u);
    CHECK_EQ(nothing.id.maker, std::uint8_t{0});
    CHECK(!classify(nothing.id).writable);
    const auto files = no_file.command_files();
    CHECK((std::vector<std::vector<Block>>(files.end() - 3, files.end()) == single_resets(0)));
}

struct SizeRow {
    Bytes chip0;
    Bytes chip1;
    std::uint32_t size;
};

void cartridge_size_from_both_chips()
{
    const SizeRow rows[] = {
        {{0x98, 0x2F}, {0x98, 0x2F}, 0x400000},
        {{0x98, 0x2F}, {}, 0x200000},  // erased bytes at chip 1: no chip there
        {{}, {0xB0, 0x2C}, 0x100000},
        {{0xEC, 0xAB}, {0xEC, 0xAB}, 0x100000},
        {{0x98, 0x12}, {0x12, 0x2F}, 0},
        {{}, {}, 0},
    };
    for (const SizeRow& row : rows) {
        Reader reader(row.chip0, row.chip1);
        CHECK_EQ(cartridge_size_by_chip_ids(reader.link), row.size);
        // Each chip in turn, back in read mode before the next is asked.
        const auto files = reader.command_files();
        CHECK((files
               == then(then({writes(0, {0xAA, 0x55, 0x90})}, single_resets(0)),
                       then({writes(0x200000, {0xAA, 0x55, 0x90})}, single_resets(0x200000)))));
    }

    // A chip read short counts as absent.
    Reader reader({0x98, 0x2F});
    reader.platform.files[cartridge_path].resize(0x200000 + 100);
    CHECK_EQ(cartridge_size_by_chip_ids(reader.link), 0x200000u);
}

// Every chip size ends in the same four blocks and is covered without a gap.
void sector_maps_of_the_three_chip_sizes()
{
    struct Row {
        std::uint32_t size;
        std::size_t count;
        std::uint32_t top_blocks_at;
    };
    const Row rows[] = {{0x80000, 11, 0x70000}, {0x100000, 19, 0xF0000}, {0x200000, 35, 0x1F0000}};
    for (const Row& row : rows) {
        harvell::test::current_case() = "chip of " + harvell::test::show(row.size);
        const std::vector<FlashSector> sectors = chip_sectors(row.size);
        CHECK_EQ(sectors.size(), row.count);
        std::uint32_t next = 0;
        for (const FlashSector& s : sectors) {
            CHECK_EQ(s.address, next);
            next = s.address + s.size;
        }
        CHECK_EQ(next, row.size);
        const std::vector<FlashSector> top(sectors.end() - 4, sectors.end());
        const std::uint32_t starts[] = {0, 0x8000, 0xA000, 0xC000};
        const std::uint32_t sizes[] = {0x8000, 0x2000, 0x2000, 0x4000};
        for (std::size_t i = 0; i < 4; ++i) {
            CHECK_EQ(top[i].address, row.top_blocks_at + starts[i]);
            CHECK_EQ(top[i].size, sizes[i]);
        }
    }
    // The flash cartridge's map is the 2 MiB chip's, twice.
    const std::vector<FlashSector> chip = chip_sectors(0x200000);
    for (std::size_t i = 0; i < chip.size(); ++i) {
        CHECK_EQ(sector_map[i].address, chip[i].address);
        CHECK_EQ(sector_map[i + chip.size()].address, chip[i].address + chip1_base);
    }
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"ID reads send their command files and return the bytes",
         id_reads_send_their_command_files_and_return_the_bytes},
        {"a short or failed read shows zeros and still resets",
         a_short_or_failed_read_shows_zeros_and_still_resets},
        {"cartridge size from both chips", cartridge_size_from_both_chips},
        {"sector maps of the three chip sizes", sector_maps_of_the_three_chip_sizes},
    });
}
