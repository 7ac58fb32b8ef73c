#include "jobs/save_backup_job.h"

#include "cart/ngf_file.h"
#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/job_text.h"
#include "jobs/text/save_blocks_text.h"

#include <QDir>

#include <utility>

namespace harvell {

SaveBackupJob::SaveBackupJob(Session& session, QString target)
    : Job(session),
      target_(std::move(target))
{
}

JobResult SaveBackupJob::run()
{
    // The target before the reader: a file that cannot be saved costs the reader nothing.
    const QString unusable = output_problem(target_);
    if (!unusable.isEmpty()) {
        emit line_reported(unusable);
        return failed();
    }
    if (!take_reader(tr("Can not open device.")))
        return failed();
    CartridgeSession cart(session().link());
    if (!open_cartridge(cart, tr("No file was written.")))
        return failed();
    const CartridgeFacts facts = learn_cartridge(cart.probe());
    if (facts.saves.blocks.empty()) {
        emit line_reported(save_blocks_problem_line(facts.saves.problem));
        return failed();
    }
    emit line_reported(save_blocks_line(facts.saves.blocks));

    const int count = int(facts.saves.blocks.size());
    std::vector<SaveRecord> records;
    std::uint32_t total = 0;
    emit phase_changed(JobPhase::reading_saves);
    for (int i = 0; i < count; ++i) {
        const FlashSector& block = facts.saves.blocks[std::size_t(i)];
        if (stop_requested()) {
            emit line_reported(stopped_before_saving());
            return failed();
        }
        emit progress_changed(i, count);
        SaveRecord record{console_address(block.address), {}};
        if (!cart.read_block(block, record.bytes)) {
            emit line_reported(tr("Can not read the save block at %1; no file was written.")
                                   .arg(hex_address(block.address)));
            return failed();
        }
        total += block.size;
        records.push_back(std::move(record));
    }
    emit progress_changed(count, count);

    const std::vector<std::uint8_t> bytes = build_ngf(records);
    const SavedFile saved = save_output_file(target_, bytes.data(), bytes.size());
    if (!saved.problem.isEmpty()) {
        emit line_reported(saved.problem);
        return failed();
    }
    JobResult result = JobResult::success();
    result.saved_file = saved.path;
    emit line_reported(tr("Saves backed up to %1 (%2).")
                           .arg(QDir::toNativeSeparators(result.saved_file), size_text(total)));
    return result;
}

}  // namespace harvell
