// Each fault switch as the host meets it through the mounted files.
#include "mounted.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

using namespace harvell::test;

namespace {

// Mounts a fresh emulator for each fault switch and lets one check function observe the effect
// through the host's files and, where needed, the emulator's log. The table in main pairs each
// option list with its check, so the sizes and counts inside a check hold only for the options
// beside it. main owns the mount, lends it to the check together with a Host over it, and then
// stops it, expecting exit status 0 even after a fault.
struct Fault {
    const char* name;
    std::vector<std::string> options;
    void (*check)(EmulatorMount&, Host&);
};

void dropped_files(EmulatorMount& emu, Host& host)
{
    // Each byte travels in its own file because whole files are dropped. The second and fourth are
    // lost, so 0x1001 and 0x1003 keep their erased 0xFF.
    for (std::uint32_t i = 0; i < 4; ++i)
        host.send(write_data_blocks(0x1000 + i, {0x00}));
    CHECK_EQ(host.cartridge(0x1000, 4), Bytes({0x00, 0xFF, 0x00, 0xFF}));
    const std::vector<LogLine> files = emu.log("cmd");
    CHECK_EQ(files.size(), 4u);
    for (std::size_t i = 0; i < files.size(); ++i)
        CHECK_EQ(files[i].has("dropped"), i % 2 == 1);
}

void short_reads(EmulatorMount&, Host& host)
{
    CHECK_EQ(host.cartridge(0, 1024).size(), 1024u);
    CHECK_EQ(host.cartridge(1024, 1024).size(), 1024u);
    // The read starts at 2048 and the limit is 3000, so 3000 - 2048 = 952 bytes come back. A read
    // starting past the limit, at 3072, gets 512.
    CHECK_EQ(host.cartridge(2048, 1024).size(), 952u);
    CHECK_EQ(host.cartridge(3072, 1024).size(), 512u);
    bool ok = false;
    CHECK_EQ(read_direct(host.emu.path("V-DRIVER.DMP"), 0x8000, 1024, &ok).size(), 1024u);
}

void status_unreadable(EmulatorMount& emu, Host& host)
{
    // Starts true, so the check below passes only if the failed read really cleared it.
    bool ok = true;
    read_direct(emu.path("V-DRIVER.DMP"), 0x8000, 1024, &ok);
    CHECK(!ok);
    CHECK_EQ(host.read_byte(0), -1);
    CHECK_EQ(host.cartridge(0, 1024).size(), 1024u);
}

void reply_unreadable(EmulatorMount& emu, Host& host)
{
    bool ok = false;
    const Bytes fw = read_direct(emu.path("V-DRIVER.DMP"), 0x8000, 1024, &ok);
    CHECK(ok && fw.size() == 1024 && fw[0] == 'N');
    // The command files still go out; the reply at offset 0 cannot be read, and key() returns an
    // empty buffer for anything under eight bytes.
    CHECK(host.key().empty());
}

void key_unreadable(EmulatorMount& emu, Host& host)
{
    CHECK_EQ(host.read_byte(0), 0xFF);
    CHECK(host.key().empty());
    const std::vector<LogLine> reads = emu.log("read");
    CHECK(!reads.empty() && reads.back().get("error") == "EIO");
    // A byte read works again after the failed key read, so the fault belongs to the key reply and
    // does not stick to the file.
    CHECK_EQ(host.read_byte(0), 0xFF);
    CHECK(host.key().empty());
}

void unplugged(EmulatorMount& emu, Host& host)
{
    // Opened before the unplug, to show later what happens to a descriptor that the host still
    // holds.
    const int held = open(emu.path("DUMP.ROM").c_str(), O_RDONLY | O_DIRECT);
    CHECK(held >= 0);
    CHECK(host.send(command_block(code_prepare)));
    CHECK(host.send(command_block(code_prepare)));
    CHECK(!host.send(command_block(code_prepare)));  // gone
    CHECK_EQ(access(emu.path("DUMP.ROM").c_str(), F_OK), -1);
    int entries = 0;
    if (DIR* d = opendir(emu.root().c_str())) {
        while (const dirent* e = readdir(d))
            entries += e->d_name[0] != '.';
        closedir(d);
    }
    CHECK_EQ(entries, 0);
    if (held >= 0) {
        // O_DIRECT can demand an aligned buffer, and a misaligned one could fail with a different
        // error from the EIO expected here.
        alignas(4096) static std::uint8_t buffer[4096];
        errno = 0;
        CHECK_EQ(pread(held, buffer, sizeof buffer, 0), -1);
        CHECK_EQ(errno, EIO);
        close(held);
    }
    // The third file was refused, so it must not appear in the log.
    CHECK_EQ(emu.log("cmd").size(), 2u);
}

void corrupt_writes(EmulatorMount&, Host& host)
{
    const Bytes data = pattern(1004, 8);
    host.send(write_data_blocks(0x2000, data));
    Bytes expected = data;
    // One bit flips in the first data byte of each block: 1004 bytes fill two blocks of 502, so
    // the changes fall at 0 and 502. At offset 0 the pattern's 0x08 becomes 0x09.
    expected[0] ^= 0x01;
    expected[502] ^= 0x01;
    CHECK_EQ(host.cartridge(0x2000, data.size()), expected);
}

void never_ready(EmulatorMount&, Host& host)
{
    host.send(sector_erase_steps(0x200000, 0x200000));
    CHECK_EQ(host.wait_ready(0x200000, 200), -1);
    CHECK_EQ(host.wait_ready(0, 5), 1);  // the other chip is unaffected
}

void busy_for_a_time(EmulatorMount&, Host& host)
{
    host.send(sector_erase_steps(0, 0));
    // Busy reads are set to 0, so only the 30 ms count; the large pair limit just keeps a stuck
    // chip from hanging the test.
    CHECK(host.wait_ready(0, 100000) > 0);  // done once the time has passed
}

// Chip 0 programs while chip 1 erases; each does its work whole.
void chip_timing(EmulatorMount&, Host& host)
{
    // 0x2000 bytes at 5 us each take about 41 ms, against 20 ms for the one sector erased on the
    // other chip.
    const Bytes data = pattern(0x2000, 5);
    host.send(sector_erase_steps(0x200000, 0x200000));
    host.send(write_data_blocks(0x4000, data));
    CHECK_EQ(host.cartridge(0x4000, data.size()), data);
    CHECK(host.wait_ready(0x200000, 100000) > 0);
    CHECK_EQ(host.cartridge(0x200000, 16), Bytes(16, 0xFF));
}

void throttled(EmulatorMount&, Host& host)
{
    const Bytes data = pattern(0x4000, 2);
    host.send(write_data_blocks(0x4000, data));
    CHECK_EQ(host.cartridge(0x4000, data.size()), data);
    CHECK_EQ(host.read_byte(0x4001), data[1]);
}

}  // namespace

int main()
{
    MOUNTED_TEST_SKIP_WITHOUT_FUSE();
    const Fault faults[] = {
        {"--drop-every 2", {"--drop-every", "2"}, dropped_files},
        {"--short-read-after 3000", {"--short-read-after", "3000"}, short_reads},
        {"--status-unreadable", {"--status-unreadable"}, status_unreadable},
        {"--reply-unreadable", {"--reply-unreadable"}, reply_unreadable},
        {"--key-unreadable", {"--key-unreadable"}, key_unreadable},
        {"--unplug-after 2", {"--unplug-after", "2"}, unplugged},
        {"--corrupt-writes", {"--corrupt-writes"}, corrupt_writes},
        {"--never-ready", {"--never-ready"}, never_ready},
        {"--busy-ms 30", {"--busy-ms", "30", "--busy-reads", "0"}, busy_for_a_time},
        {"--erase-ms-per-sector 20 --program-us-per-byte 5",
         {"--erase-ms-per-sector", "20", "--program-us-per-byte", "5"},
         chip_timing},
        {"--throttle", {"--throttle"}, throttled},
    };
    for (const Fault& fault : faults) {
        // The lambda borrows `fault` from the loop, and the mount lives inside it, so one switch's
        // emulator is gone before the next starts.
        run_case(fault.name, [&] {
            EmulatorMount emu(fault.options);
            if (!CHECK(emu.mounted()))
                return void(std::cerr << emu.error() << "\n");
            Host host{emu};
            fault.check(emu, host);
            CHECK_EQ(emu.stop(), 0);
        });
    }
    return finish();
}
