#include "jobs/files/saves_before_erase.h"

#include "cart/ngf_file.h"
#include "device/save_blocks.h"
#include "jobs/text/job_text.h"
#include "jobs/files/save_vault.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct SavesBeforeEraseText {
    Q_DECLARE_TR_FUNCTIONS(SavesBeforeEraseText)
};

bool erased(const std::vector<std::uint8_t>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

}  // namespace

SavesBeforeErase keep_saves_before_erase(ReaderLink& link, const SaveVault& vault,
                                         const QString& game,
                                         const std::vector<FlashSector>& blocks,
                                         const QDateTime& when)
{
    SavesBeforeErase result;
    std::vector<SaveRecord> records;
    for (const FlashSector& block : blocks) {
        std::vector<std::uint8_t> bytes;
        if (!read_block(link, block, bytes)) {
            result.lines << SavesBeforeEraseText::tr(
                                "Can not read the save block at %1 to keep a copy of it; nothing "
                                "was erased.")
                                .arg(hex_address(block.address));
            return result;
        }
        records.push_back({console_address(block.address), bytes});
        result.contents.push_back(std::move(bytes));
    }
    result.may_erase = true;
    if (std::all_of(result.contents.begin(), result.contents.end(), erased)) {
        if (!blocks.empty())
            result.lines << SavesBeforeEraseText::tr(
                "The save blocks about to be erased hold no saves: no copy was "
                "needed.");
        return result;
    }

    const std::vector<std::uint8_t> ngf = build_ngf(records);
    const SaveVault::Kept kept = vault.keep(
        game, QByteArray(reinterpret_cast<const char*>(ngf.data()), int(ngf.size())), when);
    switch (kept.outcome) {
    case SaveVault::Kept::Outcome::stored:
        result.lines << SavesBeforeEraseText::tr(
                            "The saves about to be erased were kept in the vault: %1")
                            .arg(QDir::toNativeSeparators(kept.path));
        result.vault_file = kept.path;
        break;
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

}  // namespace harvell
