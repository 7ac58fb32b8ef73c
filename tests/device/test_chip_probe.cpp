// The chip probe over an in-memory reader: the command files of an ID read and the ID bytes it
// returns (also after a short or failed read), the dump's probe of both chips over chips that
// change mode, lose command files or stay in ID mode, a probed chip reset again, and which
// reads of the cartridge get a switch read first.
#include "check.h"
#include "device/cartridge_reads.h"
#include "device/chip_probe.h"
#include "fake_platform.h"

#include <cstdio>
#include <functional>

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
        platform.read_offsets.clear();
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

// Two chips that change mode as chips do: ID mode on the ID-mode command (when the chip has an
// ID), read mode on the reset; the data file shows each chip's data or, in ID mode, its ID bytes
// at every block's start with 01 at offset 2 of a protected block. Command files can be lost,
// and a stuck chip never leaves ID mode.
struct ModalChips {
    struct Chip {
        Bytes data;
        Bytes id;  // maker, device, -, type; empty: the chip has no ID mode
        bool in_id_mode = false;
        bool stuck = false;
        std::vector<std::uint32_t> protected_blocks;  // block starts, relative to the chip
    };
    Chip chips[2];
    std::vector<int> lost;  // command files (counted from 1) that the reader never sees
    int files = 0;
    FakePlatform platform;
    ReaderLink link{platform};

    ModalChips(Bytes data0, Bytes id0, Bytes data1, Bytes id1)
    {
        chips[0] = {std::move(data0), std::move(id0), false, false, {}};
        chips[1] = {std::move(data1), std::move(id1), false, false, {}};
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files["R:/V-DRIVER.DMP"] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        show();
        platform.on_command = [this](FakePlatform&, const Bytes& file) { command(file); };
    }

    void command(const Bytes& file)
    {
        if (std::find(lost.begin(), lost.end(), ++files) != lost.end())
            return;
        for (const Block& block : decode(file)) {
            Chip& chip = chips[block.address >= 0x200000 ? 1 : 0];
            if (block.value == 0x90 && !chip.id.empty())
                chip.in_id_mode = true;
            if (block.value == 0xF0 && !chip.stuck)
                chip.in_id_mode = false;
        }
        show();
    }

    void show()
    {
        Bytes cartridge(0x400000, 0xFF);
        for (std::size_t c = 0; c < 2; ++c) {
            const Chip& chip = chips[c];
            Bytes view = chip.data;
            if (chip.in_id_mode) {
                view.assign(0x200000, 0x00);
                // Every block starts on an 8 KiB boundary.
                for (std::uint32_t at = 0; at < view.size(); at += 0x2000) {
                    std::copy(chip.id.begin(), chip.id.end(), view.begin() + at);
                    view[at + 2] = std::find(chip.protected_blocks.begin(),
                                             chip.protected_blocks.end(), at)
                            != chip.protected_blocks.end()
                        ? 0x01
                        : 0x00;
                }
            }
            std::copy(view.begin(), view.end(), cartridge.begin() + long(c) * 0x200000);
        }
        platform.files[cartridge_path] = cartridge;
    }
};

Bytes game(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

const Bytes flash_id = {0x98, 0x2F, 0x00, 0x83};

void probe_brings_every_chip_back_to_read_mode()
{
    const Bytes data0 = game(0x1000, 1);
    const Bytes data1 = game(0x1000, 2);
    auto first_block = [](const Bytes& data) { return Bytes(data.begin(), data.begin() + 1024); };
    auto block_of
        = [](const ProbedChip& chip) { return Bytes(chip.block.begin(), chip.block.end()); };

    // A flash cartridge as it should be.
    ModalChips plain(data0, flash_id, data1, flash_id);
    CartridgeProbe probe = probe_cartridge(plain.link);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK_EQ(probe.size_by_ids(), 0x400000u);
    CHECK(probe.flash_cart());
    CHECK(!probe.empty_slot());
    CHECK(block_of(probe.chips[0]) == first_block(data0));
    CHECK(block_of(probe.chips[1]) == first_block(data1));
    // Two resets, then per chip its ID-mode command and one reset.
    CHECK_EQ(plain.files, 6);

    // Chip 0 left in ID mode by an earlier run, and the first reset lost: the block read then
    // is its ID bytes, and the probe resets it until its data reads alike twice.
    ModalChips left(data0, flash_id, data1, flash_id);
    left.chips[0].in_id_mode = true;
    left.show();
    left.lost = {1};
    probe = probe_cartridge(left.link);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK(block_of(probe.chips[0]) == first_block(data0));
    CHECK(!left.chips[0].in_id_mode && !left.chips[1].in_id_mode);

    // The reset after chip 1's ID probe lost: sent again.
    ModalChips lost_reset(data0, flash_id, data1, flash_id);
    lost_reset.lost = {6};
    probe = probe_cartridge(lost_reset.link);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK(block_of(probe.chips[1]) == first_block(data1));
    CHECK(!lost_reset.chips[1].in_id_mode);

    // Chip 1's ID-mode command lost: the probe asks again, and the size counts both chips.
    ModalChips lost_id(data0, flash_id, data1, flash_id);
    lost_id.lost = {5};
    probe = probe_cartridge(lost_id.link);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK_EQ(probe.size_by_ids(), 0x400000u);

    // A chip no reset brings back: the probe gives up after its resets and names the chip.
    ModalChips stuck(data0, flash_id, data1, flash_id);
    stuck.chips[1].stuck = true;
    probe = probe_cartridge(stuck.link);
    CHECK(probe.outcome == ProbeOutcome::not_returned);
    CHECK_EQ(probe.failed_chip, 1);
    CHECK_EQ(stuck.files, 4 + 1 + reset_attempts);
}

// Asked for, the probe also reads which blocks each chip protects, while the chip is in ID mode
// anyway: no command more than without, each chip back in read mode (also when a reset after it
// was lost), and nothing known of a chip that left ID mode before its blocks were read.
void probe_reads_what_each_chip_protects()
{
    const std::uint32_t top_blocks[] = {0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000};
    const std::vector<std::uint32_t> game_blocks = {0x000000, 0x010000, 0x1F8000};
    auto expected = [](const std::vector<std::uint32_t>& protected_starts) {
        std::vector<bool> flags;
        for (const FlashSector& sector : chip_sectors(0x200000))
            flags.push_back(std::find(protected_starts.begin(), protected_starts.end(),
                                      sector.address)
                            != protected_starts.end());
        return flags;
    };

    ModalChips plain(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    const CartridgeProbe without = probe_cartridge(plain.link);
    const int files_without = plain.files;

    ModalChips chips(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    chips.chips[0].protected_blocks = game_blocks;
    chips.chips[1].protected_blocks.assign(std::begin(top_blocks), std::end(top_blocks));
    const CartridgeProbe probe = probe_cartridge(chips.link, Protection::read);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK_EQ(chips.files, files_without);
    CHECK(!without.chips[0].protection.has_value());
    if (CHECK(probe.chips[0].protection.has_value()))
        CHECK(*probe.chips[0].protection == expected(game_blocks));
    if (CHECK(probe.chips[1].protection.has_value()))
        CHECK(*probe.chips[1].protection
              == expected(std::vector<std::uint32_t>(std::begin(top_blocks), std::end(top_blocks))));
    CHECK(!chips.chips[0].in_id_mode && !chips.chips[1].in_id_mode);
    CHECK(protected_blocks(0x200000, 0x200000, *probe.chips[1].protection)
          == (std::vector<FlashSector>{{0x3F0000, 0x8000},
                                       {0x3F8000, 0x2000},
                                       {0x3FA000, 0x2000},
                                       {0x3FC000, 0x4000}}));

    // The first reset after chip 0's ID read is lost: it is sent again.
    ModalChips lossy(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    lossy.chips[0].protected_blocks = game_blocks;
    lossy.lost = {4};
    const CartridgeProbe lost_reset = probe_cartridge(lossy.link, Protection::read);
    CHECK(lost_reset.outcome == ProbeOutcome::done);
    CHECK(!lossy.chips[0].in_id_mode);
    if (CHECK(lost_reset.chips[0].protection.has_value()))
        CHECK(*lost_reset.chips[0].protection == expected(game_blocks));
}

void probe_of_chips_without_id_mode()
{
    // A game cartridge: its chips ignore the ID-mode command, which is sent twice to each.
    ModalChips rom(game(0x1000, 1), {}, game(0x1000, 1), {});
    CartridgeProbe probe = probe_cartridge(rom.link);
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK_EQ(probe.size_by_ids(), 0u);
    CHECK(!probe.flash_cart());
    CHECK(!probe.empty_slot());
    CHECK_EQ(rom.files, 2 + 2 * 2 * id_attempts);

    // An empty slot reads all FF and nothing answers; an erased flash cartridge answers.
    ModalChips empty({}, {}, {}, {});
    CHECK(probe_cartridge(empty.link).empty_slot());
    ModalChips erased({}, flash_id, {}, flash_id);
    probe = probe_cartridge(erased.link);
    CHECK(!probe.empty_slot());
    CHECK_EQ(probe.size_by_ids(), 0x400000u);

    // A data file that ends early: the probe says so.
    ModalChips short_file(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    short_file.platform.on_command = nullptr;
    short_file.platform.files[cartridge_path].resize(0x200000 + 100);
    CHECK(probe_cartridge(short_file.link).outcome == ProbeOutcome::short_read);
}

// An ID read whose ID-mode command the reader lost sees the game, not an ID: it asks once more,
// so a lossy reader does not make a flash cartridge look like a game cartridge. A chip without
// ID mode is asked id_attempts times.
void an_id_read_asks_again_when_its_command_was_lost()
{
    ModalChips lossy(game(0x1000, 1), flash_id, {}, {});
    lossy.lost = {1};
    const FlashIdRead read = read_flash_id(lossy.link, 0, IdModeEntry::id_mode, Protection::read);
    CHECK(classify(read.id).flash_cart);
    CHECK(read.protection.has_value());
    CHECK(!lossy.chips[0].in_id_mode);

    ModalChips rom(game(0x1000, 1), {}, {}, {});
    CHECK(!classify(read_flash_id(rom.link, 0).id).present);
    CHECK_EQ(rom.files, id_attempts * 4);  // the ID-mode command and three resets each time
}

// A switch read goes before the first read in the second chip, and before a read in either chip
// where the caller asks for that; an ascending run of reads gets one at each chip's first read
// only. Each read is one open of the data file, at its offset.
void switch_reads_before_the_first_read_in_a_chip()
{
    struct Row {
        const char* name;
        std::function<void(ReaderLink&, std::uint8_t*)> reads;
        std::vector<std::uint32_t> opened_at;
    };
    constexpr auto second = ChipSwitch::into_second_chip;
    constexpr auto either = ChipSwitch::into_either_chip;
    const std::vector<Row> rows = {
        {"a chip 0 read that may be its first",
         [=](ReaderLink& l, std::uint8_t* b) { read_switching_chips(l, b, 1024, 0x1000, second); },
         {0x1000}},
        {"a chip 1 read that may be its first",
         [=](ReaderLink& l, std::uint8_t* b) {
             read_switching_chips(l, b, 1024, 0x3F0000, second);
         },
         {0x3F0000, 0x3F0000}},
        {"in either chip",
         [=](ReaderLink& l, std::uint8_t* b) { read_switching_chips(l, b, 2048, 0x1000, either); },
         {0x1000, 0x1000}},
        {"ascending, into the second chip",
         [=](ReaderLink& l, std::uint8_t* b) {
             AscendingReads reads(l, second);
             for (std::uint32_t at : {0x1FE000u, 0x1FF000u, 0x200000u, 0x201000u})
                 reads.read(b, 4096, at);
         },
         {0x1FE000, 0x1FF000, 0x200000, 0x200000, 0x201000}},
        {"ascending, into either chip",
         [=](ReaderLink& l, std::uint8_t* b) {
             AscendingReads reads(l, either, 1024);
             for (std::uint32_t at : {0x1FE000u, 0x1FF000u, 0x200000u, 0x201000u})
                 reads.read(b, 4096, at);
         },
         {0x1FE000, 0x1FE000, 0x1FF000, 0x200000, 0x200000, 0x201000}},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        Reader reader(game(0x1000, 1), game(0x1000, 2));
        std::vector<std::uint8_t> buffer(4096);
        row.reads(reader.link, buffer.data());
        CHECK(reader.platform.read_offsets == row.opened_at);
    }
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
        {"probe brings every chip back to read mode", probe_brings_every_chip_back_to_read_mode},
        {"probe reads what each chip protects", probe_reads_what_each_chip_protects},
        {"probe of chips without ID mode", probe_of_chips_without_id_mode},
        {"an ID read asks again when its command was lost",
         an_id_read_asks_again_when_its_command_was_lost},
        {"switch reads before the first read in a chip",
         switch_reads_before_the_first_read_in_a_chip},
        {"sector maps of the three chip sizes", sector_maps_of_the_three_chip_sizes},
    });
}
