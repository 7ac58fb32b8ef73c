// What a search for the reader examined, drive by drive, and what it decided about each:
// a plain value that the front ends print or explain as they see fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace harvell {

enum class DriveVerdict {
    not_removable,      // fixed, optical, network or of unknown type: not looked at further
    label_mismatch,     // the volume label does not begin with an accepted prefix
    status_unreadable,  // the status file could not be opened, or its firmware record came short
    firmware_mismatch,  // the firmware string does not begin with an accepted prefix
    taken,              // the reader: the search ended here
};

struct ExaminedDrive {
    std::string root;
    std::string label;  // empty for a drive the caller named by its root
    DriveVerdict verdict = DriveVerdict::not_removable;
    // Set once the status file was read: the firmware record's text, at most 16 characters.
    // After a failed or short read, what that read left in the record (cleared before it).
    std::optional<std::string> firmware;
    std::size_t firmware_bytes = 0;  // bytes of the 1024-byte firmware record that came back
    // The OS's reason the status file would not open or its firmware record not be read, if
    // known.
    std::string error;
};

struct Discovery {
    std::vector<ExaminedDrive> examined;  // in the order examined; the reader, when found, last

    bool found() const { return reader() != nullptr; }
    // The drive taken as the reader; null when none qualified.
    const ExaminedDrive* reader() const;
};

// "FW:<firmware>\n" for each examined drive whose status file was read, in order.
std::string firmware_lines(const Discovery& discovery);

}  // namespace harvell
