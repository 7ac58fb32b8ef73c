#include "jobs/dump_job.h"

#include "cart/crc32.h"
#include "cart/identify.h"
#include "cart/known_dump_check.h"
#include "device/cartridge_reads.h"
#include "device/chip_probe.h"
#include "jobs/text/job_text.h"
#include "jobs/text/known_dump_text.h"
#include "jobs/session.h"
#include "jobs/files/user_files.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace harvell {

namespace {

constexpr std::uint32_t whole_address_space = 0x400000;

}  // namespace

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
    ReaderLink& link = session().link();
    link.cmd_prepare();

    const CartridgeProbe probe = probe_cartridge(link);
    switch (probe.outcome) {
    case ProbeOutcome::done: break;
    case ProbeOutcome::short_read:
        emit line_reported(tr("Can not Detected Cartridge size."));
        return failed();
    case ProbeOutcome::not_returned:
        emit line_reported(
            tr("Flash chip %1 (at %2) did not come back to read mode after %3 resets; "
               "no file was written.")
                .arg(probe.failed_chip)
                .arg(hex_address(probe.chips[std::size_t(probe.failed_chip)].base))
                .arg(reset_attempts));
        return failed();
    }
    if (probe.empty_slot()) {
        emit line_reported(tr("No cartridge in the reader."));
        return failed();
    }
    const std::uint32_t size = dump_size(probe);

    switch (read_image(link, size)) {
    case ReadResult::complete: break;
    case ReadResult::failed: return failed();
    case ReadResult::stopped:  // the bar stays where the read stopped
        emit line_reported(stopped_before_saving());
        return failed();
    }
    emit progress_changed(100, 100);

    if (!chips_read_as_probed(link, probe, size)) {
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

// Bytes to read, and one line that tells the user where that figure comes from.
std::uint32_t DumpJob::dump_size(const CartridgeProbe& probe)
{
    const std::uint32_t chip_size = probe.size_by_ids();
    auto from_chips = [this, chip_size] {
        emit line_reported(
            tr("Cartridge size: %1, from the flash chip IDs.").arg(size_text(chip_size)));
        return chip_size;
    };
    // A flash cartridge holds whatever was written to it: a homebrew image whose header names a
    // catalogued game must not be cut to that game's size.
    if (probe.flash_cart())
        return from_chips();

    static_assert(chip_block_size == cart_head_size, "the head is chip 0's first block");
    const std::uint8_t* head = probe.chips[0].block.data();
    const int catalogue_size = size_by_crc(crc32(cart_head_size, head));
    if (catalogue_size > 0) {
        const auto size = std::min(std::uint32_t(catalogue_size), whole_address_space);
        emit line_reported(tr("Cartridge size: %1, from the game catalogue.").arg(size_text(size)));
        return size;
    }
    if (const GameRecord* game = game_by_header_id(head)) {
        // The catalogue knows no header titles: the line names both the game the id stands for
        // and the header's title, so that a cartridge whose id was reused shows it.
        CartInfo info;
        identify_cart(head, info);
        const auto size = std::min(game->size, whole_address_space);
        emit line_reported(tr("Cartridge size: %1, from the game catalogue by game id %2, %3; "
                              "the header's title is \"%4\".")
                               .arg(size_text(size))
                               .arg(game->game_id)
                               .arg(QString::fromUtf8(game->name), info.header_title.trimmed()));
        return size;
    }
    if (chip_size > 0)
        return from_chips();
    emit line_reported(
        tr("Cartridge size not known: reading the whole %1.").arg(size_text(whole_address_space)));
    return whole_address_space;
}

// Each chip's first block once more after the data read, from the image where it reaches the
// chip: a chip that slipped into ID mode shows its ID bytes there instead.
bool DumpJob::chips_read_as_probed(ReaderLink& link, const CartridgeProbe& probe,
                                   std::uint32_t size)
{
    for (const ProbedChip& chip : probe.chips) {
        ChipBlock now{};
        if (chip.base < size) {
            const std::uint32_t length = std::min<std::uint32_t>(size - chip.base, chip_block_size);
            if (!std::equal(chip.block.begin(), chip.block.begin() + length,
                            image_.begin() + chip.base))
                return false;
        } else if (!read_chip_block(link, chip.base, now) || now != chip.block) {
            return false;
        }
    }
    return true;
}

DumpJob::ReadResult DumpJob::read_image(ReaderLink& link, std::uint32_t size)
{
    // Whole blocks: the last one may reach past the image's end.
    image_.assign((size + block_size - 1) / block_size * block_size, 0);
    std::uint8_t* image = image_.data();
    AscendingReads reads(link, ChipSwitch::into_second_chip);
    for (std::uint32_t offset = 0; offset < size; offset += block_size) {
        if (stop_requested())
            return ReadResult::stopped;
        emit progress_changed(int(offset + block_size / 2), int(size));
        const std::size_t needed = std::min(block_size, size - offset);
        const std::size_t got = reads.read(image + offset, block_size, offset);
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
