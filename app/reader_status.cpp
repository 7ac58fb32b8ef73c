/*
 * Builds the status text from one JobResult, a line at a time: reader, kind of cartridge, game,
 * saves. reader_status() decides which lines apply and joins them; the helpers above it each word
 * one line from the result's map and game. Names and folders that share a text with a second value
 * go in through the two-argument arg(), which fills both places in one pass, so a percent sign in
 * them is not taken for a place marker.
 */
#include "app/reader_status.h"

#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct ReaderStatusText {
    Q_DECLARE_TR_FUNCTIONS(ReaderStatusText)
};

QString kind_line(const JobResult& result)
{
    // The cartridge's size is the sum over its chips: two of 2048 KiB show as 4096 KiB.
    std::uint32_t size = 0;
    for (const MapChip& chip : result.map.chips)
        size += chip.size;
    switch (result.cartridge) {
    case CartridgeType::flash:
        //: %1 is its size, such as "4096 KiB".
        return ReaderStatusText::tr("Flash cartridge, %1").arg(size_text(size));
    case CartridgeType::sold_with_game:
        return ReaderStatusText::tr("Cartridge sold with its game, %1").arg(size_text(size));
    case CartridgeType::game: return ReaderStatusText::tr("Game cartridge");
    case CartridgeType::empty_slot: return ReaderStatusText::tr("No cartridge in the reader");
    case CartridgeType::unknown: break;
    }
    return ReaderStatusText::tr("What the cartridge holds is not known: press Info.");
}

// Prefers a size measured from the cartridge or the flashed file to the catalogue's, and the
// wording tells which one is shown.
QString game_line(const JobResult& result)
{
    if (!result.game)
        return ReaderStatusText::tr("No game");
    const GameFound& game = *result.game;
    // A header's title is padded with blanks.
    const QString title = game.name.trimmed();
    const QString name = game.color ? ReaderStatusText::tr("%1 (Color)").arg(title) : title;
    // Read from the cartridge by Info, or taken from the file a flash wrote.
    if (result.map.game == GameBlocks::cartridge_extent
        || result.map.game == GameBlocks::file_extent)
        //: %1 is the game's name, %2 a size.
        return ReaderStatusText::tr("%1, data in its first %2")
            .arg(name, size_text(result.map.game_size));
    // Zero means the catalogue gives no size, so the name stands alone.
    if (game.catalogue_size == 0)
        return name;
    //: %1 is the game's name, %2 its size.
    return ReaderStatusText::tr("%1, %2 in the catalogue").arg(name, size_text(game.catalogue_size));
}

// Counts save blocks over all chips; a block whose content is none of the three states is left out
// of the total.
QString saves_line(const JobResult& result)
{
    int data = 0;
    int erased = 0;
    int not_read = 0;
    for (const MapChip& chip : result.map.chips)
        for (const MapBlock& block : chip.blocks) {
            // Each comparison adds 1 when true and 0 when false.
            data += block.save == SaveContent::data;
            erased += block.save == SaveContent::erased;
            not_read += block.save == SaveContent::not_read;
        }
    const int all = data + erased + not_read;
    // A map without save blocks gives an empty string, which reader_status() drops so that no
    // blank line appears.
    if (all == 0)
        return QString();
    if (not_read == 0)
        return ReaderStatusText::tr("Save blocks with data: %1 of %2").arg(data).arg(all);
    // Blocks not read still count in the total: 5 with data, 2 erased and 1 not read show as "5 of
    // 8 (1 not read)".
    return ReaderStatusText::tr("Save blocks with data: %1 of %2 (%3 not read)")
        .arg(data)
        .arg(all)
        .arg(not_read);
}

}  // namespace

QString reader_status(const JobResult& result)
{
    // An empty folder means no reader was found, and nothing else in the result is looked at.
    if (result.reader_folder.isEmpty())
        return ReaderStatusText::tr("No reader: plug one in, and it is shown here.");
    //: %1 is the reader's firmware, %2 the folder of its drive.
    QStringList lines{ReaderStatusText::tr("Reader %1 at %2")
                          .arg(result.reader_firmware, result.reader_folder)};
    lines << kind_line(result);
    // With an empty slot or an unknown cartridge, game_line() could answer "No game", which would
    // claim more than the look found out.
    if (result.cartridge != CartridgeType::empty_slot && result.cartridge != CartridgeType::unknown)
        lines << game_line(result);
    const QString saves = saves_line(result);
    if (!saves.isEmpty())
        lines << saves;
    return lines.join(QLatin1Char('\n'));
}

QString reader_removed_status(const QString& folder)
{
    return ReaderStatusText::tr("The reader at %1 was removed.").arg(folder);
}

QString reader_looking_status()
{
    return ReaderStatusText::tr("A drive came: looking for the reader...");
}

QString reader_reading_status()
{
    return ReaderStatusText::tr(
        "A reader came: reading how far the game on its cartridge reaches (Esc stops)...");
}

}  // namespace harvell
