#include "jobs/flash_thread.h"

#include "cart/header_cipher.h"
#include "device/chip_probe.h"
#include "jobs/check_flag.h"
#include "jobs/erase_plan.h"
#include "jobs/session.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace harvell {

namespace {

constexpr std::uint32_t chip_switch_read = 4096;
constexpr std::uint8_t erased_byte = 0xFF;

std::uint32_t round_up(std::uint32_t value, std::uint32_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

void FlashThread::run()
{
    cancel_flag = 0;
    const bool flashed = flash(Session::program());
    emit error(flashed ? 1 : 0);
}

bool FlashThread::flash(Session& session)
{
    if (!session.find_reader().found()) {
        emit show(tr("Can not open device."));
        return false;
    }
    if (!probe_flash_cart(session)) {
        emit show(tr("Can not found flash cart."));
        return false;
    }
    const std::uint32_t size = load_image(session.image_buffer());
    if (size == 0)
        return false;
    report_image(size);

    if (!erase(session, size))
        return false;
    if (!encipher_image(session) || !write_image(session, size))
        return false;

    const bool matches = check_flag == 0 || check_image(session, size);
    emit set_progress(100, 100);
    return matches;
}

// Puts chip 0 into ID mode and reads its ID bytes. A read that brings nothing shows maker 0,
// which fails the test.
bool FlashThread::probe_flash_cart(Session& session)
{
    ReaderLink& link = session.link();
    link.cmd_prepare();
    return classify(read_flash_id(link, 0, IdModeEntry::reset_then_id_mode).id).writable;
}

// Reads the ROM file into `image` and returns its size, or 0 after saying why it was refused.
// The rest of the last write chunk is set to the erased state, so that no byte of an earlier
// job reaches the cartridge.
std::uint32_t FlashThread::load_image(std::uint8_t* image)
{
    QFile file(file_name);
    qint64 size = 0;
    bool readable = file.open(QIODevice::ReadOnly);  // refuses a directory
    while (readable && size < qint64(max_image_size)) {
        const qint64 got
            = file.read(reinterpret_cast<char*>(image) + size, qint64(max_image_size) - size);
        if (got < 0)
            readable = false;
        if (got <= 0)
            break;
        size += got;
    }
    if (!readable || size == 0) {
        emit show(tr("open rom file error."));
        return 0;
    }
    char beyond = 0;
    if (file.read(&beyond, 1) > 0) {
        emit show(tr("The ROM file is larger than %1 bytes, the most a cartridge holds. "
                     "Nothing was erased or written.")
                      .arg(max_image_size));
        return 0;
    }
    const auto image_size = std::uint32_t(size);
    std::fill(image + image_size, image + round_up(image_size, write_chunk), erased_byte);
    return image_size;
}

void FlashThread::report_image(std::uint32_t size)
{
    emit show(tr("Flashing cartridge,please wait ..."));
    emit show(tr("FILE: ") + file_name);
    if (size % 1024 == 0)
        emit show(tr("SIZE: ") + QString::number(size / 1024) + tr("KB"));
    else
        emit show(tr("SIZE: ") + QString::number(size) + tr("B"));
}

// Erases whatever the cartridge holds in the area the image needs; the job never tests
// whether it is blank.
bool FlashThread::erase(Session& session, std::uint32_t size)
{
    const ErasePlan plan = erase_plan(size);
    emit show(tr("Cartridge is not empty,please wait erase..."));
    FlashOps& ops = session.flash();
    QElapsedTimer timer;
    timer.start();
    for (int step = 0; step < plan.steps; ++step) {
        const bool ready
            = plan.unit == EraseUnit::pair ? ops.erase_sector_pair(step) : ops.erase_sector(step);
        if (!ready) {
            // A reader that has gone cannot take the reset either.
            if (!session.link().cmd_read_byte(0)) {
                emit show(tr("Erase failed: the reader stopped answering. The cartridge is "
                             "partly erased and nothing was written."));
                return false;
            }
            // Not ready within the bound, or the erase never reached the reader. A chip that
            // is still erasing may yet take the reset and return to read mode.
            ops.send_reset(0);
            if (plan.unit == EraseUnit::pair)
                ops.send_reset(chip1_base);
            emit show(tr("Erase failed: the flash chip did not become ready. It was reset; "
                         "the cartridge is partly erased and nothing was written."));
            return false;
        }
        const EraseProgress progress = erase_step_progress(plan, step);
        emit set_progress(progress.done, progress.total);
        if (stop_requested(size))
            return false;
    }
    emit set_progress(100, 100);
    report_time(tr("Erase finish. Time: "), timer.elapsed());
    return true;
}

// The reader hands out the key; the cartridge gets the header enciphered under it. The plain
// header is kept for the read-back check. Without a key read in full the cartridge would get a
// header enciphered under stale bytes, so nothing is written then.
bool FlashThread::encipher_image(Session& session)
{
    ReaderLink& link = session.link();
    link.cmd_prepare();
    std::uint8_t* key = session.reply_buffer();
    if (link.cmd_key_request(key) < std::size_t(header_key_length)) {
        emit show(tr("Can not read the key from the reader; the cartridge was erased but "
                     "nothing was written."));
        return false;
    }
    std::uint8_t* image = session.image_buffer();
    std::memcpy(session.plain_header(), image, Session::plain_header_size);
    encipher_header(key, image);
    return true;
}

// Full chunks only, the last one too: past the image's end it carries erased bytes.
bool FlashThread::write_image(Session& session, std::uint32_t size)
{
    FlashOps& ops = session.flash();
    const std::uint8_t* image = session.image_buffer();
    emit set_progress(0, int(size));
    QElapsedTimer timer;
    timer.start();
    for (std::uint32_t offset = 0; offset < size; offset += write_chunk) {
        // A chunk the reader never got leaves a hole that only the check would find.
        if (!ops.write_data(offset, image + offset, write_chunk)) {
            emit show(tr("Can not send the data at address %1 to the reader; the cartridge is "
                         "only partly written.")
                          .arg(offset));
            return false;
        }
        emit set_progress(int(offset + write_chunk), int(size));
        if (stop_requested(size))
            return false;
    }
    emit set_progress(int(size), int(size));
    report_time(tr("Flash finished. Time: "), timer.elapsed());
    return true;
}

// Reads the cartridge back and compares it with the file as read, header in plain text (the
// reader deciphers it when programming). Names every chunk that differs or cannot be read
// back in full; true when none does.
bool FlashThread::check_image(Session& session, std::uint32_t size)
{
    emit show(tr("check data,please wait."));
    ReaderLink& link = session.link();
    std::uint8_t* image = session.image_buffer();
    std::uint8_t* reply = session.reply_buffer();
    std::memcpy(image, session.plain_header(), Session::plain_header_size);

    bool matches = true;
    for (std::uint32_t offset = 0; offset < size; offset += check_chunk) {
        const std::uint32_t length = std::min(check_chunk, size - offset);
        emit set_progress(int(offset + chip_switch_read / 2), int(size));
        // At the start of each chip the reader is read once more; that read only switches chips.
        if (offset == 0 || offset == chip1_base)
            link.read_cartridge(reply, chip_switch_read, offset);
        const std::size_t got = link.read_cartridge(reply, length, offset);
        if (got < length || std::memcmp(reply, image + offset, length) != 0) {
            emit show(tr("check error: ") + QString::number(offset));
            matches = false;
        }
    }
    return matches;
}

// Honoured between erase steps and write chunks; the step under way has finished.
bool FlashThread::stop_requested(std::uint32_t size)
{
    if (!cancel_requested())
        return false;
    emit set_progress(int(size), int(size));
    return true;
}

void FlashThread::report_time(const QString& text, qint64 elapsed_ms)
{
    const auto seconds = std::uint32_t(elapsed_ms) / 1000;
    emit show(text + QString::number(seconds) + tr("s"));
}

}  // namespace harvell
