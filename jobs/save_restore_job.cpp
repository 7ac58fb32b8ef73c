#include "jobs/save_restore_job.h"

#include "jobs/chip_wait_notice.h"
#include "jobs/text/job_text.h"
#include "jobs/save_blocks.h"
#include "jobs/files/save_vault.h"
#include "jobs/files/saves_before_erase.h"
#include "jobs/session.h"
#include "jobs/files/user_files.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace harvell {

SaveRestoreJob::SaveRestoreJob(Session& session, QString ngf_file)
    : Job(session),
      ngf_file_(std::move(ngf_file))
{
}

JobResult SaveRestoreJob::run()
{
    // The file before the reader: a file that cannot be used costs the reader nothing.
    if (!load_records() || !take_reader(tr("Can not open device.")))
        return failed();
    ReaderLink& link = session().link();
    link.cmd_prepare();
    const SaveBlocks found = find_save_blocks(link);
    if (found.blocks.empty()) {
        //: %1 is why no save block was found, a whole sentence.
        emit line_reported(tr("%1 Nothing was written.").arg(found.problem));
        return failed();
    }
    emit line_reported(save_blocks_line(found.blocks));
    if (!place_records(found.blocks, found.protected_blocks))
        return failed();

    const SavesBeforeErase before
        = keep_saves_before_erase(link, SaveVault(session().vault_folder()), found.game, touched_,
                                  QDateTime::currentDateTime());
    for (const QString& line : before.lines)
        emit line_reported(line);
    if (!before.may_erase)
        return failed();
    vault_file_ = before.vault_file;

    const int count = int(touched_.size());
    for (int i = 0; i < count; ++i) {
        // Between blocks: a block whose erase has finished is always programmed and checked.
        // A stop while the chip is still erasing ends the wait there (erase_block).
        if (stop_requested()) {
            emit line_reported(tr("Stopped after %1 of %2 blocks; the others were not touched.")
                                   .arg(i)
                                   .arg(count));
            return failed();
        }
        emit progress_changed(i, count);
        if (!restore_block(touched_[std::size_t(i)], before.contents[std::size_t(i)], i))
            return failed();
    }
    emit progress_changed(count, count);
    QStringList written;
    for (const FlashSector& block : touched_)
        written << hex_address(block.address);
    emit line_reported(
        tr("Saves restored from %1 into the blocks at %2.")
            .arg(QDir::toNativeSeparators(ngf_file_), written.join(QLatin1String(", "))));
    return JobResult::success();
}

// Reads and parses the file; says why it was refused otherwise.
bool SaveRestoreJob::load_records()
{
    const QString name = QDir::toNativeSeparators(ngf_file_);
    const InputFile input = read_input_file(ngf_file_, InputKind::save, max_file_size + 1);
    if (!input.problem.isEmpty()) {
        emit line_reported(input.problem);
        return false;
    }
    const QByteArray& bytes = input.bytes;
    if (bytes.size() > max_file_size) {
        emit line_reported(
            tr("%1 is larger than any save file of a cartridge; nothing was written.").arg(name));
        return false;
    }
    NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               std::size_t(bytes.size()));
    QString why;
    switch (parse.problem) {
    case NgfProblem::none: break;
    case NgfProblem::too_short: why = tr("it is shorter than a save file's header"); break;
    case NgfProblem::wrong_magic:
        why = tr("it starts with %1, not 53 00")
                  .arg(QString::fromLatin1(bytes.left(2).toHex(' ').toUpper()));
        break;
    case NgfProblem::truncated:
        why = tr("it is cut short: its header says %1 bytes, the file has %2")
                  .arg(parse.stated_length)
                  .arg(bytes.size());
        break;
    case NgfProblem::records_differ:
        why = tr("its records do not add up to the %1 bytes its header says")
                  .arg(parse.stated_length);
        break;
    }
    if (!why.isEmpty()) {
        emit line_reported(tr("%1 is not a save file: %2; nothing was written.").arg(name, why));
        return false;
    }
    records_ = std::move(parse.records);
    if (records_.empty()) {
        emit line_reported(tr("%1 holds no saves; nothing was written.").arg(name));
        return false;
    }
    return true;
}

// Every record must lie within one save block; the blocks to write are those records fall in.
// A record in a block that holds the game sold with the cartridge is named as such.
bool SaveRestoreJob::place_records(const std::vector<FlashSector>& blocks,
                                   const std::vector<FlashSector>& protected_blocks)
{
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const SaveRecord& record = records_[i];
        const auto length = std::uint32_t(record.bytes.size());
        const std::optional<std::uint32_t> address = cartridge_address(record.address);
        auto holds = [&](const FlashSector& b) {
            return address && *address >= b.address && *address - b.address < b.size;
        };
        const auto block = std::find_if(blocks.begin(), blocks.end(), holds);
        const auto game = std::find_if(protected_blocks.begin(), protected_blocks.end(), holds);
        if (game != protected_blocks.end()) {
            emit line_reported(tr("Record %1 (console address %2, %3 bytes) falls in the block at "
                                  "%4, which holds the game sold with the cartridge and is "
                                  "protected; nothing was written.")
                                   .arg(i + 1)
                                   .arg(hex_address(record.address))
                                   .arg(length)
                                   .arg(hex_address(game->address)));
            return false;
        }
        if (block == blocks.end()) {
            emit line_reported(tr("Record %1 (console address %2, %3 bytes) is not in a save "
                                  "block of this cartridge; nothing was written.")
                                   .arg(i + 1)
                                   .arg(hex_address(record.address))
                                   .arg(length));
            return false;
        }
        if (length > block->size - (*address - block->address)) {
            emit line_reported(tr("Record %1 (console address %2, %3 bytes) runs past the end of "
                                  "the save block at %4; nothing was written.")
                                   .arg(i + 1)
                                   .arg(hex_address(record.address))
                                   .arg(length)
                                   .arg(hex_address(block->address)));
            return false;
        }
        if (length == 0)
            continue;
        placed_.push_back({*address, &record.bytes});
        if (std::none_of(touched_.begin(), touched_.end(),
                         [&](const FlashSector& t) { return t.address == block->address; }))
            touched_.push_back(*block);
    }
    std::sort(touched_.begin(), touched_.end(),
              [](const FlashSector& a, const FlashSector& b) { return a.address < b.address; });
    return true;
}

// Overlay, erase, program, read back and compare: a cell's bits only go from 1 to 0 when
// programmed, so the block is written whole, its other bytes as they were (`bytes`, as read
// before). A block that reads back differently is written again, up to restore_attempts in all.
bool SaveRestoreJob::restore_block(const FlashSector& block, std::vector<std::uint8_t> bytes,
                                   int restored)
{
    ReaderLink& link = session().link();
    const QString at = hex_address(block.address);
    for (const Placed& p : placed_)
        if (p.address >= block.address && p.address - block.address < block.size)
            std::copy(p.bytes->begin(), p.bytes->end(),
                      bytes.begin() + (p.address - block.address));

    for (int attempt = 1;; ++attempt) {
        if (!erase_block(block, restored))
            return false;
        if (!session().flash().write_data(block.address, bytes.data(), bytes.size())) {
            emit line_reported(
                tr("Can not send the save block at %1 to the reader; it is erased.").arg(at));
            return false;
        }
        std::vector<std::uint8_t> written;
        if (!read_block(link, block, written)) {
            emit line_reported(tr("Can not read the save block at %1 back to check it.").arg(at));
            return false;
        }
        if (written == bytes)
            return true;
        if (attempt == restore_attempts) {
            report_failed_block(block, written, restored);
            return false;
        }
        emit line_reported(tr("The save block at %1 reads back differently from what was "
                              "written; writing it again.")
                               .arg(at));
    }
}

// What a restore that failed at `block` left: that block, the blocks before it, and where the
// saves from before are.
void SaveRestoreJob::report_failed_block(const FlashSector& block,
                                         const std::vector<std::uint8_t>& now, int restored)
{
    emit line_reported(tr("The save block at %1 still reads back differently after %n tries; the "
                          "restore failed there.",
                          nullptr, restore_attempts)
                           .arg(hex_address(block.address)));
    const bool erased
        = std::all_of(now.begin(), now.end(), [](std::uint8_t b) { return b == 0xFF; });
    emit line_reported(erased ? tr("That block is now erased.")
                              : tr("That block now holds part of what was written."));
    QStringList before;
    for (int i = 0; i < restored; ++i)
        before << hex_address(touched_[std::size_t(i)].address);
    emit line_reported(
        before.isEmpty()
            ? tr("No block was restored before it.")
            : tr("The blocks restored before it: %1.").arg(before.join(QLatin1String(", "))));
    emit line_reported(vault_file_.isEmpty()
                           ? tr("The blocks held no saves before the restore.")
                           : tr("The saves from before the restore are in the vault: %1")
                                 .arg(QDir::toNativeSeparators(vault_file_)));
}

// `restored`: the blocks restored before this one, for the line a stop leaves.
bool SaveRestoreJob::erase_block(const FlashSector& block, int restored)
{
    FlashOps& ops = session().flash();
    EraseOutcome outcome = EraseOutcome::ready;
    {
        const ChipWaitNotice notice(ops, *this, [this] { return stop_requested(); });
        outcome = ops.erase_sector_at(block.address);
    }
    const QString at = hex_address(block.address);
    switch (outcome) {
    case EraseOutcome::ready: return true;
    case EraseOutcome::stopped:
        emit line_reported(tr("Stopped during the erase of the save block at %1: that block may be "
                              "partly erased. %2 of %3 blocks were restored before it; the others "
                              "were not touched.")
                               .arg(at)
                               .arg(restored)
                               .arg(int(touched_.size())));
        return false;
    case EraseOutcome::busy_at_bound:
        emit line_reported(
            tr("Erase of the save block at %1 failed: the flash chip did not become ready. It "
               "was reset; the block may be partly erased.")
                .arg(at));
        return false;
    case EraseOutcome::reader_gone:
    case EraseOutcome::not_sent:
        emit line_reported(
            tr("Erase of the save block at %1 failed: the reader stopped answering.").arg(at));
        return false;
    }
    return false;
}

}  // namespace harvell
