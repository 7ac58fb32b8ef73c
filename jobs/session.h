// Everything a job needs that lives as long as the program: the reader link with its flash
// procedures, and the buffers the jobs share (image, reply, plain header copy).
// Info, Dump and Flash never run at the same time (the window's buttons see to that), so
// they use these without a lock.
#pragma once

#include "device/flash_ops.h"
#include "device/reader_link.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harvell {

class Session {
public:
    static constexpr std::size_t image_buffer_size = 0x400000;  // the whole cartridge address space
    static constexpr std::size_t reply_buffer_size = 0x20000;   // one read-back chunk
    static constexpr std::size_t plain_header_size = 256;

    explicit Session(Platform& platform = system_platform());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The one session of this process.
    static Session& program();

    ReaderLink& link() { return link_; }
    FlashOps& flash() { return flash_; }

    std::uint8_t* image_buffer() { return image_.data(); }
    std::uint8_t* reply_buffer() { return reply_.data(); }
    std::uint8_t* plain_header() { return plain_header_.data(); }

    // Where the front end wants the reader looked for. Drives the user lists are examined
    // before the OS's own.
    void set_listed_drives(std::vector<Drive> drives) { listed_drives_ = std::move(drives); }
    // Names the reader's drive root directly; discovery then skips the drive scan and the
    // label test but still checks the firmware string. Empty: scan the drives.
    void set_device_dir(const std::string& dir) { device_dir_ = dir; }
    // Called with the outcome of every discovery, in the thread of the job that made it.
    void set_discovery_observer(std::function<void(const Discovery&)> observer)
    {
        discovery_observer_ = std::move(observer);
    }

    // Finds the reader the way the jobs do (label prefix "NGP").
    Discovery find_reader();

private:
    ReaderLink link_;
    FlashOps flash_;
    std::vector<std::uint8_t> image_;
    std::vector<std::uint8_t> reply_;
    std::vector<std::uint8_t> plain_header_;
    std::vector<Drive> listed_drives_;
    std::string device_dir_;
    std::function<void(const Discovery&)> discovery_observer_;
};

}  // namespace harvell
