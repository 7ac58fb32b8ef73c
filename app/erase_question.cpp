/*
 * Words the question put to the user before a flash or a restore, from the result shown for the
 * cartridge, which may be null, and a preview of the file. flash_refusal looks at the cartridge
 * type alone. The two question builders stack sentences, one per line, under a shared opening
 * about the cartridge. For the fate of the saves, each hands saves_with_data its own test of which
 * blocks its job touches, and the count picks the sentence.
 */
#include "app/erase_question.h"

#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct EraseQuestionText {
    Q_DECLARE_TR_FUNCTIONS(EraseQuestionText)
};

QString game_text(const GameFound& game)
{
    // A header's title is padded with blanks.
    const QString name = game.name.trimmed();
    return game.color ? EraseQuestionText::tr("%1 (Color)").arg(name) : name;
}

QString cartridge_sentence(const JobResult* shown)
{
    if (shown == nullptr)
        return EraseQuestionText::tr("The cartridge has not been read yet: what it holds is not "
                                     "known.");
    if (!shown->game)
        return EraseQuestionText::tr("The cartridge holds no game.");
    return EraseQuestionText::tr("The cartridge holds %1.").arg(game_text(*shown->game));
}

// The save blocks shown as holding data for which `chosen` is true.
int saves_with_data(const JobResult* shown, const std::function<bool(const MapBlock&)>& chosen)
{
    int count = 0;
    if (shown != nullptr)
        for (const MapChip& chip : shown->map.chips)
            for (const MapBlock& block : chip.blocks)
                if (block.save == SaveContent::data && chosen(block))
                    ++count;
    return count;
}

// Both sides must have a game, so two without one never match. The id and header_title decide, not
// the name shown to the user.
bool same_game(const JobResult* shown, const std::optional<GameFound>& file)
{
    return shown != nullptr && shown->game && file && shown->game->game_id == file->game_id
        && shown->game->header_title == file->header_title;
}

// Whether the image holds anything but erased bytes in [address, address + size).
bool holds_data(const QByteArray& image, std::uint32_t address, std::uint32_t size)
{
    // Both ends are clamped to the image, so whatever lies past its end counts as erased. With an
    // image of 0x1000 bytes, a block at 0x2000 gives from = to = 0x1000: an empty range, hence
    // false.
    const qsizetype from = std::min<qsizetype>(address, image.size());
    const qsizetype to = std::min<qsizetype>(qsizetype(address) + size, image.size());
    // The cast matters where char is signed: an erased byte would then be -1, which never equals
    // 0xFF, and erased space would pass for data.
    return std::any_of(image.constData() + from, image.constData() + to,
                       [](char c) { return std::uint8_t(c) != 0xFF; });
}

QString erased_saves_sentence(int blocks)
{
    if (blocks == 0)
        return EraseQuestionText::tr("No save block that holds data is erased.");
    // The count passed last replaces %n and also selects the plural form in a translation.
    return EraseQuestionText::tr("%n save blocks that hold data will be erased; a copy of them "
                                 "goes to the vault first.",
                                 nullptr, blocks);
}

QString shown_name(const QString& file)
{
    return QDir::toNativeSeparators(QFileInfo(file).fileName());
}

}  // namespace

QString flash_refusal(const JobResult* shown)
{
    if (shown == nullptr)
        return QString();
    switch (shown->cartridge) {
    case CartridgeType::game:
        return EraseQuestionText::tr("The cartridge in the reader is a game cartridge, which "
                                     "cannot be written: Flash needs a rewritable flash "
                                     "cartridge.");
    case CartridgeType::sold_with_game:
        return EraseQuestionText::tr("The cartridge in the reader was sold with its game: its "
                                     "flash chips protect the game, which no flash can change. "
                                     "Flash needs a rewritable flash cartridge.");
    // These give no refusal, an unidentified or empty slot included. With no default label, a
    // compiler that warns about unhandled enumerators points here when a type is added.
    case CartridgeType::unknown:
    case CartridgeType::empty_slot:
    case CartridgeType::flash: break;
    }
    return QString();
}

EraseQuestion flash_question(const JobResult* shown, const QString& file, const RomPreview& preview)
{
    QStringList text{cartridge_sentence(shown)};
    const QString size = size_text(preview.size);
    // The strings go into one arg() call, which replaces the markers in a single pass: a file name
    // that itself contains "%2" stays as it is. Chained calls would substitute into it.
    text << (preview.game ? EraseQuestionText::tr("The file %1 holds %2, %3.")
                                .arg(shown_name(file), game_text(*preview.game), size)
                          : EraseQuestionText::tr("The file %1 holds no game header, %2.")
                                .arg(shown_name(file), size));
    text << EraseQuestionText::tr("Flashing erases and rewrites the parts of the cartridge that "
                                  "differ from the file.");
    if (same_game(shown, preview.game)) {
        // A build of the same game keeps a block's saves only where it leaves the block erased.
        const QByteArray& image = preview.image;
        const int overwritten = saves_with_data(shown, [&image](const MapBlock& block) {
            return holds_data(image, block.address, block.size);
        });
        text << (overwritten == 0
                     ? EraseQuestionText::tr("The file holds a build of the same game: the saves "
                                             "the cartridge holds are kept where the file leaves "
                                             "them room.")
                     : erased_saves_sentence(overwritten));
    } else {
        // For any other game, what the file holds at a block does not matter: each data block that
        // starts below the end counts. With an end of 0x100000, a block at 0xF0000 counts and one
        // at 0x100000 does not.
        const std::uint32_t end = preview.area_end;
        text << erased_saves_sentence(
            saves_with_data(shown, [end](const MapBlock& block) { return block.address < end; }));
    }
    return {EraseQuestionText::tr("Flash the cartridge?"), text.join(QLatin1Char('\n')),
            EraseQuestionText::tr("&Flash")};
}

EraseQuestion restore_question(const JobResult* shown, const QString& file,
                               const SavePreview& preview)
{
    QStringList text{cartridge_sentence(shown)};
    text << EraseQuestionText::tr("The saves in %1 go into the cartridge's save blocks.")
                .arg(shown_name(file));
    const std::vector<std::uint32_t>& at = preview.addresses;
    // Counts blocks, not addresses: two addresses in one block make one. The >= test comes first
    // because the unsigned subtraction would wrap below the block's start. For a block at 0x8000
    // of size 0x2000, 0x9FFF is inside (0x1FFF < 0x2000) and 0xA000 is not.
    const int rewritten = saves_with_data(shown, [&at](const MapBlock& block) {
        return std::any_of(at.begin(), at.end(), [&block](std::uint32_t address) {
            return address >= block.address && address - block.address < block.size;
        });
    });
    if (rewritten == 0)
        text << EraseQuestionText::tr("The blocks they go into hold no data.");
    else
        text << EraseQuestionText::tr("%n save blocks that hold data will be rewritten; a copy of "
                                      "them goes to the vault first.",
                                      nullptr, rewritten);
    return {EraseQuestionText::tr("Restore the saves?"), text.join(QLatin1Char('\n')),
            EraseQuestionText::tr("&Restore")};
}

}  // namespace harvell
