// What the fault-matrix tests share: pulling the reader out from under a running job, running a
// job as root but without root's right to read any file, and small filesystems of the test's
// own (read-only, or nearly full).
#pragma once

#include "emulator_mount.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace harvell::test {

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

// The names in `dir`, sorted, without "." and "..".
QStringList entries(const QString& dir);

}  // namespace harvell::test
