// The probe over an in-memory reader whose two chips change mode as chips do: what it finds of
// each kind of cartridge, and how it establishes every chip's state before it answers: a chip
// still erasing waited for, ID answers that a lost command left asked again, a chip that stays
// in ID mode or never answers named, every chip back in read mode. Also which reads of the
// cartridge the link gives a switch read first.
#include "check.h"
#include "device/cartridge_probe.h"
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
const std::string status_path = "R:/V-DRIVER.DMP";

// Two chips on the reader's bus, played on the fake platform's files. A chip enters ID mode on
// the ID-mode command (when it has an ID) and leaves it on a reset; while erasing it ignores
// every command and shows toggling status bytes, for `busy_reads` more reads of one byte. The
// data file shows each chip's data, or in ID mode its ID at every block's start with 01 at
// offset 2 of a protected block; the status file answers a read byte. Command files can be lost,
// and a stuck chip never leaves ID mode.
struct ModalChips {
    struct Chip {
        Bytes data;
        Bytes id;  // maker, device, -, type; empty: the chip has no ID mode
        bool in_id_mode = false;
        bool stuck = false;
        int busy_reads = 0;  // reads of one byte before a running erase is done
        std::vector<std::uint32_t> protected_blocks;  // block starts, relative to the chip
    };
    Chip chips[2];
    // Command files (counted from 1) that the reader never sees, or a rule that loses them.
    std::vector<int> lost;
    std::function<bool(int file, const std::vector<Block>&)> loses;
    bool replies = true;  // the status file answers read-byte commands
    int files = 0;
    int byte_reads = 0;
    FakePlatform platform;
    ReaderLink link{platform};
    FlashOps ops{link};

    ModalChips(Bytes data0, Bytes id0, Bytes data1, Bytes id1)
    {
        chips[0].data = std::move(data0);
        chips[0].id = std::move(id0);
        chips[1].data = std::move(data1);
        chips[1].id = std::move(id1);
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files[status_path] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        show();
        platform.on_command = [this](FakePlatform&, const Bytes& file) { command(file); };
    }

    void command(const Bytes& file)
    {
        const std::vector<Block> blocks = decode(file);
        ++files;
        if (std::find(lost.begin(), lost.end(), files) != lost.end()
            || (loses && loses(files, blocks)))
            return;
        for (const Block& block : blocks) {
            Chip& chip = chips[block.address >= 0x200000 ? 1 : 0];
            if (block.code == 0x0308) {
                ++byte_reads;
                std::uint8_t reply = view(chip)[block.address % 0x200000];
                if (chip.busy_reads > 0) {
                    --chip.busy_reads;
                    reply = byte_reads % 2 ? 0x48 : 0x08;
                }
                if (replies)
                    platform.files[status_path][0] = reply;
                else
                    platform.files.erase(status_path);
                continue;
            }
            if (chip.busy_reads > 0)
                continue;
            if (block.value == 0x90 && !chip.id.empty())
                chip.in_id_mode = true;
            if (block.value == 0xF0 && !chip.stuck)
                chip.in_id_mode = false;
        }
        show();
    }

    Bytes view(const Chip& chip) const
    {
        Bytes view = chip.data;
        view.resize(0x200000, 0xFF);
        if (chip.busy_reads > 0) {
            for (std::size_t i = 0; i < view.size(); ++i)
                view[i] = i % 2 ? 0x4C : 0x08;
        } else if (chip.in_id_mode) {
            view.assign(0x200000, 0x00);
            // Every block starts on an 8 KiB boundary.
            for (std::uint32_t at = 0; at < view.size(); at += 0x2000) {
                std::copy(chip.id.begin(), chip.id.end(), view.begin() + at);
                view[at + 2]
                    = std::find(chip.protected_blocks.begin(), chip.protected_blocks.end(), at)
                        != chip.protected_blocks.end()
                    ? 0x01
                    : 0x00;
            }
        }
        return view;
    }

    void show()
    {
        Bytes cartridge(0x400000, 0xFF);
        for (std::size_t c = 0; c < 2; ++c) {
            const Bytes shown = view(chips[c]);
            std::copy(shown.begin(), shown.end(), cartridge.begin() + long(c) * 0x200000);
        }
        platform.files[cartridge_path] = cartridge;
    }

    CartridgeProbe probe(const WaitHooks& hooks = {}) { return probe_cartridge(link, ops, hooks); }
    bool both_in_read_mode() const { return !chips[0].in_id_mode && !chips[1].in_id_mode; }
};

Bytes game(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

Bytes first_block(const Bytes& data)
{
    return Bytes(data.begin(), data.begin() + 1024);
}

Bytes block_of(const ChipBlock& block)
{
    return Bytes(block.begin(), block.end());
}

const Bytes flash_id = {0x98, 0x2F, 0x00, 0x83};

// What each kind of cartridge comes to: its kind, its chips, their size; every chip back in read
// mode, and the header read in it.
void each_kind_of_cartridge()
{
    struct Row {
        const char* name;
        std::function<void(ModalChips&)> setup;
        CartridgeKind kind;
        std::size_t chips;
        std::uint32_t size;
    };
    const Row rows[] = {
        {"flash cartridge", [](ModalChips&) {}, CartridgeKind::flash, 2, 0x400000},
        {"erased flash cartridge",
         [](ModalChips& m) { m.chips[0].data.assign(0x1000, 0xFF), m.chips[1].data.clear(); },
         CartridgeKind::flash, 2, 0x400000},
        {"game cartridge: no ID mode",
         [](ModalChips& m) { m.chips[0].id.clear(), m.chips[1].id.clear(); }, CartridgeKind::game,
         0, 0},
        {"empty slot",
         [](ModalChips& m) {
             m.chips[0] = {};
             m.chips[1] = {};
         },
         CartridgeKind::empty_slot, 0, 0},
        {"sold with its game: one chip of 1 MiB, chip 1 never asked",
         [](ModalChips& m) {
             m.chips[0].id = {0x98, 0x2C, 0x00, 0x00};
             m.chips[1] = {};
         },
         CartridgeKind::sold_with_game, 1, 0x100000},
        {"sold with its game: one chip of 2 MiB, nothing at chip 1",
         [](ModalChips& m) {
             m.chips[0].id = {0x98, 0x2F, 0x00, 0x00};
             m.chips[0].protected_blocks = {0};
             m.chips[1] = {};
         },
         CartridgeKind::sold_with_game, 1, 0x200000},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
        row.setup(m);
        m.show();
        const CartridgeProbe probe = m.probe();
        CHECK(probe.outcome == ProbeOutcome::done);
        CHECK(probe.kind == row.kind);
        CHECK_EQ(probe.chips.size(), row.chips);
        CHECK_EQ(probe.size_by_ids(), row.size);
        CHECK(block_of(probe.header) == first_block(m.view(m.chips[0])));
        CHECK(m.both_in_read_mode());
        CHECK(!probe.waited_for_erase);
    }
}

// Protection is read on every chip, in ID mode anyway: no command more than without. Any
// protected block makes the cartridge one sold with its game, whatever its type byte says.
void protection_is_read_on_every_chip()
{
    const std::vector<std::uint32_t> game_blocks = {0x000000, 0x010000, 0x1F8000};
    const std::vector<std::uint32_t> top_block = {0x1FC000};
    struct Row {
        const char* name;
        std::vector<std::uint32_t> chip0, chip1;
        std::vector<std::uint32_t> expected;  // cartridge addresses
    };
    const Row rows[] = {
        {"none", {}, {}, {}},
        {"chip 0", game_blocks, {}, game_blocks},
        {"chip 1 only", {}, top_block, {0x3FC000}},
        {"both", game_blocks, top_block, {0x000000, 0x010000, 0x1F8000, 0x3FC000}},
    };
    int files_without = -1;
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
        m.chips[0].protected_blocks = row.chip0;
        m.chips[1].protected_blocks = row.chip1;
        const CartridgeProbe probe = m.probe();
        CHECK(probe.outcome == ProbeOutcome::done);
        std::vector<std::uint32_t> found;
        for (const FlashSector& block : probe.protected_blocks())
            found.push_back(block.address);
        CHECK(found == row.expected);
        CHECK(probe.kind
              == (row.expected.empty() ? CartridgeKind::flash : CartridgeKind::sold_with_game));
        CHECK(m.both_in_read_mode());
        if (files_without < 0)
            files_without = m.files;
        CHECK_EQ(m.files, files_without);
    }
}

// An ID answer that shows what a lost command leaves (the chip's array, chip 0's array at chip
// 1, a busy chip's status) is asked again, with one reset more each time: a reader that loses
// command files at a steady rhythm cannot lose every ID-mode command. A chip that is still not
// heard where one must be ends the probe with that chip named.
void lost_id_answers_are_asked_again()
{
    struct Row {
        const char* name;
        std::function<bool(int, const std::vector<Block>&)> loses;
        ProbeOutcome outcome;
        int failed_chip;
    };
    auto id_mode_of = [](std::uint32_t base) {
        return [base](int, const std::vector<Block>& blocks) {
            return std::any_of(blocks.begin(), blocks.end(), [base](const Block& b) {
                return b.address == base + 0x5555 && b.value == 0x90;
            });
        };
    };
    const Row rows[] = {
        {"every second command file",
         [](int file, const std::vector<Block>&) { return file % 2 == 0; }, ProbeOutcome::done, -1},
        {"every third command file",
         [](int file, const std::vector<Block>&) { return file % 3 == 0; }, ProbeOutcome::done, -1},
        {"chip 1's first two ID-mode commands",
         [id_mode_of, n = std::make_shared<int>(0)](int file, const std::vector<Block>& b) {
             return id_mode_of(0x200000)(file, b) && ++*n <= 2;
         },
         ProbeOutcome::done, -1},
        {"every ID-mode command of chip 1", id_mode_of(0x200000), ProbeOutcome::unanswered, 1},
        {"every ID-mode command of chip 0", id_mode_of(0), ProbeOutcome::unanswered, 0},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
        m.loses = row.loses;
        const CartridgeProbe probe = m.probe();
        CHECK(probe.outcome == row.outcome);
        CHECK_EQ(probe.failed_chip, row.failed_chip);
        if (row.outcome == ProbeOutcome::done) {
            CHECK_EQ(probe.size_by_ids(), 0x400000u);
            CHECK(probe.kind == CartridgeKind::flash);
        } else {
            CHECK(probe.chips.empty());  // nothing to act on
        }
        CHECK(m.both_in_read_mode());
    }

    // A chip 1 that shows chip 0's data where its ID should be: the reader served the other
    // chip. A cartridge sold with its game whose chip 1 shows data and no ID is not taken for
    // one of a single chip either.
    ModalChips official(game(0x1000, 1), {0x98, 0x2F, 0x00, 0x00}, game(0x1000, 2), {});
    official.chips[0].protected_blocks = {0};
    CartridgeProbe probe = official.probe();
    CHECK(probe.outcome == ProbeOutcome::unanswered);
    CHECK_EQ(probe.failed_chip, 1);
}

// Chips left in ID mode by an earlier run, and resets the reader lost, are reset until their
// data reads alike; a chip no reset brings back is named after its resets.
void every_chip_comes_back_to_read_mode()
{
    const Bytes data0 = game(0x1000, 1);
    const Bytes data1 = game(0x1000, 2);

    ModalChips left(data0, flash_id, data1, flash_id);
    left.chips[0].in_id_mode = true;
    left.show();
    left.loses = [](int file, const std::vector<Block>& blocks) {
        // The probe's first reset of chip 0.
        return file < 8 && blocks.size() == 3 && blocks[2].value == 0xF0
            && blocks[2].address == 0x5555;
    };
    CartridgeProbe probe = left.probe();
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK(block_of(probe.header) == first_block(data0));
    CHECK(left.both_in_read_mode());

    // The reset after chip 1's ID read lost, once: sent again.
    ModalChips lost_reset(data0, flash_id, data1, flash_id);
    lost_reset.loses = [state = std::make_shared<int>(0)](int, const std::vector<Block>& b) {
        const bool id_mode = !b.empty() && b.back().address == 0x205555 && b.back().value == 0x90;
        const bool reset = !b.empty() && b.back().address == 0x205555 && b.back().value == 0xF0;
        if (id_mode && *state == 0)
            *state = 1;
        else if (reset && *state == 1)
            return ++*state == 2;
        return false;
    };
    probe = lost_reset.probe();
    CHECK(probe.outcome == ProbeOutcome::done);
    CHECK(block_of(probe.chips[1].block) == first_block(data1));
    CHECK(lost_reset.both_in_read_mode());

    ModalChips stuck(data0, flash_id, data1, flash_id);
    stuck.chips[1].stuck = true;
    probe = stuck.probe();
    CHECK(probe.outcome == ProbeOutcome::not_returned);
    CHECK_EQ(probe.failed_chip, 1);
    CHECK(probe.chips.empty());
}

// A chip still erasing when the probe begins is waited for (its two reads of one byte differ),
// then reset and probed; the wait honours its bound and Stop. A reader that gives no reply to a
// read byte cannot be waited on: reads that show a busy chip's status end the probe.
void a_chip_still_erasing_is_waited_for()
{
    struct Row {
        const char* name;
        int busy_reads;
        bool replies;
        std::uint64_t timeout_ms;
        bool stop;
        ProbeOutcome outcome;
    };
    const Row rows[] = {
        {"busy for a while", 40, true, 60000, false, ProbeOutcome::done},
        {"busy past the bound", 1000000, true, 30, false, ProbeOutcome::still_erasing},
        {"stopped while it erases", 1000000, true, 60000, true, ProbeOutcome::stopped},
        {"no reply to wait on", 1000000, false, 60000, false, ProbeOutcome::still_erasing},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
        m.chips[1].busy_reads = row.busy_reads;
        m.replies = row.replies;
        m.show();
        WaitHooks hooks;
        hooks.timeout_ms = row.timeout_ms;
        int asked = 0;
        if (row.stop)
            hooks.stop = [&asked] { return ++asked == 4; };
        const CartridgeProbe probe = m.probe(hooks);
        CHECK(probe.outcome == row.outcome);
        if (row.outcome == ProbeOutcome::done) {
            CHECK(probe.waited_for_erase);
            CHECK_EQ(probe.size_by_ids(), 0x400000u);
            CHECK(block_of(probe.chips[1].block) == first_block(game(0x1000, 2)));
        } else {
            CHECK_EQ(probe.failed_chip, 1);
            CHECK(probe.chips.empty());
        }
    }
}

void a_short_data_file_is_a_short_read()
{
    ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    m.platform.on_command = nullptr;
    m.platform.files[cartridge_path].resize(0x200000 + 100);
    CHECK(m.probe().outcome == ProbeOutcome::short_read);
}

// A drive that takes no command file (mounted read-only) asks the chips nothing: the probe says
// so, rather than take their silence for a game cartridge's.
void a_drive_that_takes_no_command_asks_nothing()
{
    ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
    m.platform.refuse_writes = true;
    const CartridgeProbe probe = m.probe();
    CHECK(probe.outcome == ProbeOutcome::not_sent);
    CHECK(probe.failed_chip == 0);
    CHECK(probe.chips.empty());
}

// The link's switch read goes before a read in the other chip than the last read's, and before
// any read after a command file; reads that follow on in one chip get none. Each read is one
// open of the data file, at its offset.
void switch_reads_where_the_reader_may_serve_the_other_chip()
{
    struct Row {
        const char* name;
        std::function<void(ReaderLink&, std::uint8_t*)> reads;
        std::vector<std::uint32_t> opened_at;
    };
    const std::vector<Row> rows = {
        {"the first read",
         [](ReaderLink& l, std::uint8_t* b) { l.read_cartridge(b, 1024, 0x1000); },
         {0x1000, 0x1000}},
        {"on in one chip, then into the other",
         [](ReaderLink& l, std::uint8_t* b) {
             for (std::uint32_t at : {0x1FE000u, 0x1FF000u, 0x200000u, 0x201000u})
                 l.read_cartridge(b, 4096, at);
         },
         {0x1FE000, 0x1FE000, 0x1FF000, 0x200000, 0x200000, 0x201000}},
        {"after a command file",
         [](ReaderLink& l, std::uint8_t* b) {
             l.read_cartridge(b, 1024, 0x1000);
             l.cmd_prepare();
             l.read_cartridge(b, 8192, 0x2000);
         },
         {0x1000, 0x1000, 0x2000, 0x2000}},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        ModalChips m(game(0x1000, 1), flash_id, game(0x1000, 2), flash_id);
        m.platform.read_offsets.clear();
        std::vector<std::uint8_t> buffer(8192);
        row.reads(m.link, buffer.data());
        CHECK(m.platform.read_offsets == row.opened_at);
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

// What a busy chip shows is told from data.
void erase_status_is_told_from_data()
{
    const Bytes status = {0x48, 0x08, 0x4C, 0x08, 0x48, 0x0C};
    CHECK(looks_like_erase_status(status.data(), status.size()));
    const Bytes data = game(1024, 3);
    CHECK(!looks_like_erase_status(data.data(), data.size()));
    const Bytes erased(1024, 0xFF);
    CHECK(!looks_like_erase_status(erased.data(), erased.size()));
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"each kind of cartridge", each_kind_of_cartridge},
        {"protection is read on every chip", protection_is_read_on_every_chip},
        {"lost ID answers are asked again", lost_id_answers_are_asked_again},
        {"every chip comes back to read mode", every_chip_comes_back_to_read_mode},
        {"a chip still erasing is waited for", a_chip_still_erasing_is_waited_for},
        {"a short data file is a short read", a_short_data_file_is_a_short_read},
        {"a drive that takes no command asks nothing", a_drive_that_takes_no_command_asks_nothing},
        {"switch reads where the reader may serve the other chip",
         switch_reads_where_the_reader_may_serve_the_other_chip},
        {"sector maps of the three chip sizes", sector_maps_of_the_three_chip_sizes},
        {"erase status is told from data", erase_status_is_told_from_data},
    });
}
