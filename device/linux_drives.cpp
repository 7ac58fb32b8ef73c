/*
 * Builds the drive list from text the kernel and udev publish, below three root directories the
 * caller supplies. The label links are read once, then each usable mountinfo line becomes a mount,
 * and each mount becomes a drive. The mount's device number leads through sysfs to a kernel name
 * such as sdb1, which in turn is the key into the labels. Nothing is kept between calls, and a
 * source that cannot be read shortens the list or leaves a drive less precisely described instead
 * of raising an error.
 */
#include "device/linux_drives.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace harvell {

namespace {

struct Mount {
    std::string device_number;  // "major:minor"
    std::string mount_point;
    std::string fs_type;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// mountinfo writes space, tab, newline and backslash in paths as \ooo.
std::string unescape_octal(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
            // The first digit stops at 3 so that the value fits a byte: \040 gives 0 * 64 + 4 * 8
            // + 0 = 32, a space. Anything else after a backslash is copied as it stands.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// udev names by-label links with unsafe bytes written as \xHH.
std::string unescape_hex(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            const int high = hex_digit(text[i + 2]);
            const int low = hex_digit(text[i + 3]);
            // hex_digit gives -1 for a character that is no hex digit, and the backslash is then
            // copied literally. \x20 gives 2 * 16 + 0 = 32, a space.
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<Mount> read_mounts(const std::string& proc_root)
{
    std::vector<Mount> mounts;
    std::ifstream in(proc_root + "/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        std::string word;
        while (fields >> word)
            words.push_back(word);
        // id parent major:minor root mount-point options [optional...] - type source super
        const auto dash
            = std::find(words.begin() + std::min<std::size_t>(words.size(), 6), words.end(), "-");
        // The number of optional fields varies, so the type is located from the lone dash. The
        // search starts after the six fixed words, where a field that is itself "-" cannot be
        // mistaken for it; the min keeps the start inside a shorter line.
        if (words.size() < 6 || dash == words.end() || dash + 1 == words.end())
            continue;
        Mount mount;
        mount.device_number = words[2];
        // Unescaped only after the split into words, as a space in the path would otherwise cut it
        // in two.
        mount.mount_point = unescape_octal(words[4]);
        mount.fs_type = *(dash + 1);
        mounts.push_back(mount);
    }
    return mounts;
}

// Empty when the file is missing or unreadable, which find_block_device takes as not removable.
std::string first_line_of(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parent_dir(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_network_fs(const std::string& type)
{
    // Whole type names are compared, so a FUSE type other than fuse.sshfs does not match.
    static const char* const network[] = {"nfs", "nfs4", "cifs", "smb3",      "smbfs",     "ncpfs",
                                          "9p",  "afs",  "ceph", "glusterfs", "fuse.sshfs"};
    return std::any_of(std::begin(network), std::end(network),
                       [&](const char* name) { return type == name; });
}

// Label links by the kernel name of the block device they point at.
std::vector<std::pair<std::string, std::string>> read_labels(const std::string& dev_root)
{
    std::vector<std::pair<std::string, std::string>> labels;
    const std::string dir = dev_root + "/disk/by-label";
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr)
        return labels;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        char target[PATH_MAX];
        const ssize_t length = ::readlink((dir + "/" + name).c_str(), target, sizeof target - 1);
        // Entries that are not symbolic links fail here and are skipped. readlink adds no
        // terminator, so the length bounds the string below.
        if (length <= 0)
            continue;
        labels.emplace_back(base_name(std::string(target, static_cast<std::size_t>(length))),
                            unescape_hex(name));
    }
    ::closedir(listing);
    // readdir promises no order. Sorting makes classify pick the same label each time when several
    // links point at one device.
    std::sort(labels.begin(), labels.end());
    return labels;
}

struct BlockDevice {
    bool present = false;
    std::string kernel_name;  // "sdb1"
    bool removable = false;
};

BlockDevice find_block_device(const std::string& sys_root, const std::string& device_number)
{
    BlockDevice device;
    char resolved[PATH_MAX];
    const std::string link = sys_root + "/dev/block/" + device_number;
    // No sysfs entry for the number, as with network and virtual filesystems: present stays false.
    if (::realpath(link.c_str(), resolved) == nullptr)
        return device;
    const std::string path = resolved;
    device.present = true;
    device.kernel_name = base_name(path);
    // The removable attribute belongs to the whole disk. For 8:17 resolving to .../block/sdb/sdb1,
    // the partition file exists there, so .../block/sdb/removable is read.
    const std::string disk = exists(path + "/partition") ? parent_dir(path) : path;
    device.removable = first_line_of(disk + "/removable") == "1";
    return device;
}

Drive classify(const Mount& mount, const LinuxSystemRoots& roots,
               const std::vector<std::pair<std::string, std::string>>& labels)
{
    Drive drive;
    drive.root = mount.mount_point;
    const BlockDevice device = find_block_device(roots.sys, mount.device_number);
    if (!device.present) {
        drive.type = is_network_fs(mount.fs_type) ? DriveType::Remote : DriveType::Unknown;
        return drive;
    }
    // Tested before the removable flag, which optical drives usually set too. The filesystem types
    // also catch disc images mounted through other devices, such as loop.
    if (device.kernel_name.compare(0, 2, "sr") == 0 || mount.fs_type == "iso9660"
        || mount.fs_type == "udf")
        drive.type = DriveType::Optical;
    else
        drive.type = device.removable ? DriveType::Removable : DriveType::Fixed;
    for (const auto& label : labels) {
        if (label.first == device.kernel_name) {
            drive.label = label.second;
            break;
        }
    }
    return drive;
}

}  // namespace

std::vector<Drive> mounted_drives(const LinuxSystemRoots& roots)
{
    const auto labels = read_labels(roots.dev);
    std::vector<Drive> drives;
    for (const Mount& mount : read_mounts(roots.proc))
        drives.push_back(classify(mount, roots, labels));
    // Stable, so that mounts stacked on one mount point keep their mountinfo order.
    std::stable_sort(drives.begin(), drives.end(),
                     [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives;
}

}  // namespace harvell
