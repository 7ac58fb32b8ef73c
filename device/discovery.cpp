/*
 * Reads out a search's results: the drive taken as the reader, and the firmware texts.
 */
#include "device/discovery.h"

namespace harvell {

const ExaminedDrive* Discovery::reader() const
{
    if (examined.empty() || examined.back().verdict != DriveVerdict::taken)
        return nullptr;
    // Points into `examined`, so it dangles once that vector grows or is cleared.
    return &examined.back();
}

std::string firmware_lines(const Discovery& discovery)
{
    std::string lines;
    for (const ExaminedDrive& drive : discovery.examined)
        if (drive.firmware)
            lines += "FW:" + *drive.firmware + "\n";
    return lines;
}

}  // namespace harvell
