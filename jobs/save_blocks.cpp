/*
 * Finds a cartridge's save blocks through the reader link and puts the outcome into words. The
 * search itself runs in search_save_blocks(), which calls back with the cartridge's header block;
 * the callback notes the game's name and returns its catalogue size. The search's problem code
 * then becomes one translated sentence, so callers get blocks, game and reason together.
 */
#include "jobs/save_blocks.h"

#include "cart/identify.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct SaveBlocksText {
    Q_DECLARE_TR_FUNCTIONS(SaveBlocksText)
};

// An empty string means no problem. There is no default case, so a compiler can warn when a new
// problem has no sentence.
QString problem_text(const SaveBlockSearch& search)
{
    const QString chip = hex_address(search.chip_base);
    switch (search.problem) {
    case SaveBlocksProblem::none: break;
    case SaveBlocksProblem::short_read:
        return SaveBlocksText::tr("Can not read the cartridge: the reader's data came back short.");
    case SaveBlocksProblem::stayed_in_id_mode:
        return SaveBlocksText::tr(
                   "The flash chip at %1 stayed in ID mode: the reader may have lost a command.")
            .arg(chip);
    case SaveBlocksProblem::empty_slot: return SaveBlocksText::tr("No cartridge in the reader.");
    case SaveBlocksProblem::no_chip:
        return SaveBlocksText::tr(
            "No flash chip answered the probe: a cartridge without one keeps no saves, or "
            "the reader lost the probe's commands.");
    case SaveBlocksProblem::chip_silent:
        return SaveBlocksText::tr("The flash chip at %1 did not answer.").arg(chip);
    case SaveBlocksProblem::protection_unreadable:
        return SaveBlocksText::tr(
                   "Can not read which blocks of the flash chip at %1 are protected.")
            .arg(chip);
    case SaveBlocksProblem::all_protected:
        return SaveBlocksText::tr("Every block of this cartridge is protected: it keeps no saves.");
    }
    return QString();
}

}  // namespace

// The callback writes to the local game by reference, so it must not be called after this function
// returns. If the search never calls it, the name stays empty.
SaveBlocks find_save_blocks(ReaderLink& link)
{
    QString game;
    SaveBlockSearch search = search_save_blocks(link, [&game](const ChipBlock& head) {
        game = game_of_head(head);
        return catalogue_game_size(head);
    });
    // Braced initialisers run left to right, so problem_text() sees search after two of its
    // vectors were moved out; it reads only problem and chip_base, which the moves leave intact.
    return SaveBlocks{std::move(search.blocks), std::move(search.protected_blocks),
                      problem_text(search), game, std::move(search.chips)};
}

std::uint32_t catalogue_game_size(const ChipBlock& head)
{
    static_assert(chip_block_size == cart_head_size, "the header is chip 0's first block");
    CartInfo info;
    // The && binds tighter than the ?:, and info is read only once identify_cart() has succeeded.
    // An unrecognised header and a game the catalogue lacks both give 0.
    return identify_cart(head.data(), info) && info.found ? std::uint32_t(info.size) : 0;
}

QString game_of_head(const ChipBlock& head)
{
    CartInfo info;
    // Unlike the size, the name does not depend on info.found: a recognised header is enough.
    return identify_cart(head.data(), info) ? game_name(info) : QString();
}

// Two 8192-byte blocks at 0x1F8000 and 0x1FA000 give "Save blocks: 0x1F8000 8 KiB, 0x1FA000 8 KiB"
// when untranslated.
QString save_blocks_line(const std::vector<FlashSector>& blocks)
{
    QStringList parts;
    for (const FlashSector& block : blocks)
        parts << QStringLiteral("%1 %2").arg(hex_address(block.address), size_text(block.size));
    return SaveBlocksText::tr("Save blocks: %1").arg(parts.join(QLatin1String(", ")));
}

}  // namespace harvell
