// The lines that tell the user which reader a job used, or why no drive was taken as one.
#pragma once

#include "device/discovery.h"

#include <QString>

namespace harvell {

// The reader's firmware string: bytes, not text in the system's encoding, shown as data.
QString firmware_text(const std::string& firmware);

// "Reader: FIRMWARE at PATH", the path in the system's own separators.
QString reader_line(const ExaminedDrive& reader);
// The two parts of that line: the reader's folder and its firmware, as the line shows them.
QString reader_folder_text(const ExaminedDrive& reader);
QString reader_firmware_text(const ExaminedDrive& reader);

// One line after a failed search: each removable drive that was examined and why it was not
// taken, or that there was none.
QString discovery_failure_detail(const Discovery& discovery);

}  // namespace harvell
