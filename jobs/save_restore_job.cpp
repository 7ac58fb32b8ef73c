#include "jobs/save_restore_job.h"

#include "device/cartridge_session.h"
#include "device/flash_plan.h"
#include "jobs/cartridge_facts.h"
#include "jobs/cartridge_map.h"
#include "jobs/files/save_label.h"
#include "jobs/files/save_vault.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/erase_text.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"
#include "jobs/text/save_blocks_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace harvell {

namespace {

// A header's game id as its two bytes read: "0x1234".
QString hex_id(int id)
{
    return QStringLiteral("0x%1").arg(
        QString::number(id, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

}  // namespace

SaveRestoreJob::SaveRestoreJob(Session& session, QString ngf_file, RestoreOptions options)
    : Job(session),
      ngf_file_(std::move(ngf_file)),
      options_(options)
{
}

JobResult SaveRestoreJob::run()
{
    // The file before the reader: a file that cannot be used costs the reader nothing.
    if (!find_vault_copy() || !load_records() || !take_reader(tr("Can not open device.")))
        return failed();
    CartridgeSession cart(session().link());
    if (!open_cartridge(cart, tr("Nothing was written.")))
        return failed();
    const CartridgeProbe& probe = cart.probe();
    const CartridgeFacts facts = learn_cartridge(probe);
    if (facts.saves.blocks.empty()) {
        //: %1 is why no save block was found, a whole sentence.
        emit line_reported(
            tr("%1 Nothing was written.").arg(save_blocks_problem_line(facts.saves.problem)));
        return failed();
    }
    emit line_reported(save_blocks_line(facts.saves.blocks));
    JobResult refusal = failed();
    if (!for_this_game(facts, refusal))
        return refusal;
    if (!place_records(facts.saves.blocks, probe.protected_blocks()) || !read_touched(cart))
        return failed();

    // A copy in the vault of the blocks the restore changes; those that hold their bytes already
    // need none.
    std::vector<std::vector<std::uint8_t>> targets;
    std::vector<BlockBytes> changing;
    for (const BlockBytes& block : before_) {
        targets.push_back(target_of(block));
        if (targets.back() != block.bytes)
            changing.push_back(block);
    }
    if (!changing.empty()) {
        const SavesBeforeErase before
            = keep_saves_before_erase(SaveVault(session().vault_folder(), session().clock().zone),
                                      SaveLabel{facts.save_game(),
                                                session().clock().now_utc(),
                                                MadeBy::restore,
                                                QFileInfo(ngf_file_).absoluteFilePath(),
                                                {}},
                                      changing);
        for (const QString& line : before.lines)
            emit line_reported(line);
        if (!before.may_erase)
            return failed();
        vault_file_ = before.vault_file;
    }

    JobResult result = cartridge_result(probe, facts);
    const int count = int(touched_.size());
    int tally[3] = {};  // blocks left, programmed only, erased
    emit phase_changed(JobPhase::restoring);
    for (int i = 0; i < count; ++i) {
        // Between blocks: a block whose erase has finished is always programmed and checked.
        // A stop while the chip is still erasing ends the wait there (restore_block).
        if (stop_requested()) {
            report_unfinished({tr("Stopped after %1 of %2 blocks; the others were not touched.")
                                   .arg(i)
                                   .arg(count)},
                              i);
            return failed();
        }
        emit progress_changed(i, count);
        const BlockBytes& block = before_[std::size_t(i)];
        const std::vector<std::uint8_t>& target = targets[std::size_t(i)];
        const Restored restored = restore_block(cart, block.block, block.bytes, target);
        if (restored == Restored::failed) {
            report_unfinished({}, i);
            return failed();
        }
        ++tally[int(restored)];
        set_save_content(result.map, block.block.address, target);
    }
    emit progress_changed(count, count);
    const int rewritten = tally[int(Restored::programmed)] + tally[int(Restored::erased)];
    emit line_reported(tr("%n of %1 save blocks rewritten (%2 erased, %3 programmed only), %4 left "
                          "as they were.",
                          nullptr, rewritten)
                           .arg(count)
                           .arg(tally[int(Restored::erased)])
                           .arg(tally[int(Restored::programmed)])
                           .arg(tally[int(Restored::left)]));
    QStringList written;
    for (const FlashSector& block : touched_)
        written << hex_address(block.address);
    emit line_reported(
        tr("Saves restored from %1 into the blocks at %2.")
            .arg(QDir::toNativeSeparators(ngf_file_), written.join(QLatin1String(", "))));
    return result;
}

// The copy the options name in the vault's listing becomes the file to restore; false, after
// saying why, when the listing has no such copy.
bool SaveRestoreJob::find_vault_copy()
{
    if (options_.vault_copy <= 0)
        return true;
    const std::vector<VaultFile> copies
        = SaveVault(session().vault_folder(), session().clock().zone).files();
    if (std::size_t(options_.vault_copy) > copies.size()) {
        //: %1 is the copy asked for, a number.
        emit line_reported(tr("The vault holds %n copies: it has no copy %1; nothing was written.",
                              nullptr, int(copies.size()))
                               .arg(options_.vault_copy));
        return false;
    }
    const VaultFile& copy = copies[std::size_t(options_.vault_copy - 1)];
    ngf_file_ = copy.path;
    emit line_reported(tr("Copy %1 of the vault: %2, the saves of %3 from %4.")
                           .arg(options_.vault_copy)
                           .arg(QDir::toNativeSeparators(copy.path), copy.game,
                                session().clock().shown(copy.taken)));
    return true;
}

// Whether the file's saves are the cartridge's game's, as far as its record says. A file whose
// record names another game is refused (`refusal` says which two) unless the options ask for it;
// a file without a record is restored, and the cartridge's game named.
bool SaveRestoreJob::for_this_game(const CartridgeFacts& facts, JobResult& refusal)
{
    const QString name = QDir::toNativeSeparators(ngf_file_);
    const std::optional<SaveLabel> label = read_label(ngf_file_);
    const std::optional<SaveGame> cartridge = facts.save_game();
    const QString cartridge_game
        = cartridge ? cartridge->shown() : tr("no game (its header names none)");
    if (!label || !label->game) {
        emit line_reported(tr("The cartridge holds %1; %2 does not say which game's saves it "
                              "holds.")
                               .arg(cartridge_game, name));
        return true;
    }
    if (cartridge && label->game->same_game(*cartridge))
        return true;
    QString file_game = label->game->shown();
    QString cartridge_named = cartridge_game;
    if (cartridge && file_game == cartridge_game) {
        // Two builds of one title: their game ids tell them apart.
        file_game = tr("%1 (game id %2)").arg(file_game, hex_id(label->game->id));
        cartridge_named = tr("%1 (game id %2)").arg(cartridge_game, hex_id(cartridge->id));
    }
    if (options_.other_game) {
        emit line_reported(tr("%1 holds the saves of %2; restoring them onto %3 as asked.")
                               .arg(name, file_game, cartridge_named));
        return true;
    }
    emit line_reported(tr("%1 holds the saves of %2, but the cartridge holds %3; nothing was "
                          "written.")
                           .arg(name, file_game, cartridge_named));
    refusal.other_game = OtherGame{file_game, cartridge_named};
    return false;
}

// Reads each block a record falls in, once: the vault's copy and the overlay come from it.
bool SaveRestoreJob::read_touched(CartridgeSession& cart)
{
    for (const FlashSector& block : touched_) {
        BlockBytes read{block, {}};
        if (!cart.read_block(block, read.bytes)) {
            emit line_reported(unreadable_before_erase_line(block));
            return false;
        }
        before_.push_back(std::move(read));
    }
    return true;
}

// What `before` is to hold: its bytes as they were, with the records that fall in it laid over.
std::vector<std::uint8_t> SaveRestoreJob::target_of(const BlockBytes& before) const
{
    std::vector<std::uint8_t> bytes = before.bytes;
    for (const Placed& p : placed_)
        if (before.block.holds(p.address))
            std::copy(p.bytes->begin(), p.bytes->end(),
                      bytes.begin() + (p.address - before.block.address));
    return bytes;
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
    if (std::all_of(records_.begin(), records_.end(),
                    [](const SaveRecord& record) { return record.bytes.empty(); })) {
        emit line_reported(
            tr("%1 holds no saves: none of its records holds a byte; nothing was written.")
                .arg(name));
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
        // Without a value the console address has no place on the cartridge. `holds` is then false
        // for every block, and the record is refused as not being in a save block.
        const std::optional<std::uint32_t> address = cartridge_address(record.address);
        // The lower bound is tested first, so the unsigned subtraction cannot wrap, and b.address
        // + b.size is never formed. For an 8 KiB block at 0x1FA000, address 0x1FBFFF has offset
        // 0x1FFF and is inside; 0x1FC000 has offset 0x2000 and is not.
        auto holds = [&](const FlashSector& b) {
            return address && *address >= b.address && *address - b.address < b.size;
        };
        const auto block = std::find_if(blocks.begin(), blocks.end(), holds);
        const auto game = std::find_if(protected_blocks.begin(), protected_blocks.end(), holds);
        // Tested before the general refusal, which would otherwise hide the more precise reason.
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
        // A block was found, so `address` has a value here. In an 8 KiB block at 0x1FA000, a
        // record at 0x1FBF00 has 0x2000 - 0x1F00 = 0x100 bytes left: 0x100 bytes fit, 0x101 are
        // refused.
        if (length > block->size - (*address - block->address)) {
            emit line_reported(tr("Record %1 (console address %2, %3 bytes) runs past the end of "
                                  "the save block at %4; nothing was written.")
                                   .arg(i + 1)
                                   .arg(hex_address(record.address))
                                   .arg(length)
                                   .arg(hex_address(block->address)));
            return false;
        }
        // An empty record must still have a valid address, but it causes no block to be erased.
        if (length == 0)
            continue;
        // Holds a pointer into records_, not a copy, so records_ must not change until the last
        // block is written.
        placed_.push_back({*address, &record.bytes});
        // Several records can share a block; it is listed once, so that one pass of erasing and
        // programming covers them all.
        if (std::none_of(touched_.begin(), touched_.end(),
                         [&](const FlashSector& t) { return t.address == block->address; }))
            touched_.push_back(*block);
    }
    // Records may come in any order in the file. Sorting has to happen before the old contents are
    // read, because those are matched to touched_ by index.
    std::sort(touched_.begin(), touched_.end(),
              [](const FlashSector& a, const FlashSector& b) { return a.address < b.address; });
    return true;
}

// Brings the block from `now` to `target`: nothing where it holds it already, a program of the
// pieces that differ where that only clears bits, else an erase and a program of the pieces that
// are not erased bytes; then a read-back, and from what it shows another try, up to
// restore_attempts in all. On failure the lines say why and what the block holds.
SaveRestoreJob::Restored SaveRestoreJob::restore_block(CartridgeSession& cart,
                                                       const FlashSector& block,
                                                       std::vector<std::uint8_t> now,
                                                       const std::vector<std::uint8_t>& target)
{
    const QString at = hex_address(block.address);
    const WaitHooks hooks = chip_wait_hooks();
    Restored done = Restored::left;
    for (int attempt = 1;; ++attempt) {
        const SectorChange change = change_of(now.data(), target.data(), block.size);
        if (change == SectorChange::none)
            return done;
        if (change == SectorChange::erase) {
            const EraseOutcome erased = cart.erase_block(block.address, hooks);
            if (erased != EraseOutcome::ready) {
                emit line_reported(erase_failure_line(erased, block.address, hooks.timeout_ms));
                if (erased != EraseOutcome::stopped)
                    emit line_reported(tr("That block may be partly erased."));
                return Restored::failed;
            }
            done = Restored::erased;
        } else if (done == Restored::left) {
            done = Restored::programmed;
        }
        std::vector<ByteRange> pieces;
        add_changed_pieces(pieces, now.data(), target.data(), {0, block.size}, change);
        for (const ByteRange& piece : pieces) {
            if (!cart.write(block.address + piece.address, target.data() + piece.address,
                            piece.length)) {
                emit line_reported(tr("Can not send the save block at %1 to the reader.").arg(at));
                emit line_reported(change == SectorChange::erase
                                       ? tr("That block is now erased, or holds part of what was "
                                            "written.")
                                       : tr("That block now holds part of what was written."));
                return Restored::failed;
            }
        }
        if (!cart.read_block(block, now)) {
            emit line_reported(tr("Can not read the save block at %1 back to check it.").arg(at));
            return Restored::failed;
        }
        if (now == target)
            return done;
        if (attempt == restore_attempts) {
            emit line_reported(tr("The save block at %1 still reads back differently after %n "
                                  "tries; the restore failed there.",
                                  nullptr, restore_attempts)
                                   .arg(at));
            emit line_reported(all_erased(now)
                                   ? tr("That block is now erased.")
                                   : tr("That block now holds part of what was written."));
            return Restored::failed;
        }
        emit line_reported(tr("The save block at %1 reads back differently from what was "
                              "written; writing it again.")
                               .arg(at));
    }
}

// What an unfinished restore left, whatever ended it: `why` (when the lines before have not said
// it), the blocks restored before, and where the saves from before the restore are.
void SaveRestoreJob::report_unfinished(const QStringList& why, int restored)
{
    for (const QString& line : why)
        emit line_reported(line);
    QStringList before;
    for (int i = 0; i < restored; ++i)
        before << hex_address(touched_[std::size_t(i)].address);
    emit line_reported(
        before.isEmpty()
            ? tr("No block was restored.")
            : tr("Blocks already restored: %1.").arg(before.join(QLatin1String(", "))));
    emit line_reported(vault_file_.isEmpty()
                           ? tr("The blocks held no saves before the restore.")
                           : tr("The saves from before the restore are in the vault: %1")
                                 .arg(QDir::toNativeSeparators(vault_file_)));
}

}  // namespace harvell
