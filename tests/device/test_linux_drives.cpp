// The Linux drive list against small fixture trees standing in for /proc, /sys and /dev,
// and the parsing of the drive lists that users give (HARVELL_DRIVES).
#include "check.h"
#include "device/platform_linux.h"
#include "temp_dir.h"

#include <cstdlib>
#include <unistd.h>

using namespace harvell;
using harvell::test::make_dirs;
using harvell::test::TempDir;
using harvell::test::write_text;

namespace {

// Builds a fake system tree for one case. The methods only add files and links under the temporary
// directory, so each case lays out its whole tree before it constructs a LinuxPlatform on the
// roots. `dir` has to stay declared before `roots`, whose initialiser uses it.
struct Fixture {
    TempDir dir;
    LinuxSystemRoots roots{dir / "proc", dir / "sys", dir / "dev"};

    void mountinfo(const std::string& text) { write_text(roots.proc + "/self/mountinfo", text); }

    // A disk in sysfs with its partitions, and its /sys/dev/block links.
    void disk(const std::string& bus, const std::string& name, const std::string& number,
              const char* removable, const std::vector<std::pair<std::string, std::string>>& parts)
    {
        // The real directory sits under devices, and /sys/dev/block only links to it by device
        // number.
        const std::string disk_dir = roots.sys + "/devices/" + bus + "/block/" + name;
        make_dirs(disk_dir);
        // A null `removable` leaves the attribute file out altogether, which is different from a
        // disk that says "0".
        if (removable != nullptr)
            write_text(disk_dir + "/removable", std::string(removable) + "\n");
        link_device(number, "../../devices/" + bus + "/block/" + name);
        for (const auto& part : parts) {
            write_text(disk_dir + "/" + part.first + "/partition", "1\n");
            // The link ends inside the disk's own directory, so 8:17 resolves to
            // .../block/sdb/sdb1 and one step up is sdb, where `removable` lies.
            link_device(part.second, "../../devices/" + bus + "/block/" + name + "/" + part.first);
        }
    }

    // The target is relative to /sys/dev/block, so its leading ../../ leads back to the fixture's
    // sys root. Use a number once per fixture, because symlink does not replace an existing name.
    void link_device(const std::string& number, const std::string& target)
    {
        make_dirs(roots.sys + "/dev/block");
        ::symlink(target.c_str(), (roots.sys + "/dev/block/" + number).c_str());
    }

    // Nothing creates the device node that the link points to, so a label can only be matched
    // through the name in the link's target.
    void label(const std::string& link_name, const std::string& kernel_name)
    {
        make_dirs(roots.dev + "/disk/by-label");
        ::symlink(("../../" + kernel_name).c_str(),
                  (roots.dev + "/disk/by-label/" + link_name).c_str());
    }
};

// Gives one line per drive in the order received, so comparing the text checks the order as well.
std::string describe(const std::vector<Drive>& drives)
{
    std::string text;
    for (const Drive& d : drives) {
        // Indexed by the numeric value of the drive's type, so the names must keep the order of
        // its enumerators.
        static const char* const names[] = {"removable", "fixed", "remote", "optical", "unknown"};
        text += d.root + " " + names[static_cast<int>(d.type)] + " [" + d.label + "]\n";
    }
    return text;
}

void mounts_classified_and_labelled()
{
    Fixture f;
    // Some lines lack the optional shared:N field, so the filesystem type has no fixed column and
    // comes after the lone dash. \040 is an octal escape for a space.
    f.mountinfo("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                "45 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
                "60 22 8:17 / /media/user/NGP\\040READER rw,nosuid shared:20 - vfat /dev/sdb1 rw\n"
                "61 22 8:32 / /media/user/WHOLE rw,nosuid - vfat /dev/sdc rw\n"
                "62 22 11:0 / /media/cdrom ro shared:9 - iso9660 /dev/sr0 ro\n"
                "63 22 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
                "64 22 0:22 / /proc rw,nosuid - proc proc rw\n"
                "65 22 8:48 / /srv/data rw - ext4 /dev/sdd1 rw\n"
                "garbage line\n");
    f.disk("pci0/ata1", "sda", "8:0", "0", {{"sda1", "8:1"}, {"sda2", "8:2"}});
    f.disk("pci0/usb1", "sdb", "8:16", "1", {{"sdb1", "8:17"}});
    // The filesystem is on the whole disk, so 8:32 leads straight to the directory that holds
    // `removable`.
    f.disk("pci0/usb2", "sdc", "8:32", "1", {});
    // Marked removable too, yet expected as optical.
    f.disk("pci0/ata2", "sr0", "11:0", "1", {});
    f.label("ROOTFS", "sda1");
    f.label("NGP\\x20READER", "sdb1");
    f.label("WHOLE", "sdc");
    f.label("CD_LABEL", "sr0");
    // No mount uses sde1, so this label must not appear in the result.
    f.label("ELSEWHERE", "sde1");

    LinuxPlatform platform(f.roots);
    // The drives come sorted by root: /media/cdrom precedes the /media/user mounts that were
    // listed before it. /srv/data is unknown because 8:48 has no sysfs entry, and the garbage line
    // yields nothing.
    CHECK_EQ(describe(platform.drives()),
             std::string("/ fixed [ROOTFS]\n"
                         "/home fixed []\n"
                         "/media/cdrom optical [CD_LABEL]\n"
                         "/media/user/NGP READER removable [NGP READER]\n"
                         "/media/user/WHOLE removable [WHOLE]\n"
                         "/mnt/share remote []\n"
                         "/proc unknown []\n"
                         "/srv/data unknown []\n"));
}

void a_partition_takes_removable_from_its_disk()
{
    // The partition of a removable disk is removable; one of a fixed disk is not, even
    // when a stray attribute sits on the partition itself.
    Fixture f;
    f.mountinfo("30 1 8:17 / /media/a rw - vfat /dev/sdb1 rw\n"
                "31 1 8:1 / /media/b rw - vfat /dev/sda1 rw\n");
    f.disk("usb", "sdb", "8:16", "1", {{"sdb1", "8:17"}});
    f.disk("ata", "sda", "8:0", "0", {{"sda1", "8:1"}});
    // 8:1 resolves to this very directory, so a lookup that stopped here would report /media/b as
    // removable.
    write_text(f.roots.sys + "/devices/ata/block/sda/sda1/removable", "1\n");

    LinuxPlatform platform(f.roots);
    CHECK_EQ(describe(platform.drives()),
             std::string("/media/a removable []\n/media/b fixed []\n"));
}

void missing_system_files_give_no_drives()
{
    Fixture f;
    // The roots name directories that were never made, and the result must be an empty list.
    LinuxPlatform platform(f.roots);
    CHECK(platform.drives().empty());
}

// Drives a user lists are the front end's business: the platform reports the OS's own only,
// whatever the environment says.
void the_environment_names_no_drives()
{
    Fixture f;
    f.mountinfo("30 1 8:17 / /media/NGP rw - vfat /dev/sdb1 rw\n");
    f.disk("usb", "sdb", "8:16", "1", {{"sdb1", "8:17"}});
    f.label("NGP", "sdb1");

    ::setenv("HARVELL_DRIVES", "/tmp/emu/NGP-EMU", 1);
    // Constructed and queried while the variable is set, so a read at either point would show up
    // as an extra drive.
    LinuxPlatform platform(f.roots);
    CHECK_EQ(describe(platform.drives()), std::string("/media/NGP removable [NGP]\n"));
    ::unsetenv("HARVELL_DRIVES");
}

void drive_lists_split_by_the_given_separators()
{
    // Empty entries are skipped, the root keeps its trailing slash as typed, and the label is the
    // last path component, which "/" does not have.
    CHECK_EQ(describe(drives_from_list("/tmp/emu/NGP-EMU::relative/GEN2/:/", ':', "/")),
             std::string("/tmp/emu/NGP-EMU removable [NGP-EMU]\n"
                         "relative/GEN2/ removable [GEN2]\n"
                         "/ removable []\n"));
    const auto drives = drives_from_list("E:\\;C:\\readers\\NGP;;D:/x/GEN/", ';', "/\\");
    CHECK_EQ(describe(drives),
             std::string("E:\\ removable [E:]\n"
                         "C:\\readers\\NGP removable [NGP]\n"
                         "D:/x/GEN/ removable [GEN]\n"));
    // Null is what getenv returns for an unset variable.
    CHECK(drives_from_list(nullptr, ':', "/").empty());
    CHECK(drives_from_list("", ':', "/").empty());
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"mounts classified and labelled", mounts_classified_and_labelled},
        {"a partition takes removable from its disk", a_partition_takes_removable_from_its_disk},
        {"missing system files give no drives", missing_system_files_give_no_drives},
        {"the environment names no drives", the_environment_names_no_drives},
        {"drive lists split by the given separators", drive_lists_split_by_the_given_separators},
    });
}
