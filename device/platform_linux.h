// The Linux platform layer. Tests build their own with fixture roots for /proc, /sys and /dev.
#pragma once

#include "device/linux_drives.h"
#include "device/platform.h"

namespace harvell {

class LinuxPlatform : public Platform {
public:
    explicit LinuxPlatform(LinuxSystemRoots roots = LinuxSystemRoots());

    std::vector<Drive> drives() override;
    std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                               std::uint32_t offset) override;
    std::string last_error_text() const override;
    bool write_whole_file(const std::string& path, const std::uint8_t* data,
                          std::size_t length) override;
    LockAttempt lock_file(const std::string& path) override;
    std::string join(const std::string& root, const std::string& name) const override;
    void sleep_ms(unsigned milliseconds) override;
    std::uint64_t now_ms() override;

private:
    LinuxSystemRoots roots_;
};

}  // namespace harvell
