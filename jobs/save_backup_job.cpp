#include "jobs/save_backup_job.h"

#include "cart/ngf_file.h"
#include "jobs/text/job_text.h"
#include "jobs/save_blocks.h"
#include "jobs/session.h"
#include "jobs/files/user_files.h"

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
    ReaderLink& link = session().link();
    link.cmd_prepare();
    const SaveBlocks found = find_save_blocks(link);
    if (found.blocks.empty()) {
        emit line_reported(found.problem);
        return failed();
    }
    emit line_reported(save_blocks_line(found.blocks));

    const int count = int(found.blocks.size());
    std::vector<SaveRecord> records;
    std::uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        const FlashSector& block = found.blocks[std::size_t(i)];
        if (stop_requested()) {
            emit line_reported(stopped_before_saving());
            return failed();
        }
        emit progress_changed(i, count);
        SaveRecord record{console_address(block.address), {}};
        if (!read_block(link, block, record.bytes)) {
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
