/*
 * Turns a delimited list of paths into drive records, each marked removable and labelled with its
 * path's last component.
 */
#include "device/platform.h"

#include <cstring>

namespace harvell {

namespace {

// The last path component of `path`, ignoring trailing separators.
std::string last_component(const std::string& path, const char* path_separators)
{
    const std::size_t end = path.find_last_not_of(path_separators);
    // Empty, or separators only: there is no component to name.
    if (end == std::string::npos)
        return std::string();
    const std::size_t slash = path.find_last_of(path_separators, end);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    // With "/" as separator, "/media/READER/" has end 12 and slash 6, giving the six characters
    // "READER".
    return path.substr(begin, end + 1 - begin);
}

}  // namespace

std::vector<Drive> drives_from_list(const char* value, char list_separator,
                                    const char* path_separators)
{
    std::vector<Drive> drives;
    if (value == nullptr)
        return drives;
    const std::string list(value);
    std::size_t begin = 0;
    // `<=` allows one pass at the very end, where an empty list or a trailing separator yields an
    // empty entry that is skipped.
    while (begin <= list.size()) {
        std::size_t end = list.find(list_separator, begin);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(begin, end - begin);
        if (!entry.empty()) {
            Drive drive;
            drive.root = entry;
            drive.type = DriveType::Removable;
            drive.label = last_component(entry, path_separators);
            drives.push_back(drive);
        }
        begin = end + 1;
    }
    return drives;
}

}  // namespace harvell
