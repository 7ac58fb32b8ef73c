// The flash plan as a table: for a cartridge that holds one thing and an image that lands as
// another, which sectors are left alone, programmed without an erase or erased; the erase steps
// (pairs where both chips erase the same sector index); the write-data runs; what the read-back
// checks; and the save blocks a flash of the same game keeps. Then the full plan by size, and
// the delta plan carried out on a model of the chips over many random cartridges: it always
// leaves the image.
#include "check.h"
#include "device/flash_plan.h"
#include "device/save_blocks.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace harvell;
using harvell::test::current_case;

namespace {

constexpr std::uint32_t kib = 1024;
constexpr std::uint32_t mib = 0x100000;

using Bytes = std::vector<std::uint8_t>;

// The image's bytes: never 0xFF, never 0, and bit 7 clear, so that setting it makes a byte
// that only clears bits towards the image.
std::uint8_t image_byte(std::uint32_t address)
{
    return std::uint8_t(1 + (address * 7 + (address >> 10)) % 0x7E);
}

// What the cartridge holds after the flash: the image, then erased bytes to the area's end.
Bytes target_of(std::uint32_t image_size)
{
    Bytes target(flash_area_end(image_size), 0xFF);
    for (std::uint32_t i = 0; i < image_size; ++i)
        target[i] = image_byte(i);
    return target;
}

// How a row changes the cartridge's bytes (`now`) or the image's (`target`) in a range.
enum class Edit {
    clears_only,  // now: the target's byte with bit 7 set, which programming clears
    sets_a_bit,   // now: 0 at the range's first byte, where only an erase sets the bits
    erased,       // now: all 0xFF
    other_game,   // now: 0x00, a game that needs every byte erased
    saves,        // now: save data (0x5A), as a game writes it
    left_erased,  // both: all 0xFF, an image that leaves its save blocks erased over a
                  // cartridge that holds no saves there
};

struct Change {
    Edit edit;
    std::uint32_t address;
    std::uint32_t length;
};

struct Expected {
    std::vector<std::uint32_t> erased;      // sector addresses
    std::vector<std::uint32_t> programmed;  // sector addresses, programmed without an erase
    std::vector<EraseStep> erases;
    std::vector<ByteRange> writes;
    std::vector<ByteRange> checks;
    std::vector<std::uint32_t> kept_saves;  // block addresses
};

struct Row {
    const char* name;
    std::uint32_t image_size;
    std::vector<Change> changes;
    bool same_game;  // the save blocks keep what they hold where the image leaves them erased
    Expected expected;
};

void apply(const Change& change, Bytes& now, Bytes& target)
{
    for (std::uint32_t i = change.address; i < change.address + change.length; ++i) {
        switch (change.edit) {
        case Edit::clears_only: now[i] = std::uint8_t(target[i] | 0x80); break;
        case Edit::sets_a_bit:
            if (i == change.address)
                now[i] = 0;
            break;
        case Edit::erased: now[i] = 0xFF; break;
        case Edit::other_game: now[i] = 0x00; break;
        case Edit::saves: now[i] = 0x5A; break;
        case Edit::left_erased: target[i] = now[i] = 0xFF; break;
        }
    }
}

std::vector<std::uint32_t> sectors_with(const FlashPlan& plan, SectorChange change)
{
    std::vector<std::uint32_t> addresses;
    for (const PlannedSector& s : plan.sectors)
        if (s.change == change)
            addresses.push_back(s.sector.address);
    return addresses;
}

std::vector<std::uint32_t> addresses_of(const std::vector<FlashSector>& sectors)
{
    std::vector<std::uint32_t> addresses;
    for (const FlashSector& s : sectors)
        addresses.push_back(s.address);
    return addresses;
}

std::string show_ranges(const std::vector<ByteRange>& ranges)
{
    std::string text;
    char piece[32];
    for (const ByteRange& r : ranges) {
        std::snprintf(piece, sizeof piece, " %06X+%X", unsigned(r.address), unsigned(r.length));
        text += piece;
    }
    return text.empty() ? " none" : text;
}

std::string show_erases(const std::vector<EraseStep>& steps)
{
    std::string text;
    for (const EraseStep& s : steps)
        text += (s.unit == EraseUnit::pair ? " pair " : " sector ") + std::to_string(s.index);
    return text.empty() ? " none" : text;
}

std::string show_addresses(const std::vector<std::uint32_t>& addresses)
{
    std::string text;
    char piece[16];
    for (std::uint32_t a : addresses) {
        std::snprintf(piece, sizeof piece, " %06X", unsigned(a));
        text += piece;
    }
    return text.empty() ? " none" : text;
}

// The save blocks of a flash cartridge whose game the catalogue does not know: the four top
// blocks of each chip.
const std::vector<FlashSector> top_blocks = flash_cart_save_blocks(0);

const Row delta_rows[] = {
    {"identical: nothing erased, written or checked", 0x20000, {}, false, {}},
    {"one byte that only clears bits: one KiB programmed, its sector checked",
     0x20000,
     {{Edit::clears_only, 0x12345, 1}},
     false,
     {{}, {0x10000}, {}, {{0x12000, kib}}, {{0x10000, 0x10000}}, {}}},
    {"one byte that sets a bit: its sector erased and programmed whole",
     0x20000,
     {{Edit::sets_a_bit, 0x12345, 1}},
     false,
     {{0x10000}, {}, {{EraseUnit::sector, 1}}, {{0x10000, 0x10000}}, {{0x10000, 0x10000}}, {}}},
    {"an erased cartridge: programmed without an erase, in write chunks, to the image's last KiB",
     200000,
     {{Edit::erased, 0, 0x40000}},
     false,
     {{},
      {0, 0x10000, 0x20000, 0x30000},
      {},
      {{0, 0x10000}, {0x10000, 0x10000}, {0x20000, 0x10000}, {0x30000, 0x31000 - 0x30000}},
      {{0, 0x40000}},
      {}}},
    {"another game under a 100-byte image: both sectors erased, only the header's KiB sent",
     100,
     {{Edit::other_game, 0, 0x20000}},
     false,
     {{0, 0x10000},
      {},
      {{EraseUnit::sector, 0}, {EraseUnit::sector, 1}},
      {{0, kib}},
      {{0, 0x20000}},
      {}}},
    {"the header's title changed: the header sector erased and written from address 0",
     0x40000,
     {{Edit::sets_a_bit, 0x24, 1}},
     false,
     {{0}, {}, {{EraseUnit::sector, 0}}, {{0, 0x10000}}, {{0, 0x10000}}, {}}},
    {"the header only clears bits: its KiB programmed from address 0",
     0x40000,
     {{Edit::clears_only, 0x30, 4}},
     false,
     {{}, {0}, {}, {{0, kib}}, {{0, 0x10000}}, {}}},
    {"both chips: the same index as a pair, the others alone, neighbours checked together",
     4 * mib,
     {{Edit::sets_a_bit, 0x30000, 1},
      {Edit::sets_a_bit, 0x230000, 1},
      {Edit::sets_a_bit, 0x50000, 1},
      {Edit::sets_a_bit, 0x60000, 1},
      {Edit::sets_a_bit, 0x270000, 1},
      {Edit::clears_only, 0x3FA100, 0x500}},
     false,
     {{0x30000, 0x50000, 0x60000, 0x230000, 0x270000},
      {0x3FA000},
      {{EraseUnit::pair, 3},
       {EraseUnit::sector, 5},
       {EraseUnit::sector, 6},
       {EraseUnit::sector, sectors_per_chip + 7}},
      {{0x30000, 0x10000},
       {0x50000, 0x10000},
       {0x60000, 0x10000},
       {0x230000, 0x10000},
       {0x270000, 0x10000},
       {0x3FA000, 2 * kib}},
      {{0x30000, 0x10000},
       {0x50000, 0x20000},
       {0x230000, 0x10000},
       {0x270000, 0x10000},
       {0x3FA000, 0x2000}},
      {}}},
    {"chip 0's last sector and chip 1's first: two erases, checked one chip at a time",
     4 * mib,
     {{Edit::sets_a_bit, 0x1FC000, 1}, {Edit::sets_a_bit, 0x200000, 1}},
     false,
     {{0x1FC000, 0x200000},
      {},
      {{EraseUnit::sector, sectors_per_chip}, {EraseUnit::sector, sectors_per_chip - 1}},
      {{0x1FC000, 0x4000}, {0x200000, 0x10000}},
      {{0x1FC000, 0x4000}, {0x200000, 0x10000}},
      {}}},
    // A 2 MiB image that leaves chip 0's top blocks but the first erased, over a build of the
    // same game whose saves are in the two highest.
    {"saves, same game: the blocks the image leaves erased keep them",
     2 * mib,
     {{Edit::left_erased, 0x1F8000, 0x8000},
      {Edit::erased, 0x1F0000, 0x8000},
      {Edit::saves, 0x1FA000, 0x100},
      {Edit::saves, 0x1FC000, 0x4000}},
     true,
     {{}, {0x1F0000}, {}, {{0x1F0000, 0x8000}}, {{0x1F0000, 0x8000}}, {0x1FA000, 0x1FC000}}},
    {"saves, another game: the blocks the image leaves erased are erased",
     2 * mib,
     {{Edit::left_erased, 0x1F8000, 0x8000},
      {Edit::erased, 0x1F0000, 0x8000},
      {Edit::saves, 0x1FA000, 0x100},
      {Edit::saves, 0x1FC000, 0x4000}},
     false,
     {{0x1FA000, 0x1FC000},
      {0x1F0000},
      {{EraseUnit::sector, 33}, {EraseUnit::sector, 34}},
      {{0x1F0000, 0x8000}},
      {{0x1F0000, 0x8000}, {0x1FA000, 0x6000}},
      {}}},
    {"saves, same game: a save block the image fills is programmed, not kept",
     2 * mib,
     {{Edit::left_erased, 0x1FC000, 0x4000}, {Edit::saves, 0x1F8000, 0x10}},
     true,
     {{0x1F8000}, {}, {{EraseUnit::sector, 32}}, {{0x1F8000, 0x2000}}, {{0x1F8000, 0x2000}}, {}}},
};

void delta_plan_table()
{
    for (const Row& row : delta_rows) {
        current_case() = row.name;
        Bytes target = target_of(row.image_size);
        Bytes now = target;
        for (const Change& change : row.changes)
            apply(change, now, target);
        const FlashPlan plan
            = delta_flash_plan(now.data(), target.data(), row.image_size,
                               row.same_game ? top_blocks : std::vector<FlashSector>{});
        const Expected& want = row.expected;
        std::uint32_t next = 0;  // the sectors follow on from 0 to the area's end
        for (const PlannedSector& s : plan.sectors) {
            CHECK_EQ(s.sector.address, next);
            next = s.sector.address + s.sector.size;
        }
        CHECK_EQ(next, flash_area_end(row.image_size));
        CHECK_EQ(show_addresses(sectors_with(plan, SectorChange::erase)),
                 show_addresses(want.erased));
        CHECK_EQ(show_addresses(sectors_with(plan, SectorChange::program)),
                 show_addresses(want.programmed));
        CHECK_EQ(show_erases(plan.erases), show_erases(want.erases));
        CHECK_EQ(show_ranges(plan.writes), show_ranges(want.writes));
        CHECK_EQ(show_ranges(plan.checks), show_ranges(want.checks));
        CHECK_EQ(show_addresses(addresses_of(plan.kept_saves)), show_addresses(want.kept_saves));
        CHECK_EQ(plan.changes_nothing(), want.erases.empty() && want.writes.empty());
        CHECK_EQ(plan.count(SectorChange::none) + plan.count(SectorChange::program)
                     + plan.count(SectorChange::erase),
                 int(plan.sectors.size()));
        CHECK_EQ(plan.erased_sectors(), int(want.erased.size()));
    }
}

struct FullRow {
    const char* name;
    std::uint32_t image_size;
    std::uint32_t area_end;
    EraseUnit unit;
    int steps;
    std::vector<ByteRange> checks;
};

// As a flash always was: every sector of the area erased (pairs past 2 MiB), the image written
// in whole write chunks and checked to its last byte. The erase's progress after step i is the
// sectors erased before it: i of n, or 2i of 70 for pairs.
void full_plan_by_size()
{
    const FullRow rows[] = {
        {"one byte", 1, 0x20000, EraseUnit::sector, 2, {{0, 1}}},
        {"128 KiB + 1", 0x20001, 0x40000, EraseUnit::sector, 4, {{0, 0x20001}}},
        {"1,000,001 bytes", 1000001, mib, EraseUnit::sector, 16, {{0, 1000001}}},
        {"1 MiB + 1", mib + 1, 2 * mib, EraseUnit::sector, 35, {{0, mib + 1}}},
        {"2 MiB + 1", 2 * mib + 1, 4 * mib, EraseUnit::pair, 35, {{0, 2 * mib}, {2 * mib, 1}}},
        {"4 MiB", 4 * mib, 4 * mib, EraseUnit::pair, 35, {{0, 2 * mib}, {2 * mib, 2 * mib}}},
    };
    for (const FullRow& row : rows) {
        current_case() = row.name;
        CHECK_EQ(flash_area_end(row.image_size), row.area_end);
        const FlashPlan plan = full_flash_plan(row.image_size);
        CHECK_EQ(plan.count(SectorChange::erase), int(plan.sectors.size()));
        CHECK_EQ(plan.sectors.back().sector.address + plan.sectors.back().sector.size,
                 row.area_end);
        CHECK_EQ(plan.erases.size(), std::size_t(row.steps));
        const int per_step = row.unit == EraseUnit::pair ? 2 : 1;
        for (std::size_t step = 0; step < plan.erases.size(); ++step) {
            CHECK(plan.erases[step] == (EraseStep{row.unit, int(step)}));
            CHECK_EQ(plan.erased_before(step), per_step * int(step));
        }
        CHECK_EQ(plan.erased_sectors(), per_step * row.steps);
        const std::uint32_t chunks = (row.image_size + flash_write_chunk - 1) / flash_write_chunk;
        CHECK_EQ(plan.writes.size(), std::size_t(chunks));
        for (std::uint32_t i = 0; i < plan.writes.size(); ++i)
            CHECK(plan.writes[i] == (ByteRange{i * flash_write_chunk, flash_write_chunk}));
        CHECK_EQ(show_ranges(plan.checks), show_ranges(row.checks));
        CHECK(plan.kept_saves.empty());
    }
}

// The chips as the flash sees them: an erase sets a sector to 0xFF, programming ANDs.
void carry_out(const FlashPlan& plan, const Bytes& target, Bytes& cartridge)
{
    for (const EraseStep& step : plan.erases) {
        std::vector<int> indexes{step.index};
        if (step.unit == EraseUnit::pair)
            indexes.push_back(sectors_per_chip + step.index);
        for (int index : indexes) {
            const FlashSector s = sector_map[std::size_t(index)];
            std::fill_n(cartridge.begin() + s.address, s.size, std::uint8_t(0xFF));
        }
    }
    for (const ByteRange& write : plan.writes)
        for (std::uint32_t i = write.address; i < write.end(); ++i)
            cartridge[i] &= target[i];
}

// Random cartridges and images, sector by sector identical, only clearing, anything, erased or
// holding saves: carried out, every plan leaves the image (the kept saves where it said so),
// writes only into the sectors it changes and never across a write chunk, checks exactly those
// sectors, and pairs whatever both chips erase.
void delta_plan_leaves_the_image()
{
    std::mt19937 random(2026);
    for (int round = 0; round < 60; ++round) {
        current_case() = "random round " + std::to_string(round);
        const std::uint32_t sizes[] = {100, 0x20000, 300000, mib + 5, 2 * mib, 3 * mib, 4 * mib};
        const std::uint32_t size = sizes[random() % 7];
        Bytes target = target_of(size);
        Bytes now = target;
        for (const FlashSector& s : sector_map) {
            if (s.address >= now.size())
                break;
            const Edit edits[] = {Edit::clears_only, Edit::sets_a_bit, Edit::erased,
                                  Edit::other_game,  Edit::saves,      Edit::left_erased};
            const auto pick = std::uint32_t(random() % 10);
            const auto at = s.address + std::uint32_t(random() % s.size) / 2;
            if (pick < 6)
                apply({edits[pick], at, 1 + std::uint32_t(random() % 3000)}, now, target);
        }
        const bool same_game = random() % 2 == 0;
        const FlashPlan plan = delta_flash_plan(
            now.data(), target.data(), size, same_game ? top_blocks : std::vector<FlashSector>{});
        Bytes cartridge = now;
        carry_out(plan, target, cartridge);
        Bytes expected = target;
        for (const FlashSector& kept : plan.kept_saves)
            std::copy_n(now.begin() + kept.address, kept.size, expected.begin() + kept.address);
        CHECK_EQ(cartridge, expected);

        std::vector<bool> in_changed(target.size(), false);
        for (const FlashSector& s : plan.changed_sectors())
            std::fill_n(in_changed.begin() + s.address, s.size, true);
        std::uint32_t last_end = 0;
        for (const ByteRange& write : plan.writes) {
            CHECK(std::all_of(in_changed.begin() + write.address, in_changed.begin() + write.end(),
                              [](bool changed) { return changed; }));
            CHECK(write.address >= last_end);
            CHECK(write.length > 0 && write.length <= flash_write_chunk);
            CHECK_EQ(write.address / flash_write_chunk, (write.end() - 1) / flash_write_chunk);
            last_end = write.end();
        }
        std::uint32_t checked = 0;
        for (const ByteRange& check : plan.checks) {
            CHECK_EQ(check.address / chip1_base, (check.end() - 1) / chip1_base);
            checked += check.length;
        }
        std::uint32_t changed = 0;
        for (const FlashSector& s : plan.changed_sectors())
            changed += s.size;
        CHECK_EQ(checked, changed);
        for (const EraseStep& step : plan.erases)
            if (step.unit == EraseUnit::sector && step.index < sectors_per_chip)
                CHECK(std::none_of(plan.erases.begin(), plan.erases.end(), [&](const EraseStep& o) {
                    return o.unit == EraseUnit::sector && o.index == sectors_per_chip + step.index;
                }));
    }
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"delta plan table", delta_plan_table},
        {"full plan by size", full_plan_by_size},
        {"delta plan leaves the image", delta_plan_leaves_the_image},
    });
}
