#include "jobs/dump_job.h"

#include "cart/catalogue.h"
#include "cart/crc32.h"
#include "cart/known_dump_check.h"
#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/job_text.h"
#include "jobs/text/known_dump_text.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace harvell {

DumpJob::DumpJob(Session& session, QString target)
    : Job(session),
      target_(std::move(target))
{
}

JobResult DumpJob::run()
{
    // The target before the reader: a file that cannot be saved costs the reader nothing.
    if (target_refused(output_problem(target_)))
        return failed();
    if (!take_reader(tr("Can not open device.")))
        return failed();
    CartridgeSession cart(session().link());
    if (!open_cartridge(cart, tr("No file was written."), tr("Can not Detected Cartridge size.")))
        return failed();
    const CartridgeProbe& probe = cart.probe();
    if (probe.kind == CartridgeKind::empty_slot) {
        emit line_reported(tr("No cartridge in the reader."));
        return failed();
    }
    const std::uint32_t size = dump_size(probe, learn_cartridge(probe));

    switch (read_image(cart, size)) {
    case ReadResult::complete: break;
    case ReadResult::failed: return failed();
    case ReadResult::stopped:  // the bar stays where the read stopped
        emit line_reported(stopped_before_saving());
        return failed();
    }
    emit progress_changed(100, 100);

    if (!chips_read_as_probed(cart, size)) {
        emit line_reported(
            tr("The cartridge read differently the second time (a flash chip may have "
               "stayed in ID mode); no file was written."));
        return failed();
    }

    const SavedFile saved = save_output_file(target_, image_.data(), size);
    if (target_refused(saved.problem))
        return failed();
    emit line_reported(tr("Dump rom success!"));
    report_known_dump(size);
    JobResult result = JobResult::success();
    result.saved_file = saved.path;
    emit line_reported(tr("Saved as %1").arg(QDir::toNativeSeparators(result.saved_file)));
    return result;
}

// Bytes to read, and one line that tells the user where that figure comes from. The probe has
// heard every chip there is, or failed: a size from the chips is never one chip's of two.
std::uint32_t DumpJob::dump_size(const CartridgeProbe& probe, const CartridgeFacts& facts)
{
    const std::uint32_t chip_size = probe.size_by_ids();
    auto from_chips = [this, chip_size] {
        emit line_reported(
            tr("Cartridge size: %1, from the flash chip IDs.").arg(size_text(chip_size)));
        return chip_size;
    };
    // A flash cartridge holds whatever was written to it: a homebrew image whose header names a
    // catalogued game must not be cut to that game's size.
    if (probe.kind == CartridgeKind::flash)
        return from_chips();

    const std::uint8_t* head = probe.header.data();
    const int catalogue_size = size_by_crc(crc32(cart_head_size, head));
    if (catalogue_size > 0) {
        const auto size = std::min(std::uint32_t(catalogue_size), cartridge_size);
        emit line_reported(tr("Cartridge size: %1, from the game catalogue.").arg(size_text(size)));
        return size;
    }
    if (const GameRecord* game = game_by_header_id(head)) {
        // The catalogue knows no header titles: the line names both the game the id stands for
        // and the header's title, so that a cartridge whose id was reused shows it.
        const auto size = std::min(game->size, cartridge_size);
        emit line_reported(tr("Cartridge size: %1, from the game catalogue by game id %2, %3; "
                              "the header's title is \"%4\".")
                               .arg(size_text(size))
                               .arg(game->game_id)
                               .arg(QString::fromUtf8(game->name),
                                    facts.game ? facts.game->header_title.trimmed() : QString()));
        return size;
    }
    if (chip_size > 0)
        return from_chips();
    emit line_reported(
        tr("Cartridge size not known: reading the whole %1.").arg(size_text(cartridge_size)));
    return cartridge_size;
}

// Each chip's first block once more after the data read, from the image where it reaches the
// chip: a chip that slipped into ID mode or began to show a busy chip's status shows something
// else there. A game cartridge's header block likewise.
bool DumpJob::chips_read_as_probed(CartridgeSession& cart, std::uint32_t size)
{
    const CartridgeProbe& probe = cart.probe();
    std::vector<std::pair<std::uint32_t, const ChipBlock*>> firsts{{0, &probe.header}};
    for (const ProbedChip& chip : probe.chips)
        if (chip.base != 0)
            firsts.emplace_back(chip.base, &chip.block);
    for (const auto& [base, block] : firsts) {
        if (base < size) {
            const std::uint32_t length = std::min<std::uint32_t>(size - base, header_block_size);
            if (!std::equal(block->begin(), block->begin() + length, image_.begin() + base))
                return false;
            continue;
        }
        ChipBlock now{};
        if (cart.read(now.data(), now.size(), base) != now.size() || now != *block)
            return false;
    }
    return true;
}

DumpJob::ReadResult DumpJob::read_image(CartridgeSession& cart, std::uint32_t size)
{
    // Whole blocks: the last one may reach past the image's end.
    image_.assign((size + block_size - 1) / block_size * block_size, 0);
    std::uint8_t* image = image_.data();
    emit phase_changed(JobPhase::reading);
    for (std::uint32_t offset = 0; offset < size; offset += block_size) {
        if (stop_requested())
            return ReadResult::stopped;
        emit progress_changed(int(offset + block_size / 2), int(size));
        const std::size_t needed = std::min(block_size, size - offset);
        const std::size_t got = cart.read(image + offset, block_size, offset);
        if (got < needed) {
            emit line_reported(tr("Can not read the cartridge at address %1 (%2 of %3 bytes); "
                                  "no file was written.")
                                   .arg(hex_address(offset))
                                   .arg(got)
                                   .arg(needed));
            return ReadResult::failed;
        }
    }
    return ReadResult::complete;
}

// Whether `problem` refuses the target (it says why); asked before the reader is taken, and
// again when the image is saved.
bool DumpJob::target_refused(const QString& problem)
{
    if (problem.isEmpty())
        return false;
    emit line_reported(tr("Dump rom fail!"));
    emit line_reported(problem);
    return true;
}

void DumpJob::report_known_dump(std::uint32_t size)
{
    for (const QString& line : known_dump_lines(check_image(image_.data(), size), size))
        emit line_reported(line);
}

}  // namespace harvell
