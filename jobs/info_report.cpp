/*
 * Writes the Info report into a sink in a fixed order: reader, flash chip, game. run_info() finds
 * the reader before it touches the link, classifies the chip from its flash ID, then reads the
 * cartridge head for the game. A missing reader or an incomplete ID read ends the report early,
 * while a head that cannot be identified still ends as `reported`.
 */
#include "jobs/info_report.h"

#include "cart/identify.h"
#include "device/chip_probe.h"
#include "jobs/session.h"

#include <QCoreApplication>

#include <cstdint>

namespace harvell {

namespace {

// The report is the window's text: it is translated in the window's context.
QString tr(const char* text)
{
    return QCoreApplication::translate("Gui", text);
}

QString system_name(int system_code)
{
    return system_code == 0x10 ? tr("Color") : tr("Monochrome");
}

void report_flash_cart(const FlashIdClass& chip, InfoSink& sink)
{
    if (!chip.info_section)
        return;
    sink.line(tr("--Flash cart information--"));
    if (chip.type == FlashCartType::brindle)
        sink.line(tr("Flash type: Brindle."));
    if (chip.type == FlashCartType::varnok_v1)
        sink.line(tr("Flash type: Varnok V1."));
    // Also printed when neither type above matched, so a chip can show a size without a type line.
    sink.line(tr("Flash size: 32mbit."));
}

void report_game_cart(const std::uint8_t* head, InfoSink& sink)
{
    CartInfo info;
    if (!identify_cart(head, info)) {
        // The newline is part of the translation key: removing it here alone would make the lookup
        // miss an existing translation.
        sink.line(tr("Can not detected cartridge info\n"));
        return;
    }
    sink.line(tr("--Game cart information--"));
    if (info.found == 1) {
        sink.line(tr("Description: ") + info.description);
        sink.line(tr("Title: ") + info.title);
        sink.line(tr("SIZE: ") + QString::number(info.size / 1024) + tr("KB"));
    } else {
        sink.line(tr("Title: ") + info.header_title);
    }
    sink.line(tr("System: ") + system_name(info.system_code));
}

}  // namespace

InfoOutcome run_info(Session& session, InfoSink& sink)
{
    if (!session.find_reader().found()) {
        sink.line(tr("Can not found device."));
        return InfoOutcome::no_reader;
    }
    ReaderLink& link = session.link();
    sink.line(tr("--Device information--"));
    sink.line(tr("Device: ") + QString::fromLocal8Bit(link.device_name().c_str()));
    sink.line(QString());

    std::uint8_t buffer[flash_id_read_size] = {};
    link.cmd_prepare();
    link.read_cartridge(buffer, flash_id_read_size, 0);
    const FlashIdRead id = read_flash_id(link, 0);  // leaves the chip in read mode
    if (!id.complete()) {
        sink.line(tr("Can not Detected Cartridge info."));
        return InfoOutcome::no_cartridge;
    }
    report_flash_cart(classify(id.id), sink);
    sink.line(QString());

    // The game is identified from this second read, not the first: read_flash_id() has left the
    // chip in read mode by now, so the buffer receives cartridge contents.
    link.read_cartridge(buffer, flash_id_read_size, 0);
    report_game_cart(buffer, sink);
    sink.separator();
    return InfoOutcome::reported;
}

}  // namespace harvell
