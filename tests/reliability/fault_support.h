// What the fault-matrix tests share: their rows as test data, pulling the reader out from under a
// running job, running a job as root but without root's right to read any file, and the folder a
// job writes into, on a small filesystem of the test's own where a row wants one (read-only, or
// nearly full: the rows of tests/jobs/test_user_files.cpp).
#pragma once

#include "emulator_mount.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace harvell::test {

// One data row per fault row, by its name; the test function takes the row's index.
template <typename Row, std::size_t count> void add_fault_rows(const Row (&rows)[count])
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < count; ++i)
        QTest::newRow(rows[i].name) << int(i);
}

// Kills the emulator daemon and waits (bounded) until it is gone: from then on every file
// operation on its mount fails, as on a reader that was unplugged. True once it is dead.
bool unplug(const EmulatorMount& reader);

// While alive, this thread (and every thread it starts) has no CAP_DAC_OVERRIDE and no
// CAP_DAC_READ_SEARCH: a file with mode 000 cannot be opened, even by root.
class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    std::uint32_t saved_effective_[2] = {};
};

// A tmpfs mounted on a fresh directory under `parent` for the length of a test.
// `options` as for mount -o ("ro", "size=64k"). Skipped by the caller when not mounted().
class ScratchMount {
public:
    ScratchMount(const QString& parent, const QString& options);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }

private:
    QString path_;
    QString error_;
    bool mounted_ = false;
};

// A fresh folder under `parent` for a job's file; with `mount_options`, a ScratchMount in it.
class TargetFolder {
public:
    explicit TargetFolder(const QString& parent, const QString& mount_options = QString());

    // The folder was made; error() says why not.
    bool made() const { return folder_.isValid(); }
    // Made, and the filesystem mounted where one was asked for; error() says why not (a failed
    // mount is a reason to skip the row, not a fault of the job).
    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<ScratchMount> scratch_;  // after folder_: unmounted before it is removed
    QString path_;
    QString error_;
};

// The names in `dir`, sorted, without "." and "..".
QStringList entries(const QString& dir);

}  // namespace harvell::test
