// The Save restore job: writes the records of an emulator's save file (.ngf) into the
// cartridge's save blocks. The file is read and parsed before the reader is taken, and checked
// whole against those blocks before anything is written; then the blocks records fall in are
// read, once, and kept in the save vault, and each is brought to what it is to hold as a flash
// brings a sector: left alone where it holds it already, programmed without an erase where its
// new bytes only clear bits, erased and programmed otherwise; only the blocks rewritten are read
// back, up to three tries. Blocks no record falls in are never touched.
#pragma once

#include "cart/ngf_file.h"
#include "device/flash_data.h"
#include "jobs/files/saves_before_erase.h"
#include "jobs/job.h"

#include <vector>

namespace harvell {

class CartridgeSession;
struct CartridgeFacts;

struct RestoreOptions {
    // Restore a file whose record names another game than the cartridge's; without it such a
    // file is refused before anything is erased.
    bool other_game = false;
    // Restore copy N (from 1) of the vault's listing, newest first, instead of a file; 0: none.
    int vault_copy = 0;
};

class SaveRestoreJob : public Job {
    Q_OBJECT
public:
    SaveRestoreJob(Session& session, QString ngf_file, RestoreOptions options = {});

    // Larger than a save file of every block of a 4 MiB cartridge: not a save file.
    static constexpr qint64 max_file_size = 0x800000;
    // Writes and read-backs of a block that reads back differently, in all.
    static constexpr int restore_attempts = 3;

protected:
    JobResult run() override;

private:
    struct Placed {
        std::uint32_t address;  // on the cartridge
        const std::vector<std::uint8_t>* bytes;
    };
    // What became of one block.
    enum class Restored { left, programmed, erased, failed };
    bool find_vault_copy();
    bool load_records();
    bool for_this_game(const CartridgeFacts& facts, JobResult& refusal);
    bool place_records(const std::vector<FlashSector>& blocks,
                       const std::vector<FlashSector>& protected_blocks);
    bool read_touched(CartridgeSession& cart);
    std::vector<std::uint8_t> target_of(const BlockBytes& before) const;
    Restored restore_block(CartridgeSession& cart, const FlashSector& block,
                           std::vector<std::uint8_t> now, const std::vector<std::uint8_t>& target);
    void report_unfinished(const QStringList& why, int restored);

    QString ngf_file_;
    RestoreOptions options_;
    std::vector<SaveRecord> records_;
    std::vector<Placed> placed_;
    std::vector<FlashSector> touched_;
    std::vector<BlockBytes> before_;  // the touched blocks as the cartridge held them
    QString vault_file_;  // the copy of what the touched blocks held before; empty when none
};

}  // namespace harvell
