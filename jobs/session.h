// What every job of one front end shares: the reader link with its flash procedures, and where
// to look for the reader. A front end's main() owns one and passes it to the jobs it starts;
// Info, Dump and Flash never run at the same time (the front ends see to that).
#pragma once

#include "device/flash_ops.h"
#include "device/reader_link.h"

#include <string>

namespace harvell {

class Session {
public:
    explicit Session(Platform& platform = system_platform());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ReaderLink& link() { return link_; }
    FlashOps& flash() { return flash_; }

    // Names the reader's drive root directly; discovery then skips the drive scan and the
    // label test but still checks the firmware string. Empty: scan the drives.
    void set_device_dir(const std::string& dir) { device_dir_ = dir; }
    const std::string& device_dir() const { return device_dir_; }

    // Finds the reader the way the jobs do (label prefix "NGP").
    bool find_reader();

private:
    ReaderLink link_;
    FlashOps flash_;
    std::string device_dir_;
};

}  // namespace harvell
