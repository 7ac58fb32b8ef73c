// The Save restore job: writes the records of an emulator's save file (.ngf) into the
// cartridge's save blocks. The file is read and parsed before the reader is taken, and checked
// whole against those blocks before anything is written; then the blocks records fall in are
// read and kept in the save vault, and each is overlaid, erased, programmed and read back, up to
// three tries. Blocks no record falls in are never touched.
#pragma once

#include "cart/ngf_file.h"
#include "device/flash_data.h"
#include "jobs/job.h"

#include <vector>

namespace harvell {

class SaveRestoreJob : public Job {
    Q_OBJECT
public:
    SaveRestoreJob(Session& session, QString ngf_file);

    // Larger than a save file of every block of a 4 MiB cartridge: not a save file.
    static constexpr qint64 max_file_size = 0x800000;
    // Erase, program and read back of a block that reads back differently, in all.
    static constexpr int restore_attempts = 3;

protected:
    JobResult run() override;

private:
    struct Placed {
        std::uint32_t address;  // on the cartridge
        const std::vector<std::uint8_t>* bytes;
    };
    bool load_records();
    bool place_records(const std::vector<FlashSector>& blocks,
                       const std::vector<FlashSector>& protected_blocks);
    bool restore_block(const FlashSector& block, std::vector<std::uint8_t> bytes, int restored);
    bool erase_block(const FlashSector& block, int restored);
    void report_failed_block(const FlashSector& block, const std::vector<std::uint8_t>& now,
                             int restored);

    QString ngf_file_;
    std::vector<SaveRecord> records_;
    std::vector<Placed> placed_;
    std::vector<FlashSector> touched_;
    QString vault_file_;  // the copy of what the touched blocks held before; empty when none
};

}  // namespace harvell
