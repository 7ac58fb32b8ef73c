// The reader's drive as a FUSE filesystem: the root directory with CMD.CMD, V-DRIVER.DMP,
// DUMP.ROM and the volume label file, each read and write handed to the Reader.
#pragma once

#include "emulator/reader.h"

#include <mutex>
#include <string>

struct fuse_operations;

namespace harvell::emulator {

struct FsSettings {
    std::string label;      // empty: no label file
    bool throttle = false;  // pace data and command files like a USB full-speed reader
};

class ReaderFs {
public:
    // `lock` guards `reader` against the other threads of the daemon.
    ReaderFs(Reader& reader, std::mutex& lock, FsSettings settings);

    static const fuse_operations& operations();

    Reader& reader() { return reader_; }
    std::mutex& lock() { return lock_; }
    const FsSettings& settings() const { return settings_; }

private:
    Reader& reader_;
    std::mutex& lock_;
    FsSettings settings_;
};

}  // namespace harvell::emulator
