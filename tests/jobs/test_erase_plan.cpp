// The erase plan: how many sectors (or sector pairs) an image of each size erases, and the
// progress values the erase reports.
#include "jobs/erase_plan.h"

#include <QTest>

#include <vector>

using namespace harvell;

// Checks erase_plan and erase_step_progress as plain calls, with no reader or emulator behind
// them. steps_by_size runs once per table row, with sizes on both sides of each boundary, while
// the two progress tests walk every step of one plan per unit. The metatype lets an EraseUnit pass
// through the table's QVariant columns, and the macro must stand outside any namespace.
Q_DECLARE_METATYPE(harvell::EraseUnit)

class TestErasePlan : public QObject {
    Q_OBJECT
private slots:
    void steps_by_size_data();
    void steps_by_size();
    void progress_of_sectors();
    void progress_of_pairs();
};

void TestErasePlan::steps_by_size_data()
{
    QTest::addColumn<quint32>("size");
    QTest::addColumn<EraseUnit>("unit");
    QTest::addColumn<int>("steps");

    // Up to 1 MiB the count doubles instead of following the size: 0x20001 bytes touch three 64
    // KiB sectors, yet the plan has 4 steps.
    QTest::newRow("one byte") << 1u << EraseUnit::sector << 2;
    QTest::newRow("128 KiB") << 0x20000u << EraseUnit::sector << 2;
    QTest::newRow("128 KiB + 1") << 0x20001u << EraseUnit::sector << 4;
    QTest::newRow("256 KiB") << 0x40000u << EraseUnit::sector << 4;
    QTest::newRow("256 KiB + 1") << 0x40001u << EraseUnit::sector << 8;
    QTest::newRow("512 KiB") << 0x80000u << EraseUnit::sector << 8;
    QTest::newRow("512 KiB + 1") << 0x80001u << EraseUnit::sector << 16;
    QTest::newRow("1,000,001 bytes") << 1000001u << EraseUnit::sector << 16;
    QTest::newRow("1 MiB") << 0x100000u << EraseUnit::sector << 16;
    // Past 1 MiB the plan takes the whole first chip: 31 sectors of 64 KiB plus four smaller ones,
    // so 35.
    QTest::newRow("1 MiB + 1") << 0x100001u << EraseUnit::sector << 35;
    QTest::newRow("2 MiB: first chip only") << 0x200000u << EraseUnit::sector << 35;
    // A pair step erases one sector on each chip, so 35 steps cover 70 sectors.
    QTest::newRow("2 MiB + 1: both chips") << 0x200001u << EraseUnit::pair << 35;
    QTest::newRow("4 MiB") << 0x400000u << EraseUnit::pair << 35;
}

void TestErasePlan::steps_by_size()
{
    QFETCH(quint32, size);
    QFETCH(EraseUnit, unit);
    QFETCH(int, steps);

    const ErasePlan plan = erase_plan(size);
    QCOMPARE(plan.unit, unit);
    QCOMPARE(plan.steps, steps);
}

// After sector i the bar shows i of n: the step just done, so it never reaches n.
void TestErasePlan::progress_of_sectors()
{
    // 1,000,001 bytes fill 15 sectors and part of a 16th.
    const ErasePlan plan = erase_plan(1000001);
    std::vector<int> done;
    for (int step = 0; step < plan.steps; ++step) {
        const EraseProgress progress = erase_step_progress(plan, step);
        QCOMPARE(progress.total, 16);
        done.push_back(progress.done);
    }
    QCOMPARE(done.front(), 0);
    QCOMPARE(done.back(), 15);
    QCOMPARE(int(done.size()), 16);
}

// Pairs count the sectors of both chips: 0, 2, ... 68 of 70.
void TestErasePlan::progress_of_pairs()
{
    const ErasePlan plan = erase_plan(0x400000);
    for (int step = 0; step < plan.steps; ++step) {
        const EraseProgress progress = erase_step_progress(plan, step);
        QCOMPARE(progress.done, 2 * step);
        QCOMPARE(progress.total, 70);
    }
    QCOMPARE(erase_step_progress(plan, plan.steps - 1).done, 68);
}

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestErasePlan)
#include "test_erase_plan.moc"
