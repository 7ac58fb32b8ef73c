#include "jobs/info_job.h"

#include "cart/identify.h"
#include "device/chip_probe.h"
#include "jobs/game_report.h"
#include "jobs/save_blocks.h"
#include "jobs/session.h"

#include <array>
#include <cstdint>

namespace harvell {

namespace {

// A reset the reader lost leaves chip 0 in ID mode, where the header shows its ID bytes instead
// of the game: the reset is sent again, a bounded number of times, before the header is read.
void read_header_in_read_mode(ReaderLink& link, const FlashId& id, bool answered,
                              std::array<std::uint8_t, cart_head_size>& header)
{
    auto shows_id = [&] {
        return answered && header[0] == id.maker && header[1] == id.device && header[3] == id.type;
    };
    link.read_cartridge(header.data(), header.size(), 0);
    for (int attempt = 0; attempt < reset_attempts && shows_id(); ++attempt) {
        send_reset_by_single_writes(link, 0);
        link.read_cartridge(header.data(), header.size(), 0);
    }
}

}  // namespace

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
    emit line_reported(tr("Device: ") + QString::fromLocal8Bit(link.device_name().c_str()));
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

    std::array<std::uint8_t, cart_head_size> buffer{};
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
    auto report_save_blocks = [&] {
        if (!chip.present || stopped())
            return;
        const SaveBlocks saves = find_save_blocks(link);
        emit line_reported(saves.blocks.empty() ? saves.problem : save_blocks_line(saves.blocks));
    };

    read_header_in_read_mode(link, id.id, chip.present, buffer);
    CartInfo info;
    if (!identify_cart(buffer.data(), info)) {
        emit line_reported(tr("Can not detected cartridge info\n"));
        report_save_blocks();
        if (stop_requested())
            return failed();
        return is_empty_slot(buffer.data(), buffer.size(), chip.present) ? JobResult::failure()
                                                                         : JobResult::success();
    }
    for (const QString& line : game_section(info))
        emit line_reported(line);
    report_save_blocks();
    if (stop_requested())
        return failed();
    JobResult result = JobResult::success();
    result.game = GameFound{game_name(info), is_color(info)};
    return result;
}

}  // namespace harvell
