// The Flash job: writes a ROM file onto a rewritable flash cartridge and, when asked, reads the
// cartridge back and compares. It first reads what the cartridge holds where the file lands and
// changes only the sectors that differ (device/flash_plan.h), unless asked to rewrite them all.
#pragma once

#include "device/cartridge_probe.h"
#include "device/flash_plan.h"
#include "jobs/cartridge_facts.h"
#include "jobs/job.h"

#include <array>
#include <cstdint>
#include <vector>

namespace harvell {

class CartridgeSession;

struct FlashOptions {
    // Read the cartridge back after writing and compare it with the file: on unless the user
    // switches it off.
    bool check = true;
    // Erase and program every sector the file covers, without reading the cartridge first.
    bool full = false;
};

class FlashJob : public Job {
    Q_OBJECT
public:
    FlashJob(Session& session, QString rom_file, FlashOptions options);

    static constexpr std::uint32_t max_image_size = cartridge_size;
    static constexpr std::uint32_t check_chunk = 0x20000;
    static constexpr std::size_t plain_header_size = 256;

protected:
    JobResult run() override;

private:
    bool refused(const CartridgeProbe& probe);
    std::uint32_t load_image();
    void report_image(std::uint32_t size);
    bool plan_from_cartridge(CartridgeSession& cart, std::uint32_t size);
    bool keep_saves(CartridgeSession& cart);
    bool erase(CartridgeSession& cart);
    bool encipher_header(CartridgeSession& cart);
    bool write_image(CartridgeSession& cart);
    void report_plan();
    enum class CheckOutcome { matches, differs, unfinished };
    CheckOutcome check_image(CartridgeSession& cart);
    bool stopped(const QString& state);
    JobResult succeeded(const CartridgeProbe& probe) const;
    std::vector<std::uint8_t> held_after(const FlashSector& block) const;

    QString rom_file_;
    FlashOptions options_;
    // What the cartridge holds after the flash, header in plain text: the file, then erased
    // bytes to the end of the area it covers (flash_area_end()).
    std::vector<std::uint8_t> image_;
    std::vector<std::uint8_t> cartridge_;  // that area as the cartridge held it (delta only)
    std::array<std::uint8_t, plain_header_size> sent_header_{};  // enciphered for the reader
    CartridgeFacts facts_;               // the cartridge as it was before the flash
    std::optional<CartInfo> file_game_;  // the game the file's header names
    FlashPlan plan_;
    bool erased_ = false;  // an erase step has been made
};

}  // namespace harvell
