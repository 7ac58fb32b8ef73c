// The Windows platform layer: Win32 volume and file services.
#pragma once

#include "device/platform.h"

namespace harvell {

class WinPlatform : public Platform {
public:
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

    // Windows refuses an unbuffered read whose buffer address, size or file position is not
    // a multiple of the volume's sector size; Wine serves it anyway. When strict, this layer
    // refuses such reads itself, the way Windows would, so that a fault shows up in tests
    // run under Wine. Applies to readers opened afterwards.
    void set_strict_unbuffered(bool strict) { strict_unbuffered_ = strict; }

private:
    bool strict_unbuffered_ = false;
};

}  // namespace harvell
