// The flash chip as its datasheet describes it: unlock cycles, autoselect, reset, sector
// and chip erase with the DQ6 toggle, and NOR programming. Time is stepped, never slept.
#include "check.h"
#include "emulator/flash_chip.h"

#include <vector>

using namespace harvell::emulator;
using namespace harvell::test;

namespace {

// Drives a FlashChip directly, one bus write or read at a time, and checks the data, status bits
// and write effects that come back. Bus turns datasheet commands into the write cycles that carry
// them, while flash_profile sets the ids and how long an erase lasts. Cases build their own chips,
// so they share no chip state and can run in any order. Erases progress through status reads and
// through advance(), which is why the order and number of reads inside a case matter.
constexpr std::uint8_t maker = 0x98, device = 0x2F, type = 0x85;

// An erase ends only when both limits are met: busy_reads status reads have been made and busy_ms
// milliseconds have been stepped. With never_ready set, neither limit ends it.
ChipProfile flash_profile(std::uint32_t busy_reads = 3, std::uint64_t busy_ms = 0,
                          bool never_ready = false)
{
    ChipProfile p;
    p.id = ChipId{maker, device, type};
    p.timing = {busy_reads, busy_ms, never_ready};
    return p;
}

// The host's side of the bus, in datasheet words.
struct Bus {
    FlashChip& chip;

    // The two cycles must arrive in this order and directly before the command byte; a wrong
    // address, value or order makes the chip drop the sequence.
    void unlock()
    {
        chip.write(unlock_address1, 0xAA);
        chip.write(unlock_address2, 0x55);
    }
    void command(Opcode op)
    {
        unlock();
        chip.write(unlock_address1, static_cast<std::uint8_t>(op));
    }
    void reset() { command(Opcode::Reset); }
    void autoselect() { command(Opcode::Autoselect); }
    // The data write is the fourth cycle, after the three of the command. Each byte needs the
    // whole sequence again, so fill() makes four writes for every byte.
    void program(std::uint32_t offset, std::uint8_t value)
    {
        command(Opcode::Program);
        chip.write(offset, value);
    }
    // Six cycles: unlock and setup, a second unlock, then the erase byte written to an address
    // inside the sector. The effect of that last write is returned, since it alone tells whether
    // an erase began and where its sector starts.
    WriteEffect sector_erase(std::uint32_t offset)
    {
        command(Opcode::EraseSetup);
        unlock();
        return chip.write(offset, static_cast<std::uint8_t>(Opcode::SectorErase));
    }
    // Differs from a sector erase in the last cycle, which goes to the first unlock address and so
    // names no sector.
    WriteEffect chip_erase()
    {
        command(Opcode::EraseSetup);
        unlock();
        return chip.write(unlock_address1, static_cast<std::uint8_t>(Opcode::ChipErase));
    }
    // The toggle test: read until two successive reads agree. Reads used, or -1 past `limit`.
    int wait_for_completion(std::uint32_t offset = 0, int limit = 1000)
    {
        // Each pass makes two reads, hence the step of two. With six status reads left, three
        // pairs differ and the fourth agrees on array data, giving 8.
        for (int reads = 0; reads < limit; reads += 2)
            if (chip.read(offset) == chip.read(offset))
                return reads + 2;
        return -1;
    }
    void fill(std::uint32_t from, std::uint32_t count, std::uint8_t value)
    {
        for (std::uint32_t o = from; o < from + count; ++o)
            program(o, value);
    }
};

void autoselect_shows_ids_until_reset()
{
    FlashChip chip(flash_profile());
    Bus bus{chip};
    // A marker byte in the array: a later read of 0x12 proves array data is showing, and 0x98
    // proves the ids are.
    bus.program(0, 0x12);
    bus.autoselect();
    CHECK(chip.mode() == ChipMode::Autoselect);
    CHECK_EQ(chip.read(0), maker);
    CHECK_EQ(chip.read(1), device);
    CHECK_EQ(chip.read(2), 0x00);  // sector not protected
    CHECK_EQ(chip.read(3), type);
    bus.reset();
    CHECK(chip.mode() == ChipMode::Read);
    CHECK_EQ(chip.read(0), 0x12);

    bus.autoselect();
    chip.write(0x1234, static_cast<std::uint8_t>(Opcode::Reset));  // one-cycle reset
    CHECK_EQ(chip.read(0), 0x12);

    // A stuck chip reads as usual until ID mode, and then stays there.
    chip.ignore_resets();
    bus.reset();
    CHECK_EQ(chip.read(0), 0x12);
    bus.autoselect();
    bus.reset();
    // Both forms of reset are tried, the three-cycle command and the single write, and the stuck
    // chip must ignore each.
    chip.write(0x1234, static_cast<std::uint8_t>(Opcode::Reset));
    CHECK(chip.mode() == ChipMode::Autoselect);
    CHECK_EQ(chip.read(0), maker);
}

void broken_unlock_sequences_are_ignored()
{
    struct Row {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> cycles;
    };
    // The proper autoselect sequence is AA at 0x5555, 55 at 0x2AAA, 90 at 0x5555. Each row spoils
    // it in one way, so the chip must stay in read mode after all three writes.
    const Row rows[] = {
        {"wrong first address", {{0x5556, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}}},
        {"wrong second value", {{0x5555, 0xAA}, {0x2AAA, 0x54}, {0x5555, 0x90}}},
        {"cycles swapped", {{0x2AAA, 0x55}, {0x5555, 0xAA}, {0x5555, 0x90}}},
        {"command at wrong address", {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5554, 0x90}}},
        {"unknown command", {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x77}}},
        {"interrupted by another unlock", {{0x5555, 0xAA}, {0x5555, 0xAA}, {0x5555, 0x90}}},
    };
    for (const Row& row : rows) {
        current_case() = std::string("broken unlock: ") + row.name;
        FlashChip chip(flash_profile());
        for (const auto& c : row.cycles)
            chip.write(c.first, c.second);
        CHECK(chip.mode() == ChipMode::Read);
        // Nothing was programmed, so the array still reads as erased; a maker id here would mean
        // that the broken sequence was accepted.
        CHECK_EQ(chip.read(0), 0xFF);
        // The chip is back at the start of a sequence: a proper one works at once.
        Bus{chip}.autoselect();
        CHECK_EQ(chip.read(0), maker);
    }
}

void programming_only_clears_bits()
{
    struct Row {
        std::uint8_t old_value, data, stored;
    };
    // The stored byte is the old value ANDed with the data: 0xF0 with 0x3C leaves 0x30, and 0x0F
    // with 0xFF stays 0x0F because programming cannot set a bit back to one.
    const Row rows[]
        = {{0xFF, 0x5A, 0x5A}, {0x5A, 0xA5, 0x00}, {0xF0, 0x3C, 0x30}, {0x0F, 0xFF, 0x0F}};
    for (const Row& row : rows) {
        current_case() = "program " + show(row.old_value) + " with " + show(row.data);
        FlashChip chip(flash_profile());
        Bus bus{chip};
        bus.program(0x1000, row.old_value);
        bus.program(0x1000, row.data);
        CHECK_EQ(chip.read(0x1000), row.stored);
        // The direct call must follow the same AND rule as the bus sequence. It returns true even
        // where the result differs from the data asked for, as with 0x5A over 0xA5, which stores
        // 0x00.
        CHECK(chip.program(0x1001, row.old_value));  // the reader's own programming
        CHECK(chip.program(0x1001, row.data));
        CHECK_EQ(chip.read(0x1001), row.stored);
    }
}

void sector_erase_clears_exactly_its_sector()
{
    struct Row {
        std::uint32_t address;  // any address within the sector
        std::uint32_t start, size;
    };
    // The addresses include first, middle and last bytes of sectors. Sectors are 64 KiB up to
    // 0x1F0000, where the last 64 KiB splits into smaller blocks: 0x1F9FFF is the last byte of the
    // 8 KiB block at 0x1F8000.
    const Row rows[] = {{0x000000, 0x000000, 0x10000}, {0x123456, 0x120000, 0x10000},
                        {0x1E0000, 0x1E0000, 0x10000}, {0x1F0000, 0x1F0000, 0x8000},
                        {0x1F9FFF, 0x1F8000, 0x2000},  {0x1FA000, 0x1FA000, 0x2000},
                        {0x1FFFFF, 0x1FC000, 0x4000}};
    for (const Row& row : rows) {
        current_case() = "sector erase at " + show(row.address);
        FlashChip chip(flash_profile(0));
        Bus bus{chip};
        // The bytes just outside the sector are its neighbours' edges. For the sector at 0 there
        // is no byte before, so offset 0 stands in and its check is skipped below.
        const std::uint32_t before = row.start ? row.start - 1 : 0;
        const std::uint32_t after = row.start + row.size;
        // All four bytes are set to 0x00 first, so an erase that clears too little or too much
        // shows. For the last sector `after` equals chip_size, and the modulo turns it into offset
        // 0 to keep the write within the chip.
        for (std::uint32_t o : {before, row.start, row.start + row.size - 1, after % chip_size})
            bus.program(o, 0x00);
        const WriteEffect effect = bus.sector_erase(row.address);
        CHECK(effect.kind == WriteEffect::Kind::SectorErase);
        // The effect reports the start of the sector, not the address written: erasing at 0x123456
        // reports 0x120000.
        CHECK_EQ(effect.offset, row.start);
        CHECK(bus.wait_for_completion() > 0);
        CHECK_EQ(chip.read(row.start), 0xFF);
        CHECK_EQ(chip.read(row.start + row.size - 1), 0xFF);
        if (row.start != 0)
            CHECK_EQ(chip.read(before), 0x00);
        if (after < chip_size)
            CHECK_EQ(chip.read(after), 0x00);
    }
}

void erase_toggles_dq6_while_busy()
{
    FlashChip chip(flash_profile(4));
    Bus bus{chip};
    bus.fill(0x20000, 4, 0x00);
    bus.sector_erase(0x20000);
    CHECK(chip.busy());
    // Four status reads, each with DQ6 the other way round; DQ2 toggles only in the sector.
    std::vector<std::uint8_t> reads;
    // Even reads go to offset 0, outside the erasing sector, and odd reads to 0x20000, inside it.
    // Reads 0 and 2 can then be compared for DQ2 outside, and reads 1 and 3 inside.
    for (int i = 0; i < 4; ++i)
        reads.push_back(chip.read(i % 2 ? 0x20000 : 0));
    // DQ6 flips on each status read whatever the address, so the XOR of two neighbouring reads
    // must leave exactly that bit under the mask.
    for (std::size_t i = 1; i < reads.size(); ++i)
        CHECK_EQ((reads[i] ^ reads[i - 1]) & status_dq6, status_dq6);
    for (std::uint8_t r : reads)
        CHECK_EQ(r & 0x80, 0);                               // DQ7: erase not done
    CHECK_EQ(reads[0] & status_dq2, reads[2] & status_dq2);  // outside the sector: steady
    CHECK(((reads[1] ^ reads[3]) & status_dq2) != 0);        // inside: toggles
    CHECK_EQ(chip.read(0x20000), 0xFF);                      // done: array data again
    CHECK(!chip.busy());
    CHECK_EQ(chip.read(0x20001), 0xFF);
}

void busy_chip_ignores_commands()
{
    FlashChip chip(flash_profile(6));
    Bus bus{chip};
    // A marker in a sector that the erase does not touch; it shows later that neither the erase
    // nor the refused program changed it.
    bus.program(0x30000, 0x00);
    bus.sector_erase(0);
    bus.reset();                          // ignored: only the end of the erase frees the chip
    bus.autoselect();                     // ignored
    CHECK(!chip.program(0x30000, 0x11));  // the reader's program is refused too
    // Asking busy() is not a status read. Nothing up to here has read the chip, so all six status
    // reads are left for the count on the next line.
    CHECK(chip.busy());
    CHECK_EQ(bus.wait_for_completion(), 8);  // six status reads, then two equal data reads
    CHECK(chip.mode() == ChipMode::Read);
    CHECK_EQ(chip.read(0x30000), 0x00);
    CHECK(chip.program(0x30001, 0x11));
    CHECK_EQ(chip.read(0x30001), 0x11);
}

void erase_waits_for_time_as_well()
{
    FlashChip chip(flash_profile(2, 50));
    Bus bus{chip};
    bus.sector_erase(0);
    // Ten reads are well past the two that the profile asks for, so only the missing 50 ms can be
    // holding the erase open.
    for (int i = 0; i < 10; ++i)
        chip.read(0);  // reads alone do not finish it
    CHECK(chip.busy() && chip.read(0) != chip.read(0));
    // One millisecond short of the 50, the status must still toggle; the next step reaches the
    // limit, and the first pair of reads agrees.
    chip.advance(49);
    CHECK(chip.read(0) != chip.read(0));
    chip.advance(1);
    CHECK_EQ(bus.wait_for_completion(), 2);
}

// The erase time: the longer of the least time and the time per sector cleared, which a chip
// erase pays for every sector but the protected ones.
void erase_is_busy_for_its_sectors_time()
{
    struct Row {
        const char* name;
        std::uint64_t busy_ms, ms_per_sector;
        bool chip_erase;
        std::uint32_t size;                       // of the chip
        std::vector<std::uint32_t> protected_at;  // sector starts
        std::uint64_t busy_for;                   // ms; 0: not busy at all
    };
    // A 2 MiB chip has 31 sectors of 64 KiB and 4 smaller ones, 35 in all, so a chip erase takes
    // 35 * 700 = 24500 ms. The 0x80000 chip has 7 + 4 = 11; with two protected, 9 * 700 = 6300 ms
    // remain.
    const Row rows[] = {
        {"least time alone", 50, 0, false, chip_size, {}, 50},
        {"per sector", 0, 700, false, chip_size, {}, 700},
        {"least time longer", 1000, 700, false, chip_size, {}, 1000},
        {"per sector longer", 500, 700, false, chip_size, {}, 700},
        {"chip erase, 35 sectors", 0, 700, true, chip_size, {}, 35 * 700},
        {"chip erase, 11 sectors, 2 protected", 0, 700, true, 0x80000, {0, 0x70000}, 9 * 700},
        {"protected sector", 0, 700, false, 0x80000, {0}, 0},
    };
    for (const Row& row : rows) {
        current_case() = std::string("erase time: ") + row.name;
        // Zero busy reads leave time as the only thing that can hold the erase open.
        ChipProfile p = flash_profile(0, row.busy_ms);
        p.timing.erase_ms_per_sector = row.ms_per_sector;
        p.size = row.size;
        p.protected_sectors = row.protected_at;
        FlashChip chip(p);
        Bus bus{chip};
        if (row.chip_erase)
            bus.chip_erase();
        else
            bus.sector_erase(0);
        // An erase aimed at a protected sector never starts, so the chip must not be busy even for
        // a moment.
        if (row.busy_for == 0) {
            CHECK(!chip.busy());
            continue;
        }
        // Stepping to one millisecond before the end and then over it pins the duration exactly,
        // from both sides.
        chip.advance(row.busy_for - 1);
        CHECK(chip.read(0) != chip.read(0));
        chip.advance(1);
        CHECK_EQ(bus.wait_for_completion(), 2);
    }
}

void never_ready_chip_toggles_for_ever()
{
    FlashChip chip(flash_profile(3, 0, true));
    Bus bus{chip};
    bus.sector_erase(0x1FC000);
    // A million milliseconds, then up to 10000 reads: neither stepped time nor reading may end
    // this erase.
    chip.advance(1000000);
    CHECK_EQ(bus.wait_for_completion(0x1FC000, 10000), -1);
    CHECK(chip.busy());
}

void chip_erase_clears_everything()
{
    FlashChip chip(flash_profile(1));
    Bus bus{chip};
    // The first byte, one in the middle and the last are cleared beforehand, so a chip erase that
    // stops early leaves a 0x00 behind.
    for (std::uint32_t o : {0u, 0x100000u, 0x1FFFFFu})
        bus.program(o, 0x00);
    CHECK(bus.chip_erase().kind == WriteEffect::Kind::ChipErase);
    CHECK(bus.wait_for_completion() > 0);
    for (std::uint32_t o : {0u, 0x100000u, 0x1FFFFFu})
        CHECK_EQ(chip.read(o), 0xFF);
}

void mask_rom_keeps_its_data()
{
    struct Row {
        const char* name;
        std::optional<ChipId> id;
    };
    // With no id the autoselect command changes nothing that can be read, so offsets 0 and 1 go on
    // showing the data 0x10 and 0x20 instead of the ids.
    const Row rows[] = {{"without id", std::nullopt}, {"with id", ChipId{0x98, 0x2C, 0}}};
    for (const Row& row : rows) {
        current_case() = std::string("mask rom ") + row.name;
        ChipProfile p;
        p.writable = false;
        p.id = row.id;
        FlashChip chip(p);
        const std::uint8_t data[4] = {0x10, 0x20, 0x30, 0x40};
        // The contents have to come in through load(), since a chip that is not writable refuses
        // program().
        chip.load(data, sizeof data);
        Bus bus{chip};
        // The full erase sequence is sent, yet it must have no effect and start no busy time;
        // otherwise the next read would give status instead of 0x10.
        CHECK(bus.sector_erase(0).kind == WriteEffect::Kind::None);
        CHECK(!chip.busy());
        CHECK_EQ(chip.read(0), 0x10);
        CHECK(!chip.program(1, 0x00));
        bus.program(2, 0x00);
        CHECK_EQ(chip.read(1), 0x20);
        CHECK_EQ(chip.read(2), 0x30);
        bus.autoselect();
        CHECK_EQ(chip.read(0), row.id ? row.id->maker : 0x10);
        CHECK_EQ(chip.read(1), row.id ? row.id->device : 0x20);
        bus.reset();
        CHECK_EQ(chip.read(0), 0x10);
    }
}

// The sector maps of the three chip sizes end in the same 32, 8, 8 and 16 KiB blocks.
void smaller_chips_end_in_the_same_boot_blocks()
{
    struct Row {
        std::uint32_t size;
        std::uint32_t offset;
        Sector sector;
    };
    // The offsets sit mostly at block edges. On the 0x80000 chip 0x6FFFF is the last byte of a 64
    // KiB sector and 0x70000 the first of the 32 KiB block, so the split moves down with the
    // chip's size.
    const Row rows[] = {
        {0x80000, 0x6FFFF, {0x60000, 0x10000}}, {0x80000, 0x70000, {0x70000, 0x8000}},
        {0x80000, 0x79FFF, {0x78000, 0x2000}},  {0x80000, 0x7A000, {0x7A000, 0x2000}},
        {0x80000, 0x7FFFF, {0x7C000, 0x4000}},  {0x100000, 0xF7FFF, {0xF0000, 0x8000}},
        {0x100000, 0xFC000, {0xFC000, 0x4000}}, {0x200000, 0x1FB000, {0x1FA000, 0x2000}},
        {0x80000, 0x80000, {0, 0x10000}},  // the window repeats the chip
    };
    for (const Row& row : rows) {
        current_case() = "size " + show(row.size) + " offset " + show(row.offset);
        const Sector s = sector_at(row.offset, row.size);
        CHECK_EQ(s.start, row.sector.start);
        CHECK_EQ(s.size, row.sector.size);
    }
}

// An official cartridge's chip: protected blocks keep their bytes through erase and program,
// and ID mode tells them apart at the block's offset 2.
void protected_blocks_keep_their_data()
{
    ChipProfile p = flash_profile(1);
    p.size = 0x80000;
    p.id = ChipId{0x98, 0xAB, 0x00};
    p.protected_sectors = {0x00000, 0x70000};
    FlashChip chip(p);
    // 0x5A differs from both an erased 0xFF and a programmed 0x00, so either kind of change to a
    // protected byte would show.
    const std::vector<std::uint8_t> game(0x80000, 0x5A);
    chip.load(game.data(), game.size());
    Bus bus{chip};

    // 0x70010 is not the start listed in the profile but lies in the same 32 KiB block: protection
    // covers the whole block.
    CHECK(bus.sector_erase(0x70010).kind == WriteEffect::Kind::None);
    CHECK(!chip.busy());
    CHECK(!chip.program(0x70001, 0x00));
    bus.program(0x00002, 0x00);
    CHECK_EQ(chip.read(0x70001), 0x5A);
    CHECK_EQ(chip.read(0x00002), 0x5A);

    CHECK(bus.sector_erase(0x7A000).kind == WriteEffect::Kind::SectorErase);
    CHECK(bus.wait_for_completion() > 0);
    CHECK_EQ(chip.read(0x7A000), 0xFF);
    // 0x79FFF is the last byte of the block below the erased one, so its old value shows that the
    // erase stopped at the boundary.
    CHECK_EQ(chip.read(0x79FFF), 0x5A);
    CHECK(chip.program(0x7A000, 0x12));
    CHECK_EQ(chip.read(0x7A000), 0x12);

    bus.autoselect();
    CHECK_EQ(chip.read(0x00002), 0x01);
    CHECK_EQ(chip.read(0x70002), 0x01);
    CHECK_EQ(chip.read(0x78002), 0x00);
    CHECK_EQ(chip.read(0x10002), 0x00);
    // Offset 1 within a block gives the device id, here read through the last block, so the ids
    // repeat in each block while offset 2 depends on the block.
    CHECK_EQ(chip.read(0x7C001), 0xAB);
    bus.reset();

    // Protected blocks do not turn the chip erase down: it is reported and runs as usual, but
    // passes over them.
    CHECK(bus.chip_erase().kind == WriteEffect::Kind::ChipErase);
    CHECK(bus.wait_for_completion() > 0);
    CHECK_EQ(chip.read(0x00000), 0x5A);
    // 0x77FFF is the last byte of the protected block at 0x70000, and 0x78000 below is the first
    // byte after it, which must be erased.
    CHECK_EQ(chip.read(0x77FFF), 0x5A);
    CHECK_EQ(chip.read(0x10000), 0xFF);
    CHECK_EQ(chip.read(0x78000), 0xFF);
}

// The flash cartridge's chip protects nothing: offset 2 of every block shows 00.
void flash_chip_shows_every_block_unprotected()
{
    FlashChip chip(flash_profile());
    Bus bus{chip};
    bus.autoselect();
    // The starts cover a 64 KiB sector at each end of the plain range's beginning, then the 32 KiB
    // and 16 KiB blocks.
    for (std::uint32_t block : {0u, 0x10000u, 0x1F0000u, 0x1FC000u})
        CHECK_EQ(chip.read(block + 2), 0x00);
}

}  // namespace

int main()
{
    run_case("autoselect shows the ids until reset", autoselect_shows_ids_until_reset);
    run_case("broken unlock sequences are ignored", broken_unlock_sequences_are_ignored);
    run_case("programming only clears bits", programming_only_clears_bits);
    run_case("sector erase clears exactly its sector", sector_erase_clears_exactly_its_sector);
    run_case("erase toggles DQ6 while busy", erase_toggles_dq6_while_busy);
    run_case("a busy chip ignores commands", busy_chip_ignores_commands);
    run_case("an erase waits for its time as well", erase_waits_for_time_as_well);
    run_case("an erase is busy for its sectors' time", erase_is_busy_for_its_sectors_time);
    run_case("a never-ready chip toggles for ever", never_ready_chip_toggles_for_ever);
    run_case("chip erase clears everything", chip_erase_clears_everything);
    run_case("a mask rom keeps its data", mask_rom_keeps_its_data);
    run_case("smaller chips end in the same boot blocks",
             smaller_chips_end_in_the_same_boot_blocks);
    run_case("protected blocks keep their data", protected_blocks_keep_their_data);
    run_case("the flash chip shows every block unprotected",
             flash_chip_shows_every_block_unprotected);
    return finish();
}
