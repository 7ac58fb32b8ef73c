/*
 * Decides whether an erase may go ahead, once the saves in its blocks are in the vault. Blocks
 * that are all erased need no copy; otherwise all of them go into one .ngf, which
 * SaveVault::keep() stores or finds to be the game's newest copy already. The result carries the
 * lines for the user, the copy's path if there is one, and may_erase.
 */
#include "jobs/files/saves_before_erase.h"

#include "cart/ngf_file.h"
#include "jobs/files/save_vault.h"
#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct SavesBeforeEraseText {
    Q_DECLARE_TR_FUNCTIONS(SavesBeforeEraseText)
};

}  // namespace

SavesBeforeErase keep_saves_before_erase(const SaveVault& vault, SaveLabel label,
                                         const std::vector<BlockBytes>& blocks)
{
    SavesBeforeErase result;
    result.may_erase = true;
    // True for an empty list as well: the erase is then allowed without a line.
    if (std::all_of(blocks.begin(), blocks.end(),
                    [](const BlockBytes& block) { return all_erased(block.bytes); })) {
        if (!blocks.empty())
            result.lines << SavesBeforeEraseText::tr(
                "The save blocks about to be erased hold no saves: no copy was "
                "needed.");
        return result;
    }

    // Erased blocks are recorded too, but only blocks with data are named in the label: of two
    // blocks with one erased, both become records and one address is listed.
    std::vector<SaveRecord> records;
    for (const BlockBytes& block : blocks) {
        records.push_back({console_address(block.block.address), block.bytes});
        if (!all_erased(block.bytes))
            label.blocks_with_data.push_back(block.block.address);
    }
    const std::vector<std::uint8_t> ngf = build_ngf(records);
    const SaveVault::Kept kept
        = vault.keep(label, QByteArray(reinterpret_cast<const char*>(ngf.data()), int(ngf.size())));
    switch (kept.outcome) {
    case SaveVault::Kept::Outcome::stored:
        result.lines << SavesBeforeEraseText::tr(
                            "The saves about to be erased were kept in the vault: %1")
                            .arg(QDir::toNativeSeparators(kept.path));
        result.vault_file = kept.path;
        break;
    // keep() returned before writing a record, so the earlier copy's own label stands.
    case SaveVault::Kept::Outcome::same_as_newest:
        result.lines << SavesBeforeEraseText::tr(
                            "The saves about to be erased are already in the vault: %1")
                            .arg(QDir::toNativeSeparators(kept.path));
        result.vault_file = kept.path;
        break;
    case SaveVault::Kept::Outcome::failed:
        result.may_erase = false;
        result.lines << kept.error
                     << SavesBeforeEraseText::tr(
                            "Nothing was erased: the saves could not be kept in the vault first.");
        break;
    }
    return result;
}

// Only builds the text; stopping the erase is up to the caller.
QString unreadable_before_erase_line(const FlashSector& block)
{
    return SavesBeforeEraseText::tr("Can not read the save block at %1 to keep a copy of it; "
                                    "nothing was erased.")
        .arg(hex_address(block.address));
}

}  // namespace harvell
