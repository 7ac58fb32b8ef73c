/*
 * Lists a cartridge's save blocks on one line, or gives the sentence that says why there are none.
 * The two are independent: the caller decides which one applies.
 */
#include "jobs/text/save_blocks_text.h"

#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct SaveBlocksText {
    Q_DECLARE_TR_FUNCTIONS(SaveBlocksText)
};

}  // namespace

QString save_blocks_line(const std::vector<FlashSector>& blocks)
{
    QStringList parts;
    // Blocks keep the order they are given in. An empty list would leave only the heading, so the
    // problem line is the one to use then.
    for (const FlashSector& block : blocks)
        parts << QStringLiteral("%1 %2").arg(hex_address(block.address), size_text(block.size));
    return SaveBlocksText::tr("Save blocks: %1").arg(parts.join(QLatin1String(", ")));
}

QString save_blocks_problem_line(SaveBlocksProblem problem)
{
    switch (problem) {
    case SaveBlocksProblem::none: break;
    case SaveBlocksProblem::empty_slot: return SaveBlocksText::tr("No cartridge in the reader.");
    case SaveBlocksProblem::no_flash_chip:
        return SaveBlocksText::tr(
            "No flash chip answered the probe: a cartridge without one keeps no saves.");
    case SaveBlocksProblem::all_protected:
        return SaveBlocksText::tr("Every block of this cartridge is protected: it keeps no saves.");
    }
    // Reached for none, where there is no problem to report.
    return QString();
}

}  // namespace harvell
