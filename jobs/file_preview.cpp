/*
 * Reads a ROM or save file and reduces it to what a front end needs before asking the user. Both
 * functions return early with `read` still false when the file is unreadable, too large or, for
 * saves, does not parse, so the other fields count only once `read` is true.
 */
#include "jobs/file_preview.h"

#include "cart/ngf_file.h"
#include "jobs/cartridge_facts.h"
#include "jobs/files/user_files.h"
#include "jobs/flash_job.h"
#include "jobs/save_restore_job.h"

#include <algorithm>

namespace harvell {

RomPreview preview_rom_file(const QString& path)
{
    // The bound is one byte past the limit, so an oversized file still fails the size check below
    // instead of passing as one that just fits.
    const InputFile rom
        = read_input_file(path, InputKind::rom, qint64(FlashJob::max_image_size) + 1);
    RomPreview preview;
    if (!rom.problem.isEmpty() || rom.bytes.size() > int(FlashJob::max_image_size))
        return preview;
    preview.read = true;
    preview.size = std::uint32_t(rom.bytes.size());
    preview.area_end = flash_area_end(preview.size);
    preview.image = rom.bytes;
    // A file shorter than a header reads as erased bytes after its end, as the flash leaves it.
    ChipBlock head;
    head.fill(0xFF);
    // The smaller size bounds the copy on both sides: a 100-byte file fills 100 bytes and leaves
    // the rest 0xFF.
    std::copy_n(rom.bytes.constData(), std::min<std::size_t>(head.size(), preview.size),
                reinterpret_cast<char*>(head.data()));
    if (const std::optional<CartInfo> game = identify_header(head))
        preview.game = game_found(*game);
    return preview;
}

SavePreview preview_save_file(const QString& path)
{
    const InputFile input
        = read_input_file(path, InputKind::save, SaveRestoreJob::max_file_size + 1);
    SavePreview preview;
    if (!input.problem.isEmpty() || input.bytes.size() > SaveRestoreJob::max_file_size)
        return preview;
    const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(input.bytes.constData()),
                                     std::size_t(input.bytes.size()));
    if (parse.problem != NgfProblem::none || parse.records.empty())
        return preview;
    preview.read = true;
    // `read` stays true even when no record maps to a chip, so `addresses` can be empty.
    for (const SaveRecord& record : parse.records)
        if (const std::optional<std::uint32_t> address = cartridge_address(record.address))
            preview.addresses.push_back(*address);
    return preview;
}

}  // namespace harvell
