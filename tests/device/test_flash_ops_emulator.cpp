// Flash procedures against the emulated reader: the command files it received, the polls,
// what ended up on the emulated cartridge, and where each cartridge keeps its saves.
#include "check.h"
#include "device/cartridge_probe.h"
#include "device/flash_ops.h"
#include "device/save_blocks.h"
#include "emulator_mount.h"
#include "fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>

using namespace harvell;
using harvell::test::Bytes;
using harvell::test::CountingPlatform;
using harvell::test::EmulatorMount;
using harvell::test::LogLine;

namespace {

constexpr std::size_t cartridge_size = 0x400000;

// Initial flash contents, none of it erased.
std::uint8_t initial_byte(std::size_t address)
{
    return static_cast<std::uint8_t>((address * 7 + (address >> 12)) & 0x7F);
}

// A command file as the reader logged it: its blocks, "code addr value" each.
using LoggedFile = std::vector<std::string>;

// An emulated flash cartridge, found through use_device_at.
struct Emulated {
    EmulatorMount emu;
    std::unique_ptr<Platform> system = make_system_platform();
    CountingPlatform platform{*system};
    ReaderLink link{platform};
    FlashOps flash{link};
    std::size_t log_mark = 0;

    explicit Emulated(std::vector<std::string> options, bool filled = true)
    {
        if (filled) {
            const std::string rom = emu.work_file("initial.bin");
            Bytes image(cartridge_size);
            for (std::size_t a = 0; a < image.size(); ++a)
                image[a] = initial_byte(a);
            std::ofstream(rom, std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()),
                       static_cast<std::streamsize>(image.size()));
            options.insert(options.end(), {"--rom", rom});
        }
        options.insert(options.begin(), {"--cart", "flash"});
        if (!CHECK(emu.start(options))) {
            std::cerr << emu.error() << "\n";
            return;
        }
        CHECK(link.use_device_at(emu.root(), "NGP").found());
        log_mark = emu.log().size();
    }

    bool ready() const { return !link.device_root().empty(); }

    // Lines logged since the last call.
    std::vector<LogLine> new_lines()
    {
        std::vector<LogLine> all = emu.log();
        std::vector<LogLine> lines(all.begin() + static_cast<std::ptrdiff_t>(log_mark), all.end());
        log_mark = all.size();
        return lines;
    }

    static std::vector<LoggedFile> files_in(const std::vector<LogLine>& lines)
    {
        std::vector<LoggedFile> files;
        for (const LogLine& line : lines) {
            if (line.kind == "cmd") {
                files.emplace_back();
            } else if (line.kind == "block" && !files.empty()) {
                std::string text = line.has("bad") ? "bad=" + line.get("bad") : line.get("code");
                if (line.has("addr"))
                    text += " " + line.get("addr");
                if (line.has("value"))
                    text += " " + line.get("value");
                if (line.has("len"))
                    text += " len=" + line.get("len");
                files.back().push_back(text);
            }
        }
        return files;
    }

    static std::vector<std::string> erases_in(const std::vector<LogLine>& lines)
    {
        std::vector<std::string> erases;
        for (const LogLine& line : lines)
            if (line.kind == "erase")
                erases.push_back(line.get("chip") + " " + line.get("sector"));
        return erases;
    }

    Bytes cartridge(std::uint32_t from, std::size_t length)
    {
        Bytes bytes(length);
        CHECK_EQ(link.read_cartridge(bytes.data(), length, from), length);
        return bytes;
    }
};

std::string hex6(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value));
    return text;
}

LoggedFile erase_file(std::uint32_t base, std::uint32_t sector)
{
    const std::string a1 = hex6(base + 0x5555), a2 = hex6(base + 0x2AAA);
    return {"0208 " + a1 + " AA", "0208 " + a2 + " 55", "0208 " + a1 + " F0",
            "0208 " + a1 + " AA", "0208 " + a2 + " 55", "0208 " + a1 + " 80",
            "0208 " + a1 + " AA", "0208 " + a2 + " 55", "0208 " + hex6(sector) + " 30"};
}

LoggedFile reset_file(std::uint32_t base)
{
    const std::string a1 = hex6(base + 0x5555), a2 = hex6(base + 0x2AAA);
    return {"0208 " + a1 + " AA", "0208 " + a2 + " 55", "0208 " + a1 + " F0"};
}

LoggedFile poll_file(std::uint32_t address)
{
    return {"0308 " + hex6(address)};
}

// Files [from, to) are all polls at `address`, at least two of them, an even number.
bool polls_between(const std::vector<LoggedFile>& files, std::size_t from, std::size_t to,
                   std::uint32_t address)
{
    if (to > files.size() || to < from + 2 || (to - from) % 2 != 0)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (files[i] != poll_file(address))
            return false;
    return true;
}

// The sector [start, end) reads erased, and the bytes on either side kept their contents.
void check_erased(Emulated& e, std::uint32_t start, std::uint32_t end)
{
    const std::uint32_t from = start >= 1024 ? start - 1024 : start;
    const Bytes bytes = e.cartridge(from, end + 1024 - from);
    for (std::uint32_t a = from; a < end + 1024; ++a) {
        const std::uint8_t expected = a >= start && a < end ? 0xFF : initial_byte(a);
        if (!CHECK_EQ(bytes[a - from], expected)) {
            std::printf("    at 0x%06X\n", static_cast<unsigned>(a));
            return;
        }
    }
}

void erase_sector_0()
{
    Emulated e({"--busy-reads", "4"});
    if (!e.ready())
        return;
    CHECK_EQ(e.flash.erase_sector(0, {}), EraseOutcome::ready);
    CHECK(e.platform.sleeps > 0u);  // the chip was busy for a few reads
    const auto lines = e.new_lines();
    const auto files = Emulated::files_in(lines);
    if (!CHECK(files.size() >= 4))
        return;
    CHECK(files.front() == erase_file(0, 0x000000));
    CHECK(polls_between(files, 1, files.size() - 1, 0x000000));
    CHECK(files.back() == reset_file(0));
    CHECK(Emulated::erases_in(lines) == std::vector<std::string>{"0 0x000000"});
    check_erased(e, 0x000000, 0x010000);
}

void erase_sector_35()
{
    Emulated e({"--busy-reads", "4"});
    if (!e.ready())
        return;
    CHECK_EQ(e.flash.erase_sector(35, {}), EraseOutcome::ready);
    CHECK(e.platform.sleeps > 0u);  // the chip was busy for a few reads
    const auto lines = e.new_lines();
    const auto files = Emulated::files_in(lines);
    if (!CHECK(files.size() >= 4))
        return;
    CHECK(files.front() == erase_file(0x200000, 0x200000));
    CHECK(polls_between(files, 1, files.size() - 1, 0x200000));
    CHECK(files.back() == reset_file(0x200000));
    CHECK(Emulated::erases_in(lines) == std::vector<std::string>{"1 0x200000"});
    check_erased(e, 0x200000, 0x210000);
}

void erase_sector_pair_31()
{
    Emulated e({"--busy-reads", "4"});
    if (!e.ready())
        return;
    CHECK_EQ(e.flash.erase_sector_pair(31, {}), EraseOutcome::ready);
    CHECK(e.platform.sleeps > 0u);  // the chip was busy for a few reads
    const auto lines = e.new_lines();
    const auto files = Emulated::files_in(lines);
    if (!CHECK(files.size() >= 6))
        return;
    CHECK(files[0] == erase_file(0, 0x1F0000));
    CHECK(files[1] == erase_file(0x200000, 0x3F0000));
    // Polls at chip 0 until stable, then at chip 1; no reset follows.
    std::size_t switch_at = 2;
    while (switch_at < files.size() && files[switch_at] == poll_file(0))
        ++switch_at;
    CHECK(polls_between(files, 2, switch_at, 0x000000));
    CHECK(polls_between(files, switch_at, files.size(), 0x200000));
    CHECK((Emulated::erases_in(lines) == std::vector<std::string>{"0 0x1F0000", "1 0x3F0000"}));
    check_erased(e, 0x1F0000, 0x1F8000);  // 32 KiB
    check_erased(e, 0x3F0000, 0x3F8000);
}

void a_ready_chip_costs_two_reads_and_no_pause()
{
    Emulated e({});
    if (!e.ready())
        return;
    CHECK_EQ(e.flash.wait_flash_ready(0x200000, {}), EraseOutcome::ready);
    CHECK_EQ(e.platform.sleeps, 0u);
    const auto files = Emulated::files_in(e.new_lines());
    CHECK((files == std::vector<LoggedFile>{poll_file(0x200000), poll_file(0x200000)}));
}

// What each of the reader's faults, and a stop, make of an erase of sector 2 (at 0x020000): its
// outcome, whether the erase reached the chip, and the last command file the reader took. After
// an outcome the reader can take a reset after (ready, busy at the bound, stopped) the reset is
// that file, after polls at the chip; after the others no reset is sent. Time is stepped: the
// wait's bound is a number of pauses.
void emulator_faults_end_an_erase_as()
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        bool prepare_first;  // a prepare command file goes before the erase
        bool stop;           // the stop check says stop at its third ask
        EraseOutcome outcome;
        bool erased;      // the emulator started the erase
        LoggedFile last;  // the last command file the reader logged
    };
    const LoggedFile prepare{"0108"};
    const LoggedFile dropped{};  // a command file the reader ignored: no blocks
    const Row rows[] = {
        {"clean", {"--busy-reads", "4"}, false, false, EraseOutcome::ready, true, reset_file(0)},
        {"never ready",
         {"--never-ready"},
         false,
         false,
         EraseOutcome::busy_at_bound,
         true,
         reset_file(0)},
        {"never ready, stop requested",
         {"--never-ready"},
         false,
         true,
         EraseOutcome::stopped,
         true,
         reset_file(0)},
        {"replies unreadable",
         {"--reply-unreadable"},
         false,
         false,
         EraseOutcome::reader_gone,
         true,
         poll_file(0)},
        {"unplugged after the erase",
         {"--unplug-after", "1"},
         false,
         false,
         EraseOutcome::reader_gone,
         true,
         erase_file(0, 0x020000)},
        {"hangs after the erase",
         {"--hang-after", "1"},
         false,
         false,
         EraseOutcome::reader_gone,
         true,
         poll_file(0)},
        {"unplugged before the erase",
         {"--unplug-after", "1"},
         true,
         false,
         EraseOutcome::not_sent,
         false,
         prepare},
        // A lost erase looks like a ready chip: only a read-back shows it.
        {"every command file dropped",
         {"--drop-every", "1"},
         false,
         false,
         EraseOutcome::ready,
         false,
         dropped},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        Emulated e(row.options);
        if (!e.ready())
            continue;
        e.platform.stepped_clock = true;
        WaitHooks hooks;
        hooks.timeout_ms = 50;
        int asked = 0;
        if (row.stop) {
            hooks.timeout_ms = default_ready_timeout_ms;
            hooks.stop = [&asked] { return ++asked == 3; };
        }
        if (row.prepare_first)
            CHECK(e.link.cmd_prepare());

        CHECK_EQ(e.flash.erase_sector(2, hooks), row.outcome);

        CHECK_EQ(asked, row.stop ? 3 : 0);
        const auto lines = e.new_lines();
        CHECK_EQ(Emulated::erases_in(lines),
                 row.erased ? std::vector<std::string>{"0 0x020000"} : std::vector<std::string>{});
        const auto files = Emulated::files_in(lines);
        if (!CHECK(!files.empty()))
            continue;
        CHECK(files.back() == row.last);
        if (row.last == reset_file(0) && CHECK(files.size() >= 4)) {
            CHECK(files.front() == erase_file(0, 0x020000));
            CHECK(polls_between(files, 1, files.size() - 1, 0x000000));
        }
        if (row.outcome == EraseOutcome::busy_at_bound)
            CHECK(e.platform.sleeps > 0u);
    }
}

Bytes source_bytes(std::size_t length)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + 5 + (i >> 9));
    return bytes;
}

struct WriteRow {
    std::uint32_t address;
    std::size_t length;
    std::size_t blocks;
    std::string last_block;
};

void write_data_reaches_the_cartridge()
{
    const WriteRow rows[] = {
        {0x000000, 65536, 131, "0408 00FEEC len=276"},
        {0x120000, 502, 1, "0408 120000 len=502"},
        {0x120000, 503, 2, "0408 1201F6 len=1"},
        {0x001000, 0, 0, ""},
    };
    for (const WriteRow& row : rows) {
        std::printf("  row: %zu bytes at 0x%06X\n", row.length, static_cast<unsigned>(row.address));
        Emulated e({}, false);  // erased cartridge
        if (!e.ready())
            continue;
        const Bytes source = source_bytes(row.length);
        CHECK(e.flash.write_data(row.address, source.data(), row.length));

        const auto lines = e.new_lines();
        std::size_t cmd_lines = 0;
        for (const LogLine& line : lines) {
            if (line.kind != "cmd")
                continue;
            ++cmd_lines;
            CHECK_EQ(line.number("blocks"), row.blocks);
            CHECK_EQ(line.number("bytes"), row.blocks * 512);
        }
        CHECK_EQ(cmd_lines, 1u);
        const auto files = Emulated::files_in(lines);
        if (!CHECK_EQ(files.size(), 1u) || !CHECK_EQ(files[0].size(), row.blocks))
            continue;
        if (row.blocks > 0)
            CHECK_EQ(files[0].back(), row.last_block);

        // The reader deciphers the first 256 cartridge bytes as the enciphered header, so
        // a transfer at 0 is compared from 0x100 on.
        const std::uint32_t compare_from = row.address == 0 ? 0x100 : 0;
        const Bytes cart = e.cartridge(row.address, 0x11000);
        CHECK(std::equal(source.begin() + compare_from, source.end(), cart.begin() + compare_from));
        CHECK(std::all_of(cart.begin() + static_cast<std::ptrdiff_t>(row.length), cart.end(),
                          [](std::uint8_t b) { return b == 0xFF; }));
    }
}

// A boot block of chip 1 by its address: the erase goes to chip 1 and clears that block alone.
void erase_sector_at_a_boot_block_of_chip_1()
{
    Emulated e({"--busy-reads", "4"});
    if (!e.ready())
        return;
    CHECK_EQ(e.flash.erase_sector_at(0x3FA000, {}), EraseOutcome::ready);
    const auto lines = e.new_lines();
    const auto files = Emulated::files_in(lines);
    if (!CHECK(files.size() >= 4))
        return;
    CHECK(files.front() == erase_file(0x200000, 0x3FA000));
    CHECK(files.back() == reset_file(0x200000));
    CHECK(Emulated::erases_in(lines) == std::vector<std::string>{"1 0x3FA000"});
    check_erased(e, 0x3FA000, 0x3FC000);
}

// Each block's protection as a chip shows it in ID mode, read along with its ID: an official
// cartridge's chip protects its game's blocks, a flash cartridge's chip none; none known when
// the chip never entered ID mode. The chip is back in read mode either way.
void sector_protection_in_id_mode()
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::uint32_t chip_size;
        std::vector<std::uint32_t> protected_blocks;  // with `answered` false: none known
        bool answered;
    };
    const std::vector<std::string> official
        = {"--cart", "official", "--id", "98:2C:00", "--protect", "0-E0000,F8000"};
    std::vector<std::uint32_t> game_blocks;
    for (std::uint32_t a = 0; a <= 0xE0000; a += 0x10000)
        game_blocks.push_back(a);
    game_blocks.push_back(0xF8000);
    std::vector<std::string> dropped = official;
    dropped.insert(dropped.end(), {"--drop-every", "1"});
    const Row rows[] = {
        {"official cartridge", official, 0x100000, game_blocks, true},
        {"flash cartridge: nothing protected", {}, 0x200000, {}, true},
        {"ID mode never entered", dropped, 0x100000, {}, false},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        Emulated e(row.options);
        if (!e.ready())
            return;
        const CartridgeProbe probe = probe_cartridge(e.link, e.flash, {});
        CHECK_EQ(!probe.chips.empty(), row.answered);
        if (!probe.chips.empty()) {
            const ProbedChip& chip = probe.chips.front();
            CHECK_EQ(chip.kind.size, row.chip_size);
            const std::vector<FlashSector> sectors = chip_sectors(row.chip_size);
            CHECK_EQ(chip.protection.size(), sectors.size());
            for (std::size_t i = 0; i < sectors.size() && i < chip.protection.size(); ++i) {
                const bool expected = std::find(row.protected_blocks.begin(),
                                                row.protected_blocks.end(), sectors[i].address)
                    != row.protected_blocks.end();
                CHECK_EQ(bool(chip.protection[i]), expected);
            }
        }
        if (row.options != dropped) {
            const Bytes head = e.cartridge(0, 1024);
            CHECK_EQ(head[0], initial_byte(0));
            CHECK_EQ(head[2], initial_byte(2));
        }
    }
}

// Through the reader, an official cartridge's protected block keeps its bytes: its erase starts
// nothing and the bytes written there are refused (and logged so); the block beside it, left
// unprotected, is erased and written.
void protected_blocks_through_the_reader()
{
    Emulated e({"--cart", "official", "--id", "98:2C", "--protect", "0-F8000"});
    if (!e.ready())
        return;
    const Bytes zeros(16, 0x00);
    for (std::uint32_t block : {0xF8000u, 0xFA000u}) {
        harvell::test::current_case() = "block " + hex6(block);
        e.new_lines();
        const bool unprotected = block == 0xFA000;
        CHECK_EQ(e.flash.erase_sector_at(block, {}), EraseOutcome::ready);
        CHECK(e.flash.write_data(block, zeros.data(), zeros.size()));
        const auto lines = e.new_lines();
        CHECK_EQ(Emulated::erases_in(lines).size(), unprotected ? 1u : 0u);
        const bool refused = std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
            return l.kind == "program" && l.get("refused") == "16";
        });
        CHECK_EQ(refused, !unprotected);
        const Bytes bytes = e.cartridge(block, 1024);
        CHECK_EQ(bytes[0], unprotected ? 0x00 : initial_byte(block));
        CHECK_EQ(bytes[16], unprotected ? 0xFF : initial_byte(block + 16));
    }
}

// Where each cartridge keeps its saves, or why none are found: the probe's chips and the blocks
// they protect, and the save blocks as a function of them and of the game's size. A probe that
// cannot establish a chip's state names the chip instead.
void save_blocks_of_each_cartridge()
{
    using Chips = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // base, size
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::uint32_t game_size;  // what the caller's catalogue says
        std::vector<std::uint32_t> blocks;
        SaveBlocksProblem problem;
        ProbeOutcome outcome;
        int failed_chip;
        Chips chips;
        std::vector<std::uint32_t> protected_blocks;
        bool filled = true;  // a ROM image in the emulator
    };
    const std::vector<std::uint32_t> flash_top
        = {0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000, 0x3F0000, 0x3F8000, 0x3FA000, 0x3FC000};
    std::vector<std::uint32_t> flash_1_mib_game = flash_top;
    flash_1_mib_game.insert(flash_1_mib_game.begin(), 0x0F0000);
    const Chips flash_chips = {{0, 0x200000}, {0x200000, 0x200000}};
    std::vector<std::uint32_t> up_to_e0000;
    for (std::uint32_t block = 0; block <= 0xE0000; block += 0x10000)
        up_to_e0000.push_back(block);
    constexpr auto none = SaveBlocksProblem::none;
    constexpr auto done = ProbeOutcome::done;
    const Row rows[] = {
        {"flash cartridge", {}, 0, flash_top, none, done, -1, flash_chips, {}},
        {"flash cartridge, a 1 MiB game",
         {},
         0x100000,
         flash_1_mib_game,
         none,
         done,
         -1,
         flash_chips,
         {}},
        {"official cartridge: its unprotected blocks",
         {"--cart", "official", "--id", "98:2C:00", "--protect", "0-E0000,F8000"},
         0x100000,
         {0xF0000, 0xFA000, 0xFC000},
         none,
         done,
         -1,
         {{0, 0x100000}},
         [&] {
             std::vector<std::uint32_t> blocks = up_to_e0000;
             blocks.push_back(0xF8000);
             return blocks;
         }()},
        {"official cartridge, every block protected",
         {"--cart", "official", "--id", "98:2C:00", "--protect", "0-FC000"},
         0,
         {},
         SaveBlocksProblem::all_protected,
         done,
         -1,
         {{0, 0x100000}},
         [&] {
             std::vector<std::uint32_t> blocks = up_to_e0000;
             blocks.insert(blocks.end(), {0xF0000, 0xF8000, 0xFA000, 0xFC000});
             return blocks;
         }()},
        {"no cartridge",
         {"--cart", "none"},
         0,
         {},
         SaveBlocksProblem::empty_slot,
         done,
         -1,
         {},
         {},
         false},
        {"a game cartridge without flash",
         {"--cart", "rom"},
         0,
         {},
         SaveBlocksProblem::no_flash_chip,
         done,
         -1,
         {},
         {}},
        // Protected blocks decide, whatever the type byte says.
        {"chips of a flash cartridge's kind holding their game",
         {"--cart", "official", "--id", "98:2F:80", "--protect", "0-1F0000"},
         0,
         {0x1F8000, 0x1FA000, 0x1FC000},
         none,
         done,
         -1,
         {{0, 0x200000}},
         [] {
             std::vector<std::uint32_t> blocks;
             for (std::uint32_t block = 0; block <= 0x1F0000; block += 0x10000)
                 blocks.push_back(block);
             return blocks;
         }()},
        {"a flash cartridge whose chip 1 protects a block",
         {"--protect", "3FC000"},
         0,
         [] {
             std::vector<std::uint32_t> blocks;
             for (const FlashSector& sector : sector_map)
                 if (sector.address != 0 && sector.address != 0x3FC000)
                     blocks.push_back(sector.address);
             return blocks;
         }(),
         none,
         done,
         -1,
         flash_chips,
         {0x3FC000}},
        {"a flash cartridge's chip 0 alone",
         {"--cart", "official", "--id", "98:2F:85"},
         0,
         {},
         none,
         ProbeOutcome::unanswered,
         1,
         {},
         {}},
        {"chip 1 stuck in ID mode",
         {"--stuck-chip", "1"},
         0,
         {},
         none,
         ProbeOutcome::not_returned,
         1,
         {},
         {}},
        {"short reads",
         {"--short-read-after", "1024"},
         0,
         {},
         none,
         ProbeOutcome::short_read,
         -1,
         {},
         {}},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        Emulated e(row.options, row.filled);
        if (!e.ready())
            continue;
        const CartridgeProbe probe = probe_cartridge(e.link, e.flash, {});
        CHECK(probe.outcome == row.outcome);
        CHECK_EQ(probe.failed_chip, row.failed_chip);
        Chips chips;
        for (const ProbedChip& chip : probe.chips)
            chips.emplace_back(chip.base, chip.kind.size);
        CHECK(chips == row.chips);
        std::vector<std::uint32_t> protected_blocks;
        for (const FlashSector& block : probe.protected_blocks())
            protected_blocks.push_back(block.address);
        CHECK(protected_blocks == row.protected_blocks);
        if (!probe.ok())
            continue;
        const SaveBlockList list = save_blocks(probe, row.game_size);
        std::vector<std::uint32_t> blocks;
        for (const FlashSector& block : list.blocks)
            blocks.push_back(block.address);
        CHECK(blocks == row.blocks);
        CHECK_EQ(list.problem, row.problem);
        const Bytes head = e.cartridge(0, 1024);
        CHECK(Bytes(probe.header.begin(), probe.header.end()) == head);
    }
}

}  // namespace

int main()
{
    if (!EmulatorMount::available())
        harvell::test::skip_program("FUSE is not available here");
    return harvell::test::run_cases({
        {"erase_sector(0)", erase_sector_0},
        {"erase_sector(35)", erase_sector_35},
        {"erase_sector_pair(31)", erase_sector_pair_31},
        {"a ready chip costs two reads and no pause", a_ready_chip_costs_two_reads_and_no_pause},
        {"emulator faults end an erase as", emulator_faults_end_an_erase_as},
        {"write_data reaches the cartridge", write_data_reaches_the_cartridge},
        {"erase_sector_at a boot block of chip 1", erase_sector_at_a_boot_block_of_chip_1},
        {"sector protection in ID mode", sector_protection_in_id_mode},
        {"protected blocks through the reader", protected_blocks_through_the_reader},
        {"save blocks of each cartridge", save_blocks_of_each_cartridge},
    });
}
