// The Flash job: writes a ROM file onto a rewritable flash cartridge and, when asked, reads the
// cartridge back and compares.
#pragma once

#include "device/chip_probe.h"
#include "jobs/job.h"

#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <vector>

namespace harvell {

struct FlashOptions {
    // Read the cartridge back after writing and compare it with the file: on unless the user
    // switches it off.
    bool check = true;
};

class FlashJob : public Job {
    Q_OBJECT
public:
    FlashJob(Session& session, QString rom_file, FlashOptions options);

    static constexpr std::uint32_t max_image_size = 0x400000;  // the whole cartridge
    static constexpr std::uint32_t write_chunk = 0x10000;
    static constexpr std::uint32_t check_chunk = 0x20000;
    static constexpr std::size_t plain_header_size = 256;

protected:
    JobResult run() override;

private:
    bool probe_flash_cart();
    bool keep_saves(std::uint32_t size);
    std::uint32_t load_image();
    void report_image(std::uint32_t size);
    bool erase(std::uint32_t size);
    bool encipher_image();
    bool write_image(std::uint32_t size);
    enum class CheckOutcome { matches, differs, unfinished };
    CheckOutcome check_image(std::uint32_t size);
    bool stopped(const QString& state);
    void report_time(const QString& text, qint64 elapsed_ms);

    QString rom_file_;
    FlashOptions options_;
    std::vector<std::uint8_t> image_;  // the file, then whole write chunks of erased bytes
    std::array<std::uint8_t, plain_header_size> plain_header_{};
    ChipBlock cartridge_head_{};  // the cartridge's first block before the flash
};

}  // namespace harvell
