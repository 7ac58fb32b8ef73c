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
    qRegisterMetaType<harvell::InfoOutcome>();
}

void InfoJob::run_and_report()
{
    emit finished(run());
}

InfoOutcome InfoJob::run()
{
    if (!take_reader(tr("Can not found device.")))
        return InfoOutcome::no_reader;
    ReaderLink& link = session().link();
    emit show(tr("--Device information--"));
    emit show(tr("Device: ") + QString::fromLocal8Bit(link.device_name().c_str()));
    emit show(QString());

    std::array<std::uint8_t, cart_head_size> buffer{};
    link.cmd_prepare();
    link.read_cartridge(buffer.data(), buffer.size(), 0);
    const FlashIdRead id = read_flash_id(link, 0);  // leaves the chip in read mode
    if (!id.complete()) {
        emit show(tr("Can not Detected Cartridge info."));
        return InfoOutcome::no_cartridge;
    }
    const FlashIdClass chip = classify(id.id);
    if (chip.info_section) {
        emit show(tr("--Flash cart information--"));
        if (chip.type == FlashCartType::brindle)
            emit show(tr("Flash type: Brindle."));
        if (chip.type == FlashCartType::varnok_v1)
            emit show(tr("Flash type: Varnok V1."));
        emit show(tr("Flash size: 32mbit."));
    }
    emit show(QString());
    // The report's last line, where a flash chip answered.
    auto report_save_blocks = [&] {
        if (!chip.present)
            return;
        const SaveBlocks saves = find_save_blocks(link);
        emit show(saves.blocks.empty() ? saves.problem : save_blocks_line(saves.blocks));
    };

    read_header_in_read_mode(link, id.id, chip.present, buffer);
    CartInfo info;
    if (!identify_cart(buffer.data(), info)) {
        emit show(tr("Can not detected cartridge info\n"));
        report_save_blocks();
        return is_empty_slot(buffer.data(), buffer.size(), chip.present) ? InfoOutcome::no_cartridge
                                                                         : InfoOutcome::reported;
    }
    for (const QString& line : game_section(info))
        emit show(line);
    emit system_found(is_color(info));
    emit game_named(game_name(info));
    report_save_blocks();
    return InfoOutcome::reported;
}

}  // namespace harvell
