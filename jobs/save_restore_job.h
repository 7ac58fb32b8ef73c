// The Save restore job: writes the records of an emulator's save file (.ngf) into the
// cartridge's save blocks. The file is read and parsed before the reader is taken, and checked
// whole against those blocks before anything is written; then each block a record falls in is
// read, overlaid, erased, programmed and read back. Blocks no record falls in are never touched.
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

protected:
    JobResult run() override;

private:
    struct Placed {
        std::uint32_t address;  // on the cartridge
        const std::vector<std::uint8_t>* bytes;
    };
    bool load_records();
    bool place_records(const std::vector<FlashSector>& blocks);
    bool restore_block(const FlashSector& block, int restored);
    bool erase_block(const FlashSector& block, int restored);

    QString ngf_file_;
    std::vector<SaveRecord> records_;
    std::vector<Placed> placed_;
    std::vector<FlashSector> touched_;
};

}  // namespace harvell
