// The drive list on Linux: mounted filesystems, classified through sysfs, labelled through
// udev's /dev/disk/by-label links. The three roots can point at fixture trees.
#pragma once

#include "device/platform.h"

#include <string>
#include <vector>

namespace harvell {

struct LinuxSystemRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string dev = "/dev";
};

// Every mount in proc/self/mountinfo, ordered by mount point. A mount is removable when its
// block device, or for a partition the disk holding it, has sys attribute `removable` = 1.
std::vector<Drive> mounted_drives(const LinuxSystemRoots& roots);

}  // namespace harvell
