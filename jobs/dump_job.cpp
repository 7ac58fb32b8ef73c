#include "jobs/dump_job.h"

#include "cart/crc32.h"
#include "cart/identify.h"
#include "cart/known_dump_check.h"
#include "device/chip_probe.h"
#include "jobs/job_text.h"
#include "jobs/known_dump_text.h"
#include "jobs/session.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <utility>

namespace harvell {

namespace {

constexpr std::uint32_t whole_address_space = 0x400000;

}  // namespace

DumpJob::DumpJob(Session& session, QString target)
    : FileJob(session, std::move(target))
{
}

bool DumpJob::run()
{
    if (!take_reader(tr("Can not open device.")))
        return false;
    ReaderLink& link = session().link();
    link.cmd_prepare();

    std::array<std::uint8_t, cart_head_size> head{};
    if (link.read_cartridge(head.data(), head.size(), 0) < head.size()) {
        emit show(tr("Can not Detected Cartridge size."));
        return false;
    }
    const std::uint32_t size = dump_size(link, head.data());

    switch (read_image(link, size)) {
    case ReadResult::complete: break;
    case ReadResult::failed: return false;
    case ReadResult::stopped: emit set_progress(int(size), int(size)); return false;
    }
    emit set_progress(100, 100);

    // A reset the reader dropped during the size probe leaves the chip in ID mode, where it
    // shows its ID bytes instead of the game: the image then no longer starts with the head.
    if (!std::equal(head.begin(), head.begin() + std::min<std::uint32_t>(size, cart_head_size),
                    image_.begin())) {
        emit show(tr("The cartridge read differently the second time (a flash chip may have "
                     "stayed in ID mode); no file was written."));
        return false;
    }

    if (!save_image(size))
        return false;
    emit show(tr("Dump rom success!"));
    report_known_dump(size);
    return true;
}

// Bytes to read: the catalogue's size for this head, else what the flash chips say they hold,
// else the whole address space. One line tells the user which.
std::uint32_t DumpJob::dump_size(ReaderLink& link, const std::uint8_t* head)
{
    const int catalogue_size = size_by_crc(crc32(cart_head_size, head));
    if (catalogue_size > 0) {
        const auto size = std::min(std::uint32_t(catalogue_size), whole_address_space);
        emit show(tr("Cartridge size: %1, from the game catalogue.").arg(size_text(size)));
        return size;
    }
    const std::uint32_t chip_size = cartridge_size_by_chip_ids(link);
    if (chip_size > 0) {
        emit show(tr("Cartridge size: %1, from the flash chip IDs.").arg(size_text(chip_size)));
        return chip_size;
    }
    emit show(
        tr("Cartridge size not known: reading the whole %1.").arg(size_text(whole_address_space)));
    return whole_address_space;
}

DumpJob::ReadResult DumpJob::read_image(ReaderLink& link, std::uint32_t size)
{
    // Whole blocks: the last one may reach past the image's end.
    image_.assign((size + block_size - 1) / block_size * block_size, 0);
    std::uint8_t* image = image_.data();
    for (std::uint32_t offset = 0; offset < size; offset += block_size) {
        if (stop_requested())
            return ReadResult::stopped;
        emit set_progress(int(offset + block_size / 2), int(size));
        // The reader wants the first block of the second chip read twice; the first read
        // only switches chips and is overwritten.
        if (offset == chip1_base)
            link.read_cartridge(image + offset, block_size, offset);
        const std::size_t needed = std::min(block_size, size - offset);
        const std::size_t got = link.read_cartridge(image + offset, block_size, offset);
        if (got < needed) {
            emit show(tr("Can not read the cartridge at address %1 (%2 of %3 bytes); "
                         "no file was written.")
                          .arg(hex_address(offset))
                          .arg(got)
                          .arg(needed));
            return ReadResult::failed;
        }
    }
    return ReadResult::complete;
}

// Through a temporary file renamed into place: a failed save never leaves a truncated file
// and never touches an existing file of that name.
bool DumpJob::save_image(std::uint32_t size)
{
    QSaveFile target(file());
    const bool saved = target.open(QIODevice::WriteOnly)
        && target.write(reinterpret_cast<const char*>(image_.data()), qint64(size)) == qint64(size)
        && target.commit();
    if (!saved) {
        emit show(tr("Dump rom fail!"));
        emit show(
            tr("Can not save %1: %2").arg(QDir::toNativeSeparators(file()), target.errorString()));
    }
    return saved;
}

void DumpJob::report_known_dump(std::uint32_t size)
{
    for (const QString& line : known_dump_lines(check_image(image_.data(), size), size))
        emit show(line);
}

}  // namespace harvell
