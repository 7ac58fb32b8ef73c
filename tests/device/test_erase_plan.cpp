// The erase plan: how many sectors (or sector pairs) an image of each size erases, and the
// progress values the erase reports.
#include "check.h"
#include "device/erase_plan.h"

#include <vector>

using namespace harvell;

namespace {

struct StepsRow {
    const char* name;
    std::uint32_t size;
    EraseUnit unit;
    int steps;
};

void steps_by_size()
{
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

// After sector i the bar shows i of n: the step just done, so it never reaches n.
void progress_of_sectors()
{
    const ErasePlan plan = erase_plan(1000001);
    std::vector<int> done;
    for (int step = 0; step < plan.steps; ++step) {
        const EraseProgress progress = erase_step_progress(plan, step);
        CHECK_EQ(progress.total, 16);
        done.push_back(progress.done);
    }
    CHECK_EQ(done.front(), 0);
    CHECK_EQ(done.back(), 15);
    CHECK_EQ(done.size(), 16u);
}

// Pairs count the sectors of both chips: 0, 2, ... 68 of 70.
void progress_of_pairs()
{
    const ErasePlan plan = erase_plan(0x400000);
    for (int step = 0; step < plan.steps; ++step) {
        const EraseProgress progress = erase_step_progress(plan, step);
        CHECK_EQ(progress.done, 2 * step);
        CHECK_EQ(progress.total, 70);
    }
    CHECK_EQ(erase_step_progress(plan, plan.steps - 1).done, 68);
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"steps by size", steps_by_size},
        {"progress of sectors", progress_of_sectors},
        {"progress of pairs", progress_of_pairs},
    });
}
