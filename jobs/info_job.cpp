#include "jobs/info_job.h"

#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/cartridge_map.h"
#include "jobs/session.h"
#include "jobs/text/game_report.h"
#include "jobs/text/reader_text.h"
#include "jobs/text/save_blocks_text.h"

namespace harvell {

InfoJob::InfoJob(Session& session, bool game_extent)
    : Job(session),
      game_extent_(game_extent)
{
}

JobResult InfoJob::run()
{
    if (!take_reader(tr("Can not found device.")))
        return JobResult::failure();
    ReaderLink& link = session().link();
    emit line_reported(tr("--Device information--"));
    emit line_reported(tr("Device: %1").arg(firmware_text(link.device_name())));
    emit line_reported(QString());

    // Info only reads, so a stop costs nothing but the rest of the report.
    auto stopped = [this] {
        if (!stop_requested())
            return false;
        emit line_reported(tr("Stopped: the report is not complete."));
        return true;
    };
    if (stopped())
        return failed();

    CartridgeSession cart(link);
    if (!open_cartridge(cart, QString(), tr("Can not Detected Cartridge info.")))
        return failed();
    const CartridgeProbe& probe = cart.probe();
    const CartridgeFacts facts = learn_cartridge(probe);
    const FlashIdClass chip = probe.chip0();
    if (chip.info_section) {
        emit line_reported(tr("--Flash cart information--"));
        if (chip.type == FlashCartType::brindle)
            emit line_reported(tr("Flash type: Brindle."));
        if (chip.type == FlashCartType::varnok_v1)
            emit line_reported(tr("Flash type: Varnok V1."));
        emit line_reported(tr("Flash size: 32mbit."));
    }
    emit line_reported(QString());
    if (facts.game) {
        for (const QString& line : game_section(*facts.game))
            emit line_reported(line);
    } else {
        // The line has always been followed by an empty one.
        emit line_reported(QStringLiteral("%1\n").arg(tr("Can not detected cartridge info")));
    }
    if (probe.kind == CartridgeKind::empty_slot) {
        emit line_reported(save_blocks_problem_line(SaveBlocksProblem::empty_slot));
        return failed();
    }
    // The report's last line, where a flash chip answered.
    if (!probe.chips.empty())
        emit line_reported(facts.saves.blocks.empty()
                               ? save_blocks_problem_line(facts.saves.problem)
                               : save_blocks_line(facts.saves.blocks));

    // After the report, for the window's picture: what the chips hold, with the save blocks'
    // contents read (map_read_budget at most) and, when asked, the extent of a game the
    // catalogue does not know. No line; a stop ends the run as a failure.
    JobResult result = cartridge_result(probe, facts);
    if (stopped() || !read_save_contents(cart, result.map, [this] { return stop_requested(); })
        || (game_extent_ && !read_game_extent(cart, result.map)))
        return failed();
    return result;
}

// Reads the blocks from the top down until one holds data. A read that comes back short leaves
// the picture as it was; only a stop fails the run.
bool InfoJob::read_game_extent(CartridgeSession& cart, CartridgeMap& map)
{
    std::uint32_t total = 0;
    for (const FlashSector& block : extent_blocks(map))
        total += block.size;
    if (total == 0)
        return true;
    emit phase_changed(JobPhase::reading);
    std::uint32_t done = 0;
    find_game_extent(map, GameBlocks::cartridge_extent,
                     [&](const FlashSector& block, std::vector<std::uint8_t>& bytes) {
                         emit progress_changed(int(done), int(total));
                         if (stop_requested() || !cart.read_block(block, bytes))
                             return false;
                         done += block.size;
                         return true;
                     });
    emit progress_changed(int(total), int(total));
    return !stop_requested();
}

}  // namespace harvell
