// The erase plan: how many sectors (or sector pairs) an image of each size erases. What a flash
// makes of it, steps and progress: test_flash_plan.cpp.
#include "check.h"
#include "device/erase_plan.h"

using namespace harvell;

namespace {

struct StepsRow {
    const char* name;
    std::uint32_t size;
    // A pair step erases one sector on each chip, so 35 pair steps cover the 70 sectors of both.
    EraseUnit unit;
    int steps;
};

void steps_by_size()
{
    // Steps jump between 2, 4, 8, 16 and 35 instead of following the size: 0x20001 bytes touch
    // three 64 KiB sectors, yet the plan takes 4. Past 1 MiB it takes all 35 sectors of a chip.
    // The sizes sit on each limit and one byte past it, where an off-by-one would show.
    const StepsRow rows[] = {
        {"one byte", 1, EraseUnit::sector, 2},
        {"128 KiB", 0x20000, EraseUnit::sector, 2},
        {"128 KiB + 1", 0x20001, EraseUnit::sector, 4},
        {"256 KiB", 0x40000, EraseUnit::sector, 4},
        {"256 KiB + 1", 0x40001, EraseUnit::sector, 8},
        {"512 KiB", 0x80000, EraseUnit::sector, 8},
        {"512 KiB + 1", 0x80001, EraseUnit::sector, 16},
        {"1,000,001 bytes", 1000001, EraseUnit::sector, 16},
        {"1 MiB", 0x100000, EraseUnit::sector, 16},
        {"1 MiB + 1", 0x100001, EraseUnit::sector, 35},
        {"2 MiB: first chip only", 0x200000, EraseUnit::sector, 35},
        {"2 MiB + 1: both chips", 0x200001, EraseUnit::pair, 35},
        {"4 MiB", 0x400000, EraseUnit::pair, 35},
    };
    for (const StepsRow& row : rows) {
        harvell::test::current_case() = row.name;
        const ErasePlan plan = erase_plan(row.size);
        CHECK_EQ(plan.unit, row.unit);
        CHECK_EQ(plan.steps, row.steps);
    }
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"steps by size", steps_by_size},
    });
}
