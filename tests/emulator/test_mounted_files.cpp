// The reader's drive as the host sees it through the kernel: files, sizes, unbuffered
// reads, the ways a command file arrives, and the daemon's life cycle.
#include "check.h"
#include "emulator_mount.h"
#include "host.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

using namespace harvell::test;

namespace {

// Mounts the emulator and checks with ordinary system calls what a host program meets: names,
// sizes, refused opens, direct reads and the ways of writing a command file. The helpers turn
// those calls into plain values that can be compared. A typical case starts its own mount, gives
// up if mounted() is false, works on the files and expects stop() to return 0. The log then
// confirms what the emulator received, which the files alone cannot show.
std::set<std::string> directory(const std::string& path)
{
    std::set<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// A failed stat gives -1, so a missing file cannot pass for an empty one, whose size is 0.
long long size_of(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Takes the text up to the first zero byte, or the whole buffer if there is none, so padding after
// a string does not spoil the comparison.
std::string text_of(const Bytes& b)
{
    return std::string(b.begin(), std::find(b.begin(), b.end(), 0));
}

// Returns 0 if the open succeeds, otherwise its errno. The mode 0644 only counts when the flags
// include O_CREAT.
int open_errno(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags, 0644);
    if (fd >= 0) {
        close(fd);
        return 0;
    }
    return errno;
}

void root_lists_reader_files()
{
    EmulatorMount emu({});
    if (!CHECK(emu.mounted()))
        return void(std::cerr << emu.error() << "\n");
    // The sets must match exactly, so an extra file fails the case just as a missing one does,
    // while listing order plays no part.
    const std::set<std::string> expected
        = {"CMD.CMD", "V-DRIVER.DMP", "DUMP.ROM", ".windows-label"};
    CHECK(directory(emu.root()) == expected);
    CHECK_EQ(size_of(emu.path("DUMP.ROM")), 0x400000LL);
    // 0x8400 is 0x8000 + 1024, the least size at which the firmware text's full 1024-byte read
    // lies within the file.
    CHECK(size_of(emu.path("V-DRIVER.DMP")) >= 0x8400LL);
    CHECK_EQ(size_of(emu.path("CMD.CMD")), 0LL);
    CHECK_EQ(emu.stop(), 0);
}

void label_file_follows_option()
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        bool present;
        std::string text;
    };
    // An empty label means no file at all, not a file with no text.
    const Row rows[] = {
        {"default", {}, true, "NGP"},
        {"given", {"--label", "GEN DRIVE"}, true, "GEN DRIVE"},
        {"empty", {"--label", ""}, false, ""},
    };
    for (const Row& row : rows) {
        current_case() = std::string("label file: ") + row.name;
        EmulatorMount emu(row.options);
        if (!CHECK(emu.mounted()))
            continue;
        const std::string label = emu.path(".windows-label");
        CHECK_EQ(access(label.c_str(), F_OK) == 0, row.present);
        if (row.present)
            CHECK_EQ(text_of(read_direct(label, 0, 100)), row.text);
        CHECK_EQ(emu.stop(), 0);
    }
}

void unbuffered_reads_are_complete()
{
    // Firmware text and key are given here, so the bytes read back can be compared with values
    // this case chose itself.
    EmulatorMount emu({"--firmware", "GEN FIRMWARE STRING 2.1", "--key", "0011223344556677"});
    if (!CHECK(emu.mounted()))
        return;
    bool ok = false;
    const Bytes firmware = read_direct(emu.path("V-DRIVER.DMP"), 0x8000, 1024, &ok);
    CHECK(ok);
    CHECK_EQ(firmware.size(), 1024u);
    CHECK_EQ(text_of(firmware), std::string("GEN FIRMWARE STRING 2.1"));

    CHECK(write_command_file(emu.path("CMD.CMD"), command_block(code_key_request)));
    const Bytes reply = read_direct(emu.path("V-DRIVER.DMP"), 0, 2048, &ok);
    CHECK(ok);
    CHECK_EQ(reply.size(), 2048u);
    CHECK(Bytes(reply.begin(), reply.begin() + 8)
          == Bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));

    CHECK_EQ(read_direct(emu.path("DUMP.ROM"), 0, 4096, &ok).size(), 4096u);
    CHECK(ok);
    // Starts 512 bytes before the end and asks for 1024, so only the remaining 512 may come back.
    CHECK_EQ(read_direct(emu.path("DUMP.ROM"), 0x400000 - 512, 1024).size(), 512u);

    const std::vector<LogLine> reads = emu.log("read");
    CHECK(!reads.empty());
    if (!reads.empty()) {
        // The first log entry belongs to the firmware read at the top. Its offset and length must
        // match the request as made, showing that the kernel passed it on unchanged.
        CHECK_EQ(reads[0].get("file"), std::string("V-DRIVER.DMP"));
        CHECK_EQ(reads[0].number("offset"), 0x8000u);
        CHECK_EQ(reads[0].number("length"), 1024u);
        CHECK_EQ(reads[0].number("got"), 1024u);
    }
    CHECK_EQ(emu.stop(), 0);
}

void files_refuse_what_the_reader_does_not_do()
{
    EmulatorMount emu({});
    if (!CHECK(emu.mounted()))
        return;
    CHECK_EQ(open_errno(emu.path("V-DRIVER.DMP"), O_WRONLY), EACCES);
    CHECK_EQ(open_errno(emu.path("DUMP.ROM"), O_RDWR), EACCES);
    // Creating a new file is refused with the same error as opening an existing read-only one for
    // writing.
    CHECK_EQ(open_errno(emu.path("NEW.TXT"), O_WRONLY | O_CREAT), EACCES);
    // These two opens must succeed, because the host's direct reads and writes depend on O_DIRECT
    // being accepted.
    CHECK_EQ(open_errno(emu.path("DUMP.ROM"), O_RDONLY | O_DIRECT), 0);
    CHECK_EQ(open_errno(emu.path("CMD.CMD"), O_WRONLY | O_DIRECT), 0);
    CHECK_EQ(emu.stop(), 0);
}

// Whichever way the host writes it, a command file has taken effect by the next open.
void command_file_takes_effect_before_next_open()
{
    struct Row {
        const char* name;
        bool (*write)(const std::string&, const Bytes&);
    };
    // The three writers differ in when descriptors are synced, duplicated and closed, so the
    // emulator cannot rely on one fixed sequence of calls to know that a file is complete.
    const Row rows[] = {{"create, write, fsync, close", write_command_file},
                        {"open read-write, truncate, write, close", write_command_file_wine_style},
                        {"open, dup, close, write, close", write_command_file_shell_style}};
    for (const Row& row : rows) {
        current_case() = std::string("command file: ") + row.name;
        EmulatorMount emu({"--type", "83"});
        if (!CHECK(emu.mounted()))
            continue;
        const std::string cmd = emu.path("CMD.CMD");
        CHECK(row.write(cmd, write_byte_blocks(id_mode_steps(0))));
        // Read straight after the write, with no wait or retry: the ids show only if the command
        // file has already been carried out.
        const Bytes id = read_direct(emu.path("DUMP.ROM"), 0, 1024);
        CHECK(id.size() == 1024 && id[0] == 0x98 && id[1] == 0x2F && id[3] == 0x83);
        CHECK(row.write(cmd, write_byte_blocks(reset_steps(0))));
        // Back in read mode the blank chip gives 0xFF throughout, so leftover ids from the
        // previous read would fail here.
        CHECK_EQ(read_direct(emu.path("DUMP.ROM"), 0, 1024), Bytes(1024, 0xFF));
        const std::vector<LogLine> files = emu.log("cmd");
        // One entry for each file written. A descriptor that was duplicated or synced must not
        // make the same file count twice.
        CHECK_EQ(files.size(), 2u);
        // Entering ID mode and resetting each take three bus writes, sent as one block apiece.
        for (const LogLine& f : files)
            CHECK_EQ(f.number("blocks"), 3u);
        CHECK_EQ(emu.stop(), 0);
    }
}

void empty_command_file_counts_once()
{
    EmulatorMount emu({});
    if (!CHECK(emu.mounted()))
        return;
    CHECK(write_command_file(emu.path("CMD.CMD"), {}));
    CHECK(write_command_file(emu.path("CMD.CMD"), command_block(code_prepare)));
    // Stopped before the log is read, so both entries are compared after the daemon has finished.
    CHECK_EQ(emu.stop(), 0);
    const std::vector<LogLine> files = emu.log("cmd");
    CHECK_EQ(files.size(), 2u);
    if (files.size() == 2) {
        // Opening and closing without data still uses up sequence number 1, so the next file is
        // number 2.
        CHECK_EQ(files[0].text, std::string("cmd seq=1 blocks=0 bytes=0"));
        CHECK_EQ(files[1].text, std::string("cmd seq=2 blocks=1 bytes=512"));
    }
}

void daemon_exits_cleanly()
{
    struct Row {
        const char* name;
        int sig;  // 0: unmount with fusermount3
    };
    const Row rows[] = {{"fusermount3 -u", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Row& row : rows) {
        current_case() = std::string("exit after ") + row.name;
        EmulatorMount emu({});
        if (!CHECK(emu.mounted()))
            continue;
        // With a signal the daemon is told to end first, and stop() then gives its exit status;
        // with 0, stop() does the unmounting by itself.
        if (row.sig)
            CHECK(emu.signal(row.sig));
        CHECK_EQ(emu.stop(), 0);
        CHECK(!emu.log("stats").empty());
        // Once the mount is gone the path shows the bare directory beneath it, which holds
        // nothing; reader files here would mean it is still mounted.
        CHECK(directory(emu.root()).empty());
    }
}

void missing_mountpoint_fails()
{
    EmulatorMount emu;
    // The mount is built without starting, so its directory can be removed first and start() meets
    // a path that does not exist.
    CHECK_EQ(rmdir(emu.root().c_str()), 0);
    CHECK(!emu.start({}));
    // CHECK yields its result, so the right side runs only on failure and prints the actual error
    // text; the comma then gives the expression its bool value.
    CHECK(emu.error().find("exited with status 1") != std::string::npos)
    || (std::cerr << "  " << emu.error() << "\n", false);
}

}  // namespace

int main()
{
    if (!EmulatorMount::available())
        skip_program("FUSE is not usable here");
    run_case("root lists the reader's files", root_lists_reader_files);
    run_case("label file", label_file_follows_option);
    run_case("unbuffered reads are complete", unbuffered_reads_are_complete);
    run_case("files refuse what the reader does not do", files_refuse_what_the_reader_does_not_do);
    run_case("command file takes effect before the next open",
             command_file_takes_effect_before_next_open);
    run_case("an empty command file counts once", empty_command_file_counts_once);
    run_case("daemon exits cleanly", daemon_exits_cleanly);
    run_case("a missing mount point fails", missing_mountpoint_fails);
    return finish();
}
