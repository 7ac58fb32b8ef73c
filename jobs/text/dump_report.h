// The dump report: what a collector archives beside a dump to say what it is and how it was
// made. Plain UTF-8 text, one fact a line; every text a cartridge or the reader chose is shown
// as data.
#pragma once

#include "jobs/cartridge_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace harvell {

struct CartInfo;
struct CartridgeProbe;
struct ImageHashes;

struct DumpReport {
    QString file;  // the dump, absolute
    std::uint32_t size = 0;
    const ImageHashes* hashes = nullptr;
    QDateTime started;
    qint64 elapsed_ms = 0;
    QString firmware;  // the reader's firmware string, shown as data
    const CartridgeProbe* probe = nullptr;
    const CartInfo* game = nullptr;     // null without a game header
    std::vector<MapBlock> save_blocks;  // each with what it holds (SaveContent)
    QStringList notes;                  // how the size and the file came to be
    QStringList verdict_lines;          // one per database, then any hint
    QStringList reread_lines;           // blocks read again, and why
};

// The report's text, lines ending in '\n'.
QString dump_report_text(const DumpReport& report);

}  // namespace harvell
