// The daemon's command line: --help, and a clear message with exit code 2 for each bad
// input, before anything is mounted (no FUSE needed).
#include "check.h"
#include "emulator/options.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Checks the emulator's command line in two ways: refusals and help through the built program run
// as a child process, accepted options through parse_options called directly. run_emulator starts
// the program, gathers both of its output streams in one temporary file and hands back exit code
// and text as a Run, which the cases search for a message. The parsing cases need no process and
// look at the filled Options instead. main runs the cases one after another and returns what
// finish() gives.
extern char** environ;

using namespace harvell::emulator;
using namespace harvell::test;

namespace {

// The code stays -1 when the temporary file cannot be made, the spawn fails or a signal ends the
// child. An exit status is never negative, so -1 cannot pass for an expected 0 or 2.
struct Run {
    int code = -1;
    std::string out;
};

// A file that cannot be opened gives an empty string, so the failure shows up later as a message
// not found.
std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments leave out the program's own name, which is put in front here. The wait has no time
// limit, so pass only command lines on which the program exits by itself.
Run run_emulator(const std::vector<std::string>& args)
{
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/harvell-options-test-XXXXXX";
    const int fd = mkstemp(name);
    Run result;
    if (fd < 0)
        return result;
    close(fd);
    std::vector<std::string> words = {HARVELL_EMULATOR_PATH};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must be complete before this and
    // stay unchanged until the spawn is done: a reallocation would leave them dangling.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // The spawned program finds the end of its arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The file exists already, so there is no O_CREAT and the mode of 0 is not used.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, name, O_WRONLY | O_TRUNC, 0);
    // The actions run in the order they were added. Standard error must follow the open, to share
    // its file and write position; added first, it would go to the test's own standard output.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&files);
    // Read only after waitpid, when the child has written all it will, and before the file is
    // removed.
    result.out = slurp(name);
    unlink(name);
    return result;
}

void help_exits_zero()
{
    for (const char* flag : {"--help", "-h"}) {
        const Run r = run_emulator({flag});
        CHECK_EQ(r.code, 0);
        CHECK(r.out.find("Usage: ngp-reader-emu MOUNTPOINT [options]") != std::string::npos);
        CHECK(r.out.find("--drop-every N") != std::string::npos);
    }
}

void bad_input_is_refused_with_a_message()
{
    struct Row {
        std::vector<std::string> args;
        const char* message;
    };
    // Some rows sit just past a limit: 1025 characters against 1024, or 185, which as hex is 389
    // and does not fit a byte. Others are well formed but wrong in meaning: 70000-0 runs
    // backwards, and 71000 falls inside a block, between the starts 70000 and 78000.
    const Row rows[] = {
        {{}, "missing MOUNTPOINT"},
        {{"/mnt/a", "/mnt/b"}, "unexpected argument '/mnt/b'"},
        {{"/mnt/a", "--colour"}, "unknown option '--colour'"},
        {{"/mnt/a", "--cart", "eeprom"}, "--cart expects flash, official, rom or none"},
        {{"/mnt/a", "--cart"}, "--cart needs a value"},
        {{"/mnt/a", "--never-ready=1"}, "--never-ready takes no value"},
        {{"/mnt/a", "--cart", "rom"}, "--cart rom needs --rom FILE"},
        {{"/mnt/a", "--cart", "none", "--rom", "x.ngp"}, "--rom does not apply to --cart none"},
        {{"/mnt/a", "--id", "98:2C"}, "--id applies to --cart rom or official only"},
        {{"/mnt/a", "--cart", "official"}, "--cart official needs --id"},
        {{"/mnt/a", "--cart", "rom", "--rom", "x.ngp", "--protect", "0"},
         "--protect applies to --cart flash or official only"},
        {{"/mnt/a", "--protect", "1F0001"}, "--protect: 1F0001 is not a block start of a chip"},
        {{"/mnt/a", "--lose-id-mode", "2"}, "--lose-id-mode expects CHIP or CHIP:COUNT"},
        {{"/mnt/a", "--lose-id-mode", "1:0"}, "--lose-id-mode expects CHIP or CHIP:COUNT"},
        {{"/mnt/a", "--cart", "official", "--id", "98:AB", "--protect", "0-7x"},
         "--protect expects hex block starts"},
        {{"/mnt/a", "--cart", "official", "--id", "98:AB", "--protect", "70000-0"},
         "--protect expects hex block starts"},
        {{"/mnt/a", "--cart", "official", "--id", "98:AB", "--protect", "0-71000"},
         "--protect: 71000 is not a block start of a chip"},
        {{"/mnt/a", "--cart", "official", "--id", "98:AB", "--protect", "200000"},
         "--protect: 200000 is not a block start of a chip"},
        {{"/mnt/a", "--cart", "official", "--id", "98:2C:0:1"}, "--id expects MM:DD"},
        {{"/mnt/a", "--cart", "rom", "--rom", "x", "--type", "85"},
         "--type applies to --cart flash only"},
        {{"/mnt/a", "--type", "185"}, "--type expects a hex byte"},
        {{"/mnt/a", "--cart", "rom", "--rom", "x", "--id", "98-2C"}, "--id expects MM:DD"},
        {{"/mnt/a", "--key", "0011223344"}, "--key expects 16 hex digits"},
        {{"/mnt/a", "--key", "00112233445566zz"}, "--key expects 16 hex digits"},
        {{"/mnt/a", "--drop-every", "0"}, "--drop-every expects a whole number of at least 1"},
        {{"/mnt/a", "--stuck-chip", "2"}, "--stuck-chip expects 0 or 1"},
        {{"/mnt/a", "--cart", "none", "--stuck-chip", "0"},
         "--stuck-chip does not apply to --cart none"},
        {{"/mnt/a", "--busy-reads", "-3"}, "--busy-reads expects a whole number"},
        {{"/mnt/a", "--unplug-after", "2x"}, "--unplug-after expects a whole number"},
        {{"/mnt/a", "--program-us-per-byte", "9us"},
         "--program-us-per-byte expects a whole number"},
        {{"/mnt/a", "--real-chip-timing=1"}, "--real-chip-timing takes no value"},
        {{"/mnt/a", "--firmware", std::string(1025, 'N')}, "--firmware is longer than 1024 bytes"},
        {{"/mnt/a", "--cart", "rom", "--rom", "/nonexistent/game.ngp"},
         "/nonexistent/game.ngp: No such file"},
        {{"/mnt/a", "--log", "/nonexistent/dir/log"}, "/nonexistent/dir/log"},
    };
    for (const Row& row : rows) {
        current_case() = std::string("refused: ") + row.message;
        const Run r = run_emulator(row.args);
        CHECK_EQ(r.code, 2);
        // The right side runs only when the check fails, and then prints what the program really
        // said. The comma's false gives || the bool operand it needs.
        CHECK(r.out.find(row.message) != std::string::npos)
        || (std::cerr << "  output: " << r.out, false);
    }
}

void images_of_the_wrong_size_are_refused()
{
    char name[] = "/tmp/harvell-options-image-XXXXXX";
    const int fd = mkstemp(name);
    CHECK(fd >= 0);
    close(fd);
    // mkstemp has just created the file with no bytes in it, which serves as the empty image.
    const Run empty = run_emulator({"/mnt/a", "--cart", "rom", "--rom", name});
    CHECK_EQ(empty.code, 2);
    CHECK(empty.out.find(std::string(name) + ": empty") != std::string::npos);
    // Grows the file to 4194305 bytes, one more than the largest size accepted. The new part reads
    // as zeros and need not be written.
    CHECK_EQ(truncate(name, 0x400001), 0);
    for (const char* cart : {"rom", "flash"}) {
        const Run big = run_emulator({"/mnt/a", "--cart", cart, "--rom", name});
        CHECK_EQ(big.code, 2);
        CHECK(big.out.find("larger than 4194304 bytes") != std::string::npos);
    }
    unlink(name);
}

void good_options_parse()
{
    Options o;
    std::string error;
    // Mixes the --name=value and --name value forms. The 0 and the empty label are values in their
    // own right and must not be taken for missing ones.
    CHECK(parse_options({"mnt", "--cart=rom", "--rom", "g.ngp", "--id", "98:2c,98:2D",
                         "--key=0011223344556677", "--busy-reads=7", "--unplug-after", "0",
                         "--hang-after=3", "--short-read-after", "4096", "--label", "",
                         "--stuck-chip", "1"},
                        o, error));
    CHECK_EQ(error, std::string());
    CHECK(o.cart == CartModel::Rom);
    CHECK(o.chip0_id && o.chip0_id->maker == 0x98 && o.chip0_id->device == 0x2C);
    CHECK(o.chip1_id && o.chip1_id->device == 0x2D);
    // The 16 digits become eight bytes in the order written, so the last pair, 77, lands at index
    // 7.
    CHECK(o.reader.fixed_key && (*o.reader.fixed_key)[7] == 0x77);
    CHECK_EQ(o.timing.busy_reads, 7u);
    CHECK(o.reader.faults.unplug_after && *o.reader.faults.unplug_after == 0);
    CHECK(o.reader.faults.hang_after && *o.reader.faults.hang_after == 3);
    CHECK(o.reader.faults.short_read_after && *o.reader.faults.short_read_after == 4096);
    CHECK_EQ(o.label, std::string());
    CHECK(o.stuck_chip && *o.stuck_chip == 1);

    // A fresh object, so that nothing set by the long command line above can hide a wrong default.
    Options d;
    CHECK(parse_options({"mnt"}, d, error));
    CHECK(d.cart == CartModel::Flash && d.type == 0x85 && d.label == "NGP");
    CHECK_EQ(d.reader.firmware.compare(0, 3, "NGP"), 0);
    CHECK(!d.reader.fixed_key);
    CHECK_EQ(d.timing.busy_reads, 3u);
    CHECK(!d.stuck_chip);

    // Every block start from A to B, in the sizes of the chips named.
    Options official;
    CHECK(parse_options({"mnt", "--cart", "official", "--id", "98:AB:00,98:2f:07", "--protect",
                         "0x40000-78000,3FC000"},
                        official, error));
    CHECK(official.cart == CartModel::Official);
    CHECK(official.chip1_id && official.chip1_id->device == 0x2F && official.chip1_id->type == 7);
    // Both ends of the range are included. The step is 0x10000 up to 70000, then 0x8000 to 78000,
    // so the list cannot come from one fixed block size.
    const std::vector<std::uint32_t> blocks
        = {0x40000, 0x50000, 0x60000, 0x70000, 0x78000, 0x3FC000};
    CHECK(official.protected_blocks == blocks);

    // A flash cartridge's two chips of 2 MiB; an ID-mode fault on one chip.
    Options flash;
    CHECK(parse_options({"mnt", "--protect", "1FC000,3F8000-3FA000", "--lose-id-mode", "1:2"},
                        flash, error));
    // 1FC000 lies in the first chip, which ends at 200000. 3F8000 and 3FA000 are 1F8000 and 1FA000
    // within the second, 0x2000 apart.
    CHECK(flash.protected_blocks == (std::vector<std::uint32_t>{0x1FC000, 0x3F8000, 0x3FA000}));
    CHECK(flash.reader.faults.lose_id_mode_chip && *flash.reader.faults.lose_id_mode_chip == 1);
    CHECK_EQ(flash.reader.faults.lose_id_mode_count, 2u);
}

// The chip timing: fast unless asked for; --real-chip-timing is 700 ms a sector and 9 us a
// byte; a later option overrides an earlier one.
void chip_timing_options()
{
    struct Row {
        std::vector<std::string> args;
        std::uint64_t erase_ms_per_sector, program_us_per_byte;
    };
    // In the last row --real-chip-timing sets 700 and 9, then the later option replaces only the 9
    // with 0.
    const Row rows[] = {
        {{"mnt"}, 0, 0},
        {{"mnt", "--real-chip-timing"}, 700, 9},
        {{"mnt", "--erase-ms-per-sector=250", "--program-us-per-byte", "4"}, 250, 4},
        {{"mnt", "--real-chip-timing", "--program-us-per-byte", "0"}, 700, 0},
    };
    for (const Row& row : rows) {
        // The last word differs in each row (mnt, --real-chip-timing, 4, 0), so it is enough to
        // tell them apart.
        current_case() = "timing: " + row.args.back();
        Options o;
        std::string error;
        CHECK(parse_options(row.args, o, error));
        CHECK_EQ(o.timing.erase_ms_per_sector, row.erase_ms_per_sector);
        CHECK_EQ(o.timing.program_us_per_byte, row.program_us_per_byte);
        // None of these options may touch busy_ms, so it is 0 in every row.
        CHECK_EQ(o.timing.busy_ms, 0u);
    }
}

}  // namespace

int main()
{
    run_case("--help exits 0", help_exits_zero);
    run_case("bad input is refused with a message", bad_input_is_refused_with_a_message);
    run_case("images of the wrong size are refused", images_of_the_wrong_size_are_refused);
    run_case("good options parse", good_options_parse);
    run_case("chip timing options", chip_timing_options);
    return finish();
}
