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

bool ReaderLink::firmware_test(const std::string& root, const char* prefix)
{
    // A fresh record for every drive: a failed read must not leave an earlier reader's
    // string to pass the test.
    firmware_record_.fill(0);
    const std::size_t got
        = read_device_file(platform_.join(root, "V-DRIVER.DMP"), firmware_record_.data(),
                           firmware_record_size, firmware_offset);
    firmware_record_[firmware_text_size] = 0;
    const char* text = reinterpret_cast<const char*>(firmware_record_.data());
    const std::size_t length = std::strlen(text);
    std::fprintf(discovery_output_, "FW:%s\n", text);
    std::fflush(discovery_output_);

    if (got < firmware_record_size || !has_reader_prefix(text, length, prefix))
        return false;
    root_ = root;
    name_.assign(text, length);
    return true;
}

bool ReaderLink::find_device(const char* prefix)
{
    for (const Drive& drive : platform_.drives()) {
        if (drive.type != DriveType::Removable)
            continue;
        if (!has_reader_prefix(drive.label.c_str(), std::strlen(drive.label.c_str()), prefix))
            continue;
        if (firmware_test(drive.root, prefix))
            return true;
    }
    root_.clear();
    return false;
}

bool ReaderLink::use_device_at(const std::string& root, const char* prefix)
{
    if (!root.empty() && firmware_test(root, prefix))
        return true;
    root_.clear();
    return false;
}

}  // namespace harvell
