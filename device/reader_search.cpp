// ReaderLink's search for the reader: which drives it examines and what it decides about each.
#include "device/reader_link.h"

#include <cstring>

namespace harvell {

namespace {

constexpr std::size_t prefix_length = 3;
constexpr const char* fixed_prefix = "GEN";

// `text` (of `length` bytes) begins with the first three characters of `prefix`, or with
// "GEN". Byte for byte, case-sensitive.
bool has_reader_prefix(const char* text, std::size_t length, const char* prefix)
{
    if (length < prefix_length)
        return false;
    const bool caller_prefix
        = std::strlen(prefix) >= prefix_length && std::memcmp(text, prefix, prefix_length) == 0;
    return caller_prefix || std::memcmp(text, fixed_prefix, prefix_length) == 0;
}

}  // namespace

void ReaderLink::firmware_test(ExaminedDrive& drive, const char* prefix)
{
    // A fresh record for every drive: a failed read must not leave an earlier reader's
    // string to pass the test.
    std::uint8_t record[firmware_record_size] = {};
    const std::unique_ptr<RawReader> reader
        = platform_.open_unbuffered(platform_.join(drive.root, status_file_name), firmware_offset);
    if (reader)
        drive.firmware_bytes = reader->read_piece(record);
    if (!reader || drive.firmware_bytes < firmware_record_size)
        drive.error = platform_.last_error_text();
    record[firmware_text_size] = 0;
    const char* text = reinterpret_cast<const char*>(record);
    drive.firmware = std::string(text, std::strlen(text));

    if (drive.firmware_bytes < firmware_record_size)
        drive.verdict = DriveVerdict::status_unreadable;
    else if (!has_reader_prefix(text, drive.firmware->size(), prefix))
        drive.verdict = DriveVerdict::firmware_mismatch;
    else
        drive.verdict = DriveVerdict::taken;
}

// Examines `drive` and adds it to `discovery`; true when it is the reader.
bool ReaderLink::examine(const Drive& drive, const char* prefix, Discovery& discovery)
{
    ExaminedDrive examined;
    examined.root = drive.root;
    examined.label = drive.label;
    if (drive.type != DriveType::Removable)
        examined.verdict = DriveVerdict::not_removable;
    else if (!has_reader_prefix(drive.label.c_str(), std::strlen(drive.label.c_str()), prefix))
        examined.verdict = DriveVerdict::label_mismatch;
    else
        firmware_test(examined, prefix);
    discovery.examined.push_back(std::move(examined));
    return discovery.found();
}

void ReaderLink::settle(const Discovery& discovery)
{
    // After a failed search nothing may be sent until a reader is found again; the device
    // name stays as it was.
    root_.clear();
    if (const ExaminedDrive* reader = discovery.reader()) {
        root_ = reader->root;
        name_ = *reader->firmware;
    }
}

Discovery ReaderLink::find_device(const char* prefix, const std::vector<Drive>& listed_drives)
{
    Discovery discovery;
    const auto scan = [&](const std::vector<Drive>& drives) {
        for (const Drive& drive : drives)
            if (examine(drive, prefix, discovery))
                return true;
        return false;
    };
    if (!scan(listed_drives))
        scan(platform_.drives());
    settle(discovery);
    return discovery;
}

Discovery ReaderLink::use_device_at(const std::string& root, const char* prefix)
{
    Discovery discovery;
    if (!root.empty()) {
        ExaminedDrive named;
        named.root = root;
        firmware_test(named, prefix);
        discovery.examined.push_back(std::move(named));
    }
    settle(discovery);
    return discovery;
}

}  // namespace harvell
