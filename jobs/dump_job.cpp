#include "jobs/dump_job.h"

#include "cart/catalogue.h"
#include "cart/crc32.h"
#include "cart/image_hashes.h"
#include "cart/image_mirror.h"
#include "cart/known_dump_check.h"
#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/clean_dump.h"
#include "jobs/files/user_files.h"
#include "jobs/image_summary.h"
#include "jobs/session.h"
#include "jobs/text/dump_report.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"
#include "jobs/text/known_dump_text.h"
#include "jobs/text/reader_text.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace harvell {

DumpJob::DumpJob(Session& session, QString target, DumpOptions options)
    : Job(session),
      target_(std::move(target)),
      options_(options)
{
}

QString DumpJob::report_file(const QString& target)
{
    return target + QStringLiteral(".txt");
}

QString DumpJob::saves_file(const QString& target)
{
    const QFileInfo file(target);
    const QString saves = file.suffix().isEmpty()
        ? target + QStringLiteral(".ngf")
        : file.dir().filePath(file.completeBaseName() + QStringLiteral(".ngf"));
    // A dump named .ngf keeps its name: the saves take one of their own.
    return saves == target ? target + QStringLiteral(".ngf") : saves;
}

void DumpJob::say(const QString& line)
{
    notes_ << line;
    emit line_reported(line);
}

JobResult DumpJob::run()
{
    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer timer;
    timer.start();
    // The targets before the reader: a file that cannot be saved costs the reader nothing.
    if (target_refused(output_problem(target_))
        || (options_.report && target_refused(output_problem(report_file(target_))))
        || (options_.clean && target_refused(output_problem(saves_file(target_)))))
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
    const CartridgeFacts facts = learn_cartridge(probe);
    bool size_unknown = false;
    std::uint32_t size = dump_size(probe, facts, size_unknown);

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
    if (size_unknown)
        size = mirrored_size(size);

    const ImageCheck check = check_image(image_.data(), size);
    const CleanDump clean = clean_dump(image_.data(), size, facts.saves.blocks);
    std::optional<ImageCheck> clean_check;
    if (clean.held_saves)
        clean_check = check_image(clean.image.data(), size);
    // With --clean the file is the clean image, and its lines are that image's.
    const std::uint8_t* file_bytes = options_.clean ? clean.image.data() : image_.data();
    const ImageCheck& file_check = options_.clean && clean_check ? *clean_check : check;

    const SavedFile saved = save_output_file(target_, file_bytes, size);
    if (target_refused(saved.problem))
        return failed();
    emit line_reported(tr("Dump rom success!"));
    const QStringList verdicts = options_.clean
        ? known_dump_lines(file_check, size)
        : known_dump_lines(check, size, clean_check ? &*clean_check : nullptr);
    for (const QString& line : verdicts)
        emit line_reported(line);
    if (facts.game && facts.game->named_by_id_alone && !confirms_game(file_check, *facts.game))
        emit line_reported(named_by_id_line(*facts.game));
    JobResult result = JobResult::success();
    result.saved_file = saved.path;
    emit line_reported(tr("Saved as %1").arg(QDir::toNativeSeparators(result.saved_file)));

    if (options_.clean && !save_clean_saves(clean))
        return failed();

    const ImageHashes hashes = hash_image(file_bytes, size);
    DumpReport report;
    report.file = result.saved_file;
    report.size = size;
    report.hashes = &hashes;
    report.started = started;
    report.elapsed_ms = timer.elapsed();
    report.firmware = firmware_text(session().link().device_name());
    report.probe = &probe;
    report.game = facts.game ? &*facts.game : nullptr;
    report.save_blocks = save_contents(image_.data(), size, facts.saves.blocks);
    report.notes = notes_;
    const ImageCheck* clean_shown = options_.clean || !clean_check ? nullptr : &*clean_check;
    report.verdict_lines = verdict_lines(file_check, size, clean_shown);
    result.image = summarise_image(hashes, size, file_check, clean_shown);
    report.reread_lines = QStringList{reread_line(probe)};
    result.report = dump_report_text(report);
    if (options_.report && !save_report(result.report))
        return failed();
    return result;
}

bool DumpJob::save_report(const QString& report)
{
    const QByteArray text = report.toUtf8();
    const SavedFile written = save_output_file(
        report_file(target_), reinterpret_cast<const std::uint8_t*>(text.constData()),
        std::size_t(text.size()));
    if (!written.problem.isEmpty()) {
        emit line_reported(written.problem);
        return false;
    }
    emit line_reported(tr("Report saved as %1").arg(QDir::toNativeSeparators(written.path)));
    return true;
}

// Bytes to read, and one line that tells the user where that figure comes from. The probe has
// heard every chip there is, or failed: a size from the chips is never one chip's of two.
std::uint32_t DumpJob::dump_size(const CartridgeProbe& probe, const CartridgeFacts& facts,
                                 bool& unknown)
{
    const std::uint32_t chip_size = probe.size_by_ids();
    auto from_chips = [this, chip_size] {
        say(tr("Cartridge size: %1, from the flash chip IDs.").arg(size_text(chip_size)));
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
        say(tr("Cartridge size: %1, from the game catalogue.").arg(size_text(size)));
        return size;
    }
    if (const GameRecord* game = game_by_header_id(head)) {
        // The catalogue knows no header titles: the line names both the game the id stands for
        // and the header's title, so that a cartridge whose id was reused shows it.
        const auto size = std::min(game->size, cartridge_size);
        say(tr("Cartridge size: %1, from the game catalogue by game id %2, %3; "
               "the header's title is \"%4\".")
                .arg(size_text(size))
                .arg(game->game_id)
                .arg(QString::fromUtf8(game->name),
                     facts.game ? facts.game->header_title.trimmed() : QString()));
        return size;
    }
    if (chip_size > 0)
        return from_chips();
    say(tr("Cartridge size not known: reading the whole %1.").arg(size_text(cartridge_size)));
    unknown = true;
    return cartridge_size;
}

// A game cartridge's ROM smaller than the address space repeats across it: the file holds it
// once.
std::uint32_t DumpJob::mirrored_size(std::uint32_t size)
{
    const std::uint32_t period = mirror_period(image_.data(), size);
    if (period == 0)
        return size;
    say(tr("The whole %1 is the same %2 repeated: the file holds those %2.")
            .arg(size_text(size), size_text(period)));
    return period;
}

bool DumpJob::save_clean_saves(const CleanDump& clean)
{
    if (clean.saves.empty()) {
        say(tr("No save block lies in the dump: the file is the image as read, and no save file "
               "was written."));
        return true;
    }
    const std::vector<std::uint8_t> bytes = build_ngf(clean.saves);
    const SavedFile saved = save_output_file(saves_file(target_), bytes.data(), bytes.size());
    if (!saved.problem.isEmpty()) {
        emit line_reported(saved.problem);
        return false;
    }
    say(tr("Clean dump: the save blocks are taken as erased in the file; its saves are in %1.")
            .arg(QDir::toNativeSeparators(saved.path)));
    return true;
}

QString DumpJob::reread_line(const CartridgeProbe& probe)
{
    QStringList firsts = {hex_address(0)};
    for (const ProbedChip& chip : probe.chips)
        if (chip.base != 0)
            firsts << hex_address(chip.base);
    //: %1 lists addresses of 1 KiB blocks.
    return tr("Read again: the first KiB at %1, after the data, to see that no chip left read "
              "mode: the same both times.")
        .arg(firsts.join(QLatin1String(", ")));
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

}  // namespace harvell
