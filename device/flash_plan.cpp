/*
 * Works out, without touching the cartridge, which sectors a flash erases, which ranges it writes
 * and which it reads back. Both planners take their area from the erase plan. The full plan
 * follows from the image size alone, while the delta plan first gives each sector a verdict and
 * derives writes, checks and erase steps from it. Sectors are visited in ascending order, which
 * the joining of neighbouring ranges and the index arithmetic of the erase steps rely on.
 */
#include "device/flash_plan.h"

#include <algorithm>
#include <cstring>

namespace harvell {

namespace {

// Every set bit of `target` is set in `now`: programming alone turns `now` into `target`.
bool only_clears(const std::uint8_t* now, const std::uint8_t* target, std::uint32_t length)
{
    // Going from 0xF0 to 0x30 passes, since 0xF0 & 0x30 is 0x30. Going from 0x30 to 0xF0 fails,
    // since two bits would have to rise from 0 to 1.
    for (std::uint32_t i = 0; i < length; ++i)
        if ((now[i] & target[i]) != target[i])
            return false;
    return true;
}

// Appends [address, address + length) to `ranges`, joined to the last range where it follows
// on; a range is never extended across a multiple of `split`.
void add_range(std::vector<ByteRange>& ranges, std::uint32_t address, std::uint32_t length,
               std::uint32_t split)
{
    // Only the last range is looked at, so callers must add ranges in ascending order. With a
    // split of 0x10000, a piece at 0xFC00 joins the one before it, while a piece at 0x10000 starts
    // a new range.
    if (!ranges.empty() && ranges.back().end() == address && address % split != 0) {
        ranges.back().length += length;
        return;
    }
    ranges.push_back({address, length});
}

struct SectorVerdict {
    SectorChange change;
    bool kept_saves;  // it holds saves that a flash of another game would erase
};

// `now` and `target` point to the start of the area, not of the sector.
SectorVerdict verdict_of(const std::uint8_t* now, const std::uint8_t* target,
                         const FlashSector& sector, bool kept_if_left_erased)
{
    const std::uint8_t* n = now + sector.address;
    const std::uint8_t* t = target + sector.address;
    const SectorChange change = change_of(n, t, sector.size);
    // A sector that is already erased has change none and so never counts as kept saves. If the
    // target has any data for the sector, the sector is planned like any other, even when it is on
    // the keep list.
    if (change != SectorChange::none && kept_if_left_erased && all_erased(t, sector.size))
        return {SectorChange::none, true};
    return {change, false};
}

}  // namespace

SectorChange change_of(const std::uint8_t* now, const std::uint8_t* target, std::uint32_t length)
{
    // Equality is tested first because equal bytes would also pass only_clears and be taken for
    // program.
    if (std::memcmp(now, target, length) == 0)
        return SectorChange::none;
    return only_clears(now, target, length) ? SectorChange::program : SectorChange::erase;
}

void add_changed_pieces(std::vector<ByteRange>& writes, const std::uint8_t* now,
                        const std::uint8_t* target, const FlashSector& block, SectorChange change)
{
    if (change == SectorChange::none)
        return;
    for (std::uint32_t piece = 0; piece < block.size; piece += write_piece) {
        const std::uint32_t length = std::min(write_piece, block.size - piece);
        // After an erase the old contents are gone, so even a piece that equals `now` must be sent
        // again unless it is all erased bytes. Comparing with `now` is right only when the sector
        // keeps its contents.
        const bool sent = change == SectorChange::erase
            ? !all_erased(target + piece, length)
            : std::memcmp(now + piece, target + piece, length) != 0;
        if (sent)
            add_range(writes, block.address + piece, length, flash_write_chunk);
    }
}

int FlashPlan::count(SectorChange change) const
{
    return int(std::count_if(sectors.begin(), sectors.end(),
                             [change](const PlannedSector& s) { return s.change == change; }));
}

int FlashPlan::erased_sectors() const
{
    return erased_before(erases.size());
}

// For a pair followed by a single sector, steps 0, 1 and 2 give 0, 2 and 3. A step past the end
// gives the total, which erased_sectors() uses.
int FlashPlan::erased_before(std::size_t step) const
{
    int sectors_erased = 0;
    for (std::size_t i = 0; i < step && i < erases.size(); ++i)
        sectors_erased += erases[i].unit == EraseUnit::pair ? 2 : 1;
    return sectors_erased;
}

std::uint32_t FlashPlan::write_bytes() const
{
    std::uint32_t bytes = 0;
    for (const ByteRange& write : writes)
        bytes += write.length;
    return bytes;
}

std::uint32_t FlashPlan::check_bytes() const
{
    std::uint32_t bytes = 0;
    for (const ByteRange& check : checks)
        bytes += check.length;
    return bytes;
}

std::vector<FlashSector> FlashPlan::changed_sectors() const
{
    std::vector<FlashSector> changed;
    for (const PlannedSector& s : sectors)
        if (s.change != SectorChange::none)
            changed.push_back(s.sector);
    return changed;
}

std::uint32_t flash_area_end(std::uint32_t image_size)
{
    // The sectors are in ascending order, so the last one marks the end. An image of 1.5 MiB takes
    // the whole first chip, which gives 0x200000.
    const FlashSector last = erased_sectors(erase_plan(image_size)).back();
    return last.address + last.size;
}

FlashPlan full_flash_plan(std::uint32_t image_size)
{
    FlashPlan plan;
    const ErasePlan erase = erase_plan(image_size);
    for (const FlashSector& sector : erased_sectors(erase))
        plan.sectors.push_back({sector, SectorChange::erase});
    for (int step = 0; step < erase.steps; ++step)
        plan.erases.push_back({erase.unit, step});
    // The last chunk is not cut at the image's end: an image of 0x18000 bytes gets two writes of
    // 0x10000, up to 0x20000. write_bytes() therefore counts more than the image, while the checks
    // below stop at its last byte.
    for (std::uint32_t offset = 0; offset < image_size; offset += flash_write_chunk)
        plan.writes.push_back({offset, flash_write_chunk});
    // Split where chip 1 begins, so that no check spans both chips. An image of 0x280000 bytes
    // gives 0x200000 bytes from 0 and 0x80000 from 0x200000.
    plan.checks.push_back({0, std::min(image_size, chip1_base)});
    if (image_size > chip1_base)
        plan.checks.push_back({chip1_base, image_size - chip1_base});
    return plan;
}

FlashPlan delta_flash_plan(const std::uint8_t* now, const std::uint8_t* target,
                           std::uint32_t image_size,
                           const std::vector<FlashSector>& keep_if_left_erased)
{
    FlashPlan plan;
    for (const FlashSector& sector : erased_sectors(erase_plan(image_size))) {
        // A match needs the same address and the same size; an entry that equals no sector of the
        // area has no effect.
        const bool keep = std::find(keep_if_left_erased.begin(), keep_if_left_erased.end(), sector)
            != keep_if_left_erased.end();
        const SectorVerdict verdict = verdict_of(now, target, sector, keep);
        plan.sectors.push_back({sector, verdict.change});
        if (verdict.kept_saves)
            plan.kept_saves.push_back(sector);
        add_changed_pieces(plan.writes, now + sector.address, target + sector.address, sector,
                           verdict.change);
        // The whole sector is checked, even if only one piece of it is written. Neighbouring
        // changed sectors merge into one range, except across the start of chip 1.
        if (verdict.change != SectorChange::none)
            add_range(plan.checks, sector.address, sector.size, chip1_base);
    }

    // Sector k of chip 0 is the area's k-th, chip 1's the (sectors_per_chip + k)-th.
    auto erased = [&plan](std::size_t i) {
        // The area may hold fewer sectors than the map, so an index past its end counts as not
        // erased.
        return i < plan.sectors.size() && plan.sectors[i].change == SectorChange::erase;
    };
    // Steps go by sector index, not by address. If both chips need sector 3 the step is pair 3; if
    // only chip 1 does, it is sector 38, its place in sector_map.
    for (int k = 0; k < sectors_per_chip; ++k) {
        const bool chip0 = erased(std::size_t(k));
        const bool chip1 = erased(std::size_t(sectors_per_chip + k));
        if (chip0 && chip1)
            plan.erases.push_back({EraseUnit::pair, k});
        else if (chip0)
            plan.erases.push_back({EraseUnit::sector, k});
        else if (chip1)
            plan.erases.push_back({EraseUnit::sector, sectors_per_chip + k});
    }
    return plan;
}

}  // namespace harvell
