#include "jobs/flash_job.h"

#include "cart/header_cipher.h"
#include "device/cartridge_session.h"
#include "jobs/cartridge_map.h"
#include "jobs/files/save_vault.h"
#include "jobs/files/saves_before_erase.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/erase_text.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace harvell {

namespace {

// The cartridge holds a build of the game the file holds: the same game id and header title.
bool same_game(const std::optional<CartInfo>& cartridge, const std::optional<CartInfo>& file)
{
    return cartridge && file && cartridge->game_id == file->game_id
        && cartridge->header_title == file->header_title;
}

std::uint32_t whole_seconds(qint64 elapsed_ms)
{
    return std::uint32_t(elapsed_ms) / 1000;
}

}  // namespace

FlashJob::FlashJob(Session& session, QString rom_file, FlashOptions options)
    : Job(session),
      rom_file_(std::move(rom_file)),
      options_(options)
{
}

JobResult FlashJob::run()
{
    // The file before the reader: a file that cannot be used costs the cartridge nothing.
    const std::uint32_t size = load_image();
    if (size == 0)
        return failed();
    if (!take_reader(tr("Can not open device.")))
        return failed();
    CartridgeSession cart(session().link());
    if (!open_cartridge(cart, tr("Nothing was erased or written."),
                        tr("Can not found flash cart.")))
        return failed();
    const CartridgeProbe& probe = cart.probe();
    if (refused(probe))
        return failed();
    facts_ = learn_cartridge(probe);
    report_image(size);

    if (options_.full)
        plan_ = full_flash_plan(size);
    else if (!plan_from_cartridge(cart, size))
        return failed();
    if (plan_.changes_nothing()) {
        emit line_reported(tr("The cartridge already holds the file: nothing was erased or "
                              "written."));
        emit progress_changed(100, 100);
        return succeeded(probe);
    }

    if (!keep_saves(cart) || !erase(cart) || !write_image(cart))
        return failed();
    if (!options_.full)
        report_plan();

    if (!options_.check)
        emit line_reported(tr("The cartridge was written, not read back: nothing checked that it "
                              "holds the file."));
    const CheckOutcome checked = options_.check ? check_image(cart) : CheckOutcome::matches;
    if (checked == CheckOutcome::unfinished)
        return failed();
    if (options_.check && checked == CheckOutcome::matches)
        emit line_reported(tr("Verified: the cartridge holds the file (%1 KiB compared).")
                               .arg((plan_.check_bytes() + 1023) / 1024));
    emit progress_changed(100, 100);
    return checked == CheckOutcome::matches ? succeeded(probe) : failed();
}

// A cartridge the flash cannot write, said before anything is erased: no rewritable flash chip
// (a game cartridge, an empty slot, a type the tool refuses), or chips that protect blocks,
// which hold the game the cartridge was sold with: an erase would leave the game and take the
// saves, and the cartridge would not hold the file.
bool FlashJob::refused(const CartridgeProbe& probe)
{
    const bool writable = !probe.chips.empty()
        && std::all_of(probe.chips.begin(), probe.chips.end(),
                       [](const ProbedChip& chip) { return chip.kind.writable; });
    if (!writable) {
        emit line_reported(tr("Can not found flash cart."));
        return true;
    }
    const std::vector<FlashSector> held = probe.protected_blocks();
    if (!held.empty()) {
        emit line_reported(tr("This cartridge was sold with its game: its flash chips protect %n "
                              "blocks, which no flash can change. Nothing was erased or written.",
                              nullptr, int(held.size())));
        return true;
    }
    return false;
}

// What the flash leaves in `block` of the area, as far as this job knows it: the file's bytes
// where the plan changed the block, else what the cartridge held. Empty outside the area, or
// where the cartridge was not read.
std::vector<std::uint8_t> FlashJob::held_after(const FlashSector& block) const
{
    for (const PlannedSector& planned : plan_.sectors) {
        if (!(planned.sector == block))
            continue;
        const std::vector<std::uint8_t>& source
            = planned.change == SectorChange::none ? cartridge_ : image_;
        if (source.size() < block.end())
            return {};
        return {source.begin() + block.address, source.begin() + block.end()};
    }
    return {};
}

// The run's result: the cartridge now holds the file's game, drawn from what the job wrote and
// read, with no second probe.
JobResult FlashJob::succeeded(const CartridgeProbe& probe) const
{
    JobResult result = JobResult::success();
    const std::uint32_t game_size = file_game_ && file_game_->found ? file_game_->size : 0;
    const std::vector<FlashSector> saves = save_blocks(probe, game_size).blocks;
    if (file_game_)
        result.game = game_found(*file_game_);
    result.cartridge = cartridge_type(probe);
    result.header = QByteArray(reinterpret_cast<const char*>(image_.data()),
                               int(header_block_size));
    result.map = lay_out_cartridge(probe, saves, file_game_ ? &*file_game_ : nullptr);
    // A game the catalogue does not know reaches as far as the file's data.
    find_game_extent(result.map, GameBlocks::file_extent,
                     [this](const FlashSector& block, std::vector<std::uint8_t>& bytes) {
                         const std::size_t from
                             = std::min<std::size_t>(block.address, image_.size());
                         const std::size_t to = std::min<std::size_t>(block.end(), image_.size());
                         bytes.assign(image_.begin() + from, image_.begin() + to);
                         return true;
                     });
    for (const FlashSector& block : saves) {
        const std::vector<std::uint8_t> bytes = held_after(block);
        if (!bytes.empty())
            set_save_content(result.map, block.address, bytes);
    }
    return result;
}

// Keeps a copy of the save blocks the plan erases or programs in the save vault, from the read
// made before the plan (a full flash reads them here, once); false, after saying why, when the
// copy could not be made (nothing is erased or written then). The blocks it leaves alone need
// none.
bool FlashJob::keep_saves(CartridgeSession& cart)
{
    const std::vector<FlashSector> changed = plan_.changed_sectors();
    std::vector<BlockBytes> about_to_go;
    for (const FlashSector& block : facts_.saves.blocks) {
        if (std::none_of(changed.begin(), changed.end(),
                         [&](const FlashSector& sector) { return sector.holds(block.address); }))
            continue;
        BlockBytes kept{block, {}};
        if (cartridge_.size() >= block.end()) {
            kept.bytes.assign(cartridge_.begin() + block.address, cartridge_.begin() + block.end());
        } else if (!cart.read_block(block, kept.bytes)) {
            emit line_reported(unreadable_before_erase_line(block));
            return false;
        }
        about_to_go.push_back(std::move(kept));
    }
    if (about_to_go.empty())
        return true;
    const SavesBeforeErase before
        = keep_saves_before_erase(SaveVault(session().vault_folder(), session().clock().zone),
                                  SaveLabel{facts_.save_game(),
                                            session().clock().now_utc(),
                                            MadeBy::flash,
                                            QFileInfo(rom_file_).absoluteFilePath(),
                                            {}},
                                  about_to_go);
    for (const QString& line : before.lines)
        emit line_reported(line);
    return before.may_erase;
}

// Reads the ROM file and returns its size, or 0 after saying why it was refused. The image is
// kept to the end of the area the file covers, whose bytes past the file's end are erased.
std::uint32_t FlashJob::load_image()
{
    const InputFile rom = read_input_file(rom_file_, InputKind::rom, qint64(max_image_size) + 1);
    if (!rom.problem.isEmpty()) {
        emit line_reported(tr("open rom file error."));
        emit line_reported(rom.problem);
        return 0;
    }
    const QByteArray& bytes = rom.bytes;
    if (bytes.size() > int(max_image_size)) {
        emit line_reported(tr("open rom file error."));
        emit line_reported(tr("The ROM file is larger than %1 bytes, the most a cartridge holds. "
                              "Nothing was erased or written.")
                               .arg(max_image_size));
        return 0;
    }
    const auto size = std::uint32_t(bytes.size());
    image_.assign(flash_area_end(size), erased_byte);
    std::copy(bytes.cbegin(), bytes.cend(), image_.begin());
    ChipBlock head{};
    std::copy_n(image_.begin(), head.size(), head.begin());
    file_game_ = identify_header(head);
    return size;
}

void FlashJob::report_image(std::uint32_t size)
{
    emit line_reported(tr("Flashing cartridge,please wait ..."));
    emit line_reported(tr("FILE: %1").arg(rom_file_));
    emit line_reported(tr("SIZE: %1").arg(size_field(size)));
}

// Reads the area the file covers as the cartridge holds it and plans the flash from it: the
// sectors that differ, and the save blocks that keep the game's saves. Nothing is sent but
// reads; a stop or a read that fails leaves the cartridge as it was.
bool FlashJob::plan_from_cartridge(CartridgeSession& cart, std::uint32_t size)
{
    emit line_reported(tr("Reading the cartridge to compare it with the file, please wait..."));
    emit phase_changed(JobPhase::reading);
    const std::uint32_t end = flash_area_end(size);
    cartridge_.assign(end, 0);
    QElapsedTimer timer;
    timer.start();
    for (std::uint32_t offset = 0; offset < end; offset += check_chunk) {
        if (stopped(tr("Stopped while the cartridge was read: nothing was erased or written.")))
            return false;
        const std::uint32_t length = std::min(check_chunk, end - offset);
        const std::size_t got = cart.read(cartridge_.data() + offset, length, offset);
        if (got < length) {
            emit line_reported(tr("Can not read the cartridge at address %1 (%2 of %3 bytes); "
                                  "nothing was erased or written.")
                                   .arg(hex_address(offset))
                                   .arg(got)
                                   .arg(length));
            cartridge_.clear();
            return false;
        }
        emit progress_changed(int(offset + length), int(end));
    }
    emit line_reported(
        tr("Cartridge read and compared with the file. Time: %1s").arg(timer.elapsed() / 1000));

    std::vector<FlashSector> keep;
    if (same_game(facts_.game, file_game_))
        keep = facts_.saves.blocks;
    plan_ = delta_flash_plan(cartridge_.data(), image_.data(), size, keep);
    if (!plan_.kept_saves.empty())
        emit line_reported(tr("The cartridge holds the same game: %n save blocks that the file "
                              "leaves erased keep the saves they hold.",
                              nullptr, int(plan_.kept_saves.size())));
    return true;
}

// Erases the sectors the plan erases.
bool FlashJob::erase(CartridgeSession& cart)
{
    if (plan_.erases.empty())
        return true;
    emit line_reported(tr("Cartridge is not empty,please wait erase..."));
    emit phase_changed(JobPhase::erasing);
    const WaitHooks hooks = chip_wait_hooks();
    const QString partly_erased
        = tr("The cartridge is now partly erased: flash it again before use.");
    QElapsedTimer timer;
    timer.start();
    for (std::size_t step = 0; step < plan_.erases.size(); ++step) {
        if (stopped(step == 0 ? tr("Stopped before the erase: the cartridge was not changed.")
                              : partly_erased))
            return false;
        erased_ = true;
        const EraseStep& erase = plan_.erases[step];
        const EraseOutcome outcome = cart.erase(erase, hooks);
        // A stop in the chip's wait leaves the cartridge as a stop between steps does.
        if (outcome == EraseOutcome::stopped) {
            emit line_reported(partly_erased);
            return false;
        }
        if (outcome != EraseOutcome::ready) {
            emit line_reported(erase_failure_line(
                outcome, sector_map[std::size_t(erase.index)].address, hooks.timeout_ms));
            emit line_reported(tr("The cartridge is partly erased and nothing was written: "
                                  "flash it again before use."));
            return false;
        }
        // The sectors erased before this step: the bar never reaches the end before the last.
        emit progress_changed(plan_.erased_before(step), plan_.erased_sectors());
    }
    emit progress_changed(100, 100);
    emit line_reported(tr("Erase finish. Time: %1s").arg(whole_seconds(timer.elapsed())));
    return true;
}

// The reader hands out the key; the cartridge gets the header enciphered under it. Without a key
// read in full the cartridge would get a header enciphered under stale bytes, so nothing is
// written then.
bool FlashJob::encipher_header(CartridgeSession& cart)
{
    const std::optional<ReaderKey> key = cart.request_key();
    if (!key) {
        emit line_reported(erased_ ? tr("Can not read the key from the reader; the cartridge was "
                                        "erased but nothing was written.")
                                   : tr("Can not read the key from the reader; nothing was "
                                        "erased or written."));
        return false;
    }
    static_assert(reader_key_size == std::size_t(header_key_length), "the reader's key");
    std::copy_n(image_.begin(), plain_header_size, sent_header_.begin());
    if (!harvell::encipher_header(key->data(), sent_header_.data())) {
        emit line_reported(
            erased_ ? tr("Can not encipher the header; the cartridge was erased but nothing was "
                         "written.")
                    : tr("Can not encipher the header; nothing was erased or written."));
        return false;
    }
    return true;
}

// Sends the plan's write data, one command file each. A write from address 0 carries the
// header, enciphered under a key asked for just before (the reader deciphers whatever lands
// there under the last key it handed out).
bool FlashJob::write_image(CartridgeSession& cart)
{
    if (plan_.writes.empty())
        return true;
    if (plan_.writes.front().address == 0 && !encipher_header(cart))
        return false;
    const std::uint32_t total = plan_.write_bytes();
    std::uint32_t sent = 0;
    std::vector<std::uint8_t> first;  // the write from address 0, header enciphered
    emit phase_changed(JobPhase::writing);
    emit progress_changed(0, int(total));
    QElapsedTimer timer;
    timer.start();
    for (const ByteRange& write : plan_.writes) {
        if (stopped(sent > 0 ? tr("The cartridge is now partly written: flash it again before use.")
                        : erased_
                        ? tr("The cartridge is now partly erased: flash it again before use.")
                        : tr("Stopped before the writes: the cartridge was not changed.")))
            return false;
        const std::uint8_t* data = image_.data() + write.address;
        if (write.address == 0) {
            first.assign(data, data + write.length);
            std::copy(sent_header_.begin(), sent_header_.end(), first.begin());
            data = first.data();
        }
        // A write the reader never got leaves a hole that only the check would find.
        if (!cart.write(write.address, data, write.length)) {
            emit line_reported(
                tr("Can not send the data at address %1 to the reader; the cartridge is "
                   "only partly written.")
                    .arg(hex_address(write.address)));
            return false;
        }
        sent += write.length;
        emit progress_changed(int(sent), int(total));
    }
    emit line_reported(tr("Flash finished. Time: %1s").arg(whole_seconds(timer.elapsed())));
    return true;
}

// What the delta flash did, sector by sector.
void FlashJob::report_plan()
{
    const int erased = plan_.count(SectorChange::erase);
    const int programmed = plan_.count(SectorChange::program);
    emit line_reported(tr("%n of %1 sectors rewritten (%2 erased, %3 programmed only), %4 left "
                          "as they were.",
                          nullptr, erased + programmed)
                           .arg(int(plan_.sectors.size()))
                           .arg(erased)
                           .arg(programmed)
                           .arg(plan_.count(SectorChange::none)));
}

// Reads back what the plan erased or programmed and compares it with the file as read, header
// in plain text (the reader deciphers it when programming); the sectors the plan left alone were
// read just before. What differs is said once, at the end: how much and where it starts. A read
// that comes back short or brings nothing is the reader's doing, not the cartridge's: it is said
// once and ends the check unverified, as Stop does.
FlashJob::CheckOutcome FlashJob::check_image(CartridgeSession& cart)
{
    emit line_reported(tr("check data,please wait."));
    emit phase_changed(JobPhase::checking);
    std::vector<std::uint8_t> reply(check_chunk);
    const std::uint32_t total = plan_.check_bytes();
    std::uint32_t checked = 0;

    std::uint32_t differing_kib = 0;  // 1 KiB pieces with a byte that differs
    std::optional<std::uint32_t> first_difference;
    for (const ByteRange& range : plan_.checks) {
        for (std::uint32_t offset = range.address; offset < range.end(); offset += check_chunk) {
            if (stopped(tr("The check was stopped: the cartridge was not verified.")))
                return CheckOutcome::unfinished;
            const std::uint32_t length = std::min(check_chunk, range.end() - offset);
            emit progress_changed(int(checked + chip_switch_read_size / 2), int(total));
            const std::size_t got = cart.read(reply.data(), length, offset);
            if (got == 0) {
                emit line_reported(
                    tr("The reader stopped answering during the check (at address %1); the "
                       "cartridge was not verified.")
                        .arg(hex_address(offset)));
                return CheckOutcome::unfinished;
            }
            if (got < length) {
                emit line_reported(tr("The reader's data came back short during the check, at "
                                      "address %1 (%2 of %3 bytes); the cartridge was not "
                                      "verified.")
                                       .arg(hex_address(offset))
                                       .arg(got)
                                       .arg(length));
                return CheckOutcome::unfinished;
            }
            for (std::uint32_t piece = 0; piece < length; piece += 1024) {
                const auto end = reply.begin() + std::min(piece + 1024, length);
                const auto differs
                    = std::mismatch(reply.begin() + piece, end, image_.begin() + offset + piece);
                if (differs.first == end)
                    continue;
                ++differing_kib;
                if (!first_difference)
                    first_difference = offset + std::uint32_t(differs.first - reply.begin());
            }
            checked += length;
        }
    }
    if (!first_difference)
        return CheckOutcome::matches;
    emit line_reported(tr("%n KiB of the cartridge differ from the file, the first byte at %1: "
                          "the cartridge does not hold the file: flash it again.",
                          nullptr, int(differing_kib))
                           .arg(hex_address(*first_difference)));
    return CheckOutcome::differs;
}

// Honoured before each read of the cartridge, erase step, write and check chunk: the one under
// way finishes first (an erase step's ready wait also ends at a stop, see erase()). `state`
// tells the user what the stop left behind. The bar stays where it was.
bool FlashJob::stopped(const QString& state)
{
    if (!stop_requested())
        return false;
    emit line_reported(state);
    return true;
}

}  // namespace harvell
