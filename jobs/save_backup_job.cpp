/*
 * Copies a cartridge's save blocks into one save file, all or nothing: every block is read into
 * memory before the target is written. The run checks the target, takes the reader, opens the
 * cartridge, learns where its saves lie, reads them, and writes first the file and then its label.
 * Each step that fails before the save file is written reports its reason or leaves that to the
 * helper it called, and ends the run as failed. After that point the run counts as a success.
 */
#include "jobs/save_backup_job.h"

#include "cart/ngf_file.h"
#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/files/save_label.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/job_text.h"
#include "jobs/text/save_blocks_text.h"

#include <QDir>

#include <utility>

namespace harvell {

SaveBackupJob::SaveBackupJob(Session& session, QString target)
    : Job(session),
      target_(with_default_suffix(target, QStringLiteral("ngf")))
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
    // An empty list means there is nothing to back up, and the search's own problem text says why.
    // Past this check count is at least 1.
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
        // Asked once per block, so a stop takes effect between two reads and a block under way is
        // finished first. Nothing has been written at this point.
        if (stop_requested()) {
            emit line_reported(stopped_before_saving());
            return failed();
        }
        emit progress_changed(i, count);
        // The record carries the address as console_address() converts it, while the messages and
        // the label keep the block's own address.
        SaveRecord record{console_address(block.address), {}};
        if (!cart.read_block(block, record.bytes)) {
            emit line_reported(tr("Can not read the save block at %1; no file was written.")
                                   .arg(hex_address(block.address)));
            return failed();
        }
        total += block.size;
        // One record per block, in the same order: the label loop below relies on records[i]
        // belonging to blocks[i].
        records.push_back(std::move(record));
    }
    // The loop reports the blocks done before each read, so with three blocks it sends 0, 1 and 2;
    // this sends the final 3 of 3.
    emit progress_changed(count, count);

    // The list of blocks with data starts empty and is filled below with those that are not wholly
    // erased.
    SaveLabel label{facts.save_game(), session().clock().now_utc(), MadeBy::backup, {}, {}};
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!all_erased(records[i].bytes))
            label.blocks_with_data.push_back(facts.saves.blocks[i].address);
    if (label.blocks_with_data.empty())
        emit line_reported(tr("The save blocks are all erased: the game has saved nothing yet. "
                              "The file is written all the same."));

    const std::vector<std::uint8_t> bytes = build_ngf(records);
    const SavedFile saved = save_output_file(target_, bytes.data(), bytes.size());
    if (!saved.problem.isEmpty()) {
        emit line_reported(saved.problem);
        return failed();
    }
    JobResult result = JobResult::success();
    // The path the save returned, not target_, goes into the result, the message and the label.
    result.saved_file = saved.path;
    emit line_reported(tr("Saves backed up to %1 (%2).")
                           .arg(QDir::toNativeSeparators(result.saved_file), size_text(total)));
    // Without its record the backup is still a save file; a restore then only names the game.
    const QString unrecorded = write_label(saved.path, label);
    // A label that cannot be written adds a line but leaves the result a success, since the saves
    // are already on disk.
    if (!unrecorded.isEmpty())
        emit line_reported(
            //: %1 is why the record could not be saved, a whole sentence.
            tr("%1 The backup holds the saves all the same, but not which game they are of.")
                .arg(unrecorded));
    return result;
}

}  // namespace harvell
