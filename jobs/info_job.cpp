#include "jobs/info_job.h"

#include "cart/identify.h"
#include "device/chip_probe.h"
#include "jobs/cartridge_map.h"
#include "jobs/text/game_report.h"
#include "jobs/save_blocks.h"
#include "jobs/session.h"

namespace harvell {

InfoJob::InfoJob(Session& session)
    : Job(session)
{
}

JobResult InfoJob::run()
{
    if (!take_reader(tr("Can not found device.")))
        return JobResult::failure();
    ReaderLink& link = session().link();
    emit line_reported(tr("--Device information--"));
    emit line_reported(tr("Device: %1").arg(QString::fromLocal8Bit(link.device_name().c_str())));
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

    static_assert(chip_block_size == cart_head_size, "the header is chip 0's first block");
    ChipBlock buffer{};
    link.cmd_prepare();
    link.read_cartridge(buffer.data(), buffer.size(), 0);
    const FlashIdRead id = read_flash_id(link, 0);  // leaves the chip in read mode
    if (!id.complete()) {
        emit line_reported(tr("Can not Detected Cartridge info."));
        return JobResult::failure();
    }
    const FlashIdClass chip = classify(id.id);
    if (chip.info_section) {
        emit line_reported(tr("--Flash cart information--"));
        if (chip.type == FlashCartType::brindle)
            emit line_reported(tr("Flash type: Brindle."));
        if (chip.type == FlashCartType::varnok_v1)
            emit line_reported(tr("Flash type: Varnok V1."));
        emit line_reported(tr("Flash size: 32mbit."));
    }
    emit line_reported(QString());
    // The report's last line, where a flash chip answered.
    SaveBlocks saves;
    auto report_save_blocks = [&] {
        if (!chip.present || stopped())
            return;
        saves = find_save_blocks(link);
        emit line_reported(saves.blocks.empty() ? saves.problem : save_blocks_line(saves.blocks));
    };
    // After the report, for the window's picture: what the chips hold, with the save blocks'
    // contents read (map_read_budget at most). No line; a stop ends the run as a failure.
    auto finish = [&](JobResult result, const CartInfo* game) {
        result.map = lay_out_cartridge(saves, game);
        if (stop_requested()
            || !read_save_contents(link, result.map, [this] { return stop_requested(); }))
            return failed();
        return result;
    };

    read_first_block_in_read_mode(link, id.id, chip.present, buffer);
    CartInfo info;
    if (!identify_cart(buffer.data(), info)) {
        // The line has always been followed by an empty one.
        emit line_reported(QStringLiteral("%1\n").arg(tr("Can not detected cartridge info")));
        report_save_blocks();
        if (is_empty_slot(buffer.data(), buffer.size(), chip.present))
            return stop_requested() ? failed() : JobResult::failure();
        return finish(JobResult::success(), nullptr);
    }
    for (const QString& line : game_section(info))
        emit line_reported(line);
    report_save_blocks();
    JobResult result = JobResult::success();
    result.game = GameFound{game_name(info), is_color(info)};
    return finish(result, &info);
}

}  // namespace harvell
