// find_device and use_device_at over tables of drives: which drive wins, which are examined
// and with what verdict, the "FW:" lines a front end would print, and that discovery itself
// prints nothing.
#include "check.h"
#include "device/reader_link.h"
#include "fake_platform.h"

#include <cstdio>
#include <functional>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace harvell;
using harvell::test::Bytes;
using harvell::test::FakePlatform;
using harvell::test::status_file_with_firmware;

namespace {

struct FakeDrive {
    const char* root;
    DriveType type;
    const char* label;
    const char* firmware;  // null: no status file at all
    // The firmware piece starts at 0x8000 and is 1024 bytes long, so the default is just enough
    // for a full read. A length of 0x8000 + 100 gives a short read of 100 bytes.
    std::size_t status_length = 0x8000 + 1024;
};

// A drive as discovery should report it.
struct Candidate {
    std::string root;
    DriveVerdict verdict;
};

// Keeps only root and verdict, in the order of examination, so a whole search can be compared with
// a short literal list.
std::vector<Candidate> candidates(const Discovery& discovery)
{
    std::vector<Candidate> out;
    for (const ExaminedDrive& drive : discovery.examined)
        out.push_back({drive.root, drive.verdict});
    return out;
}

// Has to stay in the namespace of Candidate: comparing two vectors looks this operator up through
// the element type.
bool operator==(const Candidate& a, const Candidate& b)
{
    return a.root == b.root && a.verdict == b.verdict;
}

std::string captured(std::FILE* file)
{
    std::string text;
    // Writing left the position at the end of the file; without going back, the first fread would
    // return nothing.
    std::rewind(file);
    char chunk[256];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return text;
}

// What reaches standard output and standard error while `run` runs.
std::string printed_during(const std::function<void()>& run)
{
    std::FILE* capture = std::tmpfile();
    std::FILE* streams[] = {stdout, stderr};
    int saved[2];
    for (int i = 0; i < 2; ++i) {
        // Text still buffered from before must go to its real destination now, or it would land in
        // the capture and look like output of `run`.
        std::fflush(streams[i]);
        saved[i] = dup(fileno(streams[i]));
        dup2(fileno(capture), fileno(streams[i]));
    }
    run();
    for (int i = 0; i < 2; ++i) {
        // The flush must come before the descriptor is put back; otherwise what `run` left in the
        // buffer would go to the terminal and be missing from the capture.
        std::fflush(streams[i]);
        dup2(saved[i], fileno(streams[i]));
        close(saved[i]);
    }
    std::string text = captured(capture);
    std::fclose(capture);
    return text;
}

void add_drive(FakePlatform& platform, const FakeDrive& drive)
{
    platform.drive_list.push_back(Drive{drive.root, drive.type, drive.label});
    // A null firmware adds the drive but no file, which is how a row asks for a status file that
    // cannot be opened. An empty string would still create one.
    if (drive.firmware != nullptr)
        platform.files[std::string(drive.root) + "/V-DRIVER.DMP"]
            = status_file_with_firmware(drive.firmware, drive.status_length);
}

struct Outcome {
    Discovery discovery;
    std::string root;
    std::string name;
    std::string printed;                    // by discovery itself: nothing, ever
    std::vector<std::string> status_reads;  // status files opened, in order
};

// Takes the platform and link from outside so that a case can search twice with the same link and
// see what the first search left behind. `platform` must be the one `link` was built on, or the
// recorded reads belong to something else.
Outcome discover(FakePlatform& platform, ReaderLink& link, const char* prefix = "NGP",
                 const std::vector<Drive>& listed = {})
{
    // Drops the reads of earlier searches, so that status_reads lists this search alone.
    platform.read_files.clear();
    Outcome outcome;
    outcome.printed = printed_during([&] { outcome.discovery = link.find_device(prefix, listed); });
    outcome.root = link.device_root();
    outcome.name = link.device_name();
    outcome.status_reads = platform.read_files;
    return outcome;
}

// For cases that need a single search: a fresh platform and link each time, so no root, name or
// record carries over from one row to the next. The drives are offered in the order given.
Outcome discover_once(const std::vector<FakeDrive>& drives, const char* prefix = "NGP")
{
    FakePlatform platform;
    for (const FakeDrive& drive : drives)
        add_drive(platform, drive);
    ReaderLink link(platform);
    return discover(platform, link, prefix);
}

constexpr DriveType removable = DriveType::Removable;
constexpr DriveVerdict taken = DriveVerdict::taken;
constexpr DriveVerdict not_removable = DriveVerdict::not_removable;
constexpr DriveVerdict label_mismatch = DriveVerdict::label_mismatch;
constexpr DriveVerdict firmware_mismatch = DriveVerdict::firmware_mismatch;
constexpr DriveVerdict status_unreadable = DriveVerdict::status_unreadable;

// One table of drives and everything a search over it must yield. `examined` ends with the drive
// taken, if there is one; drives after it must not appear.
struct Row {
    const char* name;
    std::vector<FakeDrive> drives;
    const char* root;  // of the reader found; "" for none
    const char* device_name;
    std::vector<Candidate> examined;
    const char* firmware_lines;
    std::vector<std::string> status_reads;
};

void decisions_over_drive_tables()
{
    // The rows follow the order of the tests: type, then label, then firmware. A drive refused by
    // type or label has no status read and no "FW:" line. One that gets as far as its status file
    // has both, even if the file is missing and the line is empty. With the prefix "NGP", "GEN" is
    // accepted too, for label and firmware alike. In the row with the long string, 16 characters
    // are "NGP-" and the twelve that follow.
    const std::vector<Row> rows = {
        {"label NGP, firmware NGP",
         {{"E:", removable, "NGP", "NGP-READER 1.0"}},
         "E:",
         "NGP-READER 1.0",
         {{"E:", taken}},
         "FW:NGP-READER 1.0\n",
         {"E:/V-DRIVER.DMP"}},
        {"label GEN, firmware NGP",
         {{"E:", removable, "GENERIC", "NGP"}},
         "E:",
         "NGP",
         {{"E:", taken}},
         "FW:NGP\n",
         {"E:/V-DRIVER.DMP"}},
        {"label NGP, firmware GEN",
         {{"E:", removable, "NGPREADER", "GEN 2"}},
         "E:",
         "GEN 2",
         {{"E:", taken}},
         "FW:GEN 2\n",
         {"E:/V-DRIVER.DMP"}},
        {"lower-case label is not accepted",
         {{"E:", removable, "ngp", "NGP"}},
         "",
         "",
         {{"E:", label_mismatch}},
         "",
         {}},
        {"lower-case firmware is not accepted",
         {{"E:", removable, "NGP", "ngp"}},
         "",
         "",
         {{"E:", firmware_mismatch}},
         "FW:ngp\n",
         {"E:/V-DRIVER.DMP"}},
        {"label shorter than the prefix",
         {{"E:", removable, "NG", "NGP"}},
         "",
         "",
         {{"E:", label_mismatch}},
         "",
         {}},
        {"no label", {{"E:", removable, "", "NGP"}}, "", "", {{"E:", label_mismatch}}, "", {}},
        {"fixed, optical, network and unknown drives are never examined",
         {{"C:", DriveType::Fixed, "NGP", "NGP"},
          {"D:", DriveType::Optical, "NGP", "NGP"},
          {"N:", DriveType::Remote, "NGP", "NGP"},
          {"U:", DriveType::Unknown, "NGP", "NGP"}},
         "",
         "",
         {{"C:", not_removable},
          {"D:", not_removable},
          {"N:", not_removable},
          {"U:", not_removable}},
         "",
         {}},
        {"the first of two readers wins, the second is not examined",
         {{"E:", removable, "NGP", "NGP first"}, {"F:", removable, "NGP", "NGP second"}},
         "E:",
         "NGP first",
         {{"E:", taken}},
         "FW:NGP first\n",
         {"E:/V-DRIVER.DMP"}},
        {"label passes, firmware fails: reported, and the search goes on",
         {{"E:", removable, "NGP", "USB-STICK"}, {"F:", removable, "GEN", "GEN ok"}},
         "F:",
         "GEN ok",
         {{"E:", firmware_mismatch}, {"F:", taken}},
         "FW:USB-STICK\nFW:GEN ok\n",
         {"E:/V-DRIVER.DMP", "F:/V-DRIVER.DMP"}},
        {"firmware string cut to 16 characters",
         {{"E:", removable, "NGP", "NGP-0123456789ABCDEFGH"}},
         "E:",
         "NGP-0123456789AB",
         {{"E:", taken}},
         "FW:NGP-0123456789AB\n",
         {"E:/V-DRIVER.DMP"}},
        {"status file missing counts as a failed firmware test",
         {{"E:", removable, "NGP", nullptr}},
         "",
         "",
         {{"E:", status_unreadable}},
         "FW:\n",
         {"E:/V-DRIVER.DMP"}},
        {"short firmware read counts as a failed firmware test",
         {{"E:", removable, "NGP", "NGP", 0x8000 + 100}},
         "",
         "",
         {{"E:", status_unreadable}},
         "FW:NGP\n",
         {"E:/V-DRIVER.DMP"}},
        {"no drives at all", {}, "", "", {}, "", {}},
    };
    for (const Row& row : rows) {
        std::printf("  row: %s\n", row.name);
        const Outcome outcome = discover_once(row.drives);
        // An empty expected root starts with the terminating null, so this compares found() with
        // "the row names a root".
        CHECK_EQ(outcome.discovery.found(), *row.root != 0);
        CHECK_EQ(outcome.root, std::string(row.root));
        CHECK_EQ(outcome.name, std::string(row.device_name));
        CHECK(candidates(outcome.discovery) == row.examined);
        CHECK_EQ(firmware_lines(outcome.discovery), std::string(row.firmware_lines));
        // Checks which files were opened and in what order, so a search that reads the status file
        // of a refused drive fails even when its verdicts are right.
        CHECK(outcome.status_reads == row.status_reads);
        // The row name above is printed outside the capture and does not count here.
        CHECK_EQ(outcome.printed, std::string());
    }
}

void each_candidate_carries_what_was_read()
{
    FakePlatform platform;
    // The fake's reason for a failed open. Of the four drives only E: should report it: C: is
    // refused before its status file is tried, and F: and G: have one.
    platform.open_error = "The device is not ready.";
    add_drive(platform, {"C:", DriveType::Fixed, "SYSTEM", nullptr});
    add_drive(platform, {"E:", removable, "NGP", nullptr});
    add_drive(platform, {"F:", removable, "NGP A", "NGP", 0x8000 + 100});
    // The good reader has to come last, because the search ends at the drive it takes and the
    // other three would go unexamined.
    add_drive(platform, {"G:", removable, "GEN B", "GEN-7"});
    ReaderLink link(platform);
    const Discovery discovery = discover(platform, link).discovery;
    // Guards the four index accesses below.
    if (!CHECK_EQ(discovery.examined.size(), 4u))
        return;
    const ExaminedDrive& fixed = discovery.examined[0];
    const ExaminedDrive& unopened = discovery.examined[1];
    const ExaminedDrive& short_read = discovery.examined[2];
    const ExaminedDrive& reader = discovery.examined[3];

    CHECK_EQ(fixed.label, std::string("SYSTEM"));
    // No value at all, as opposed to an empty string: the status file of a fixed drive is never
    // read.
    CHECK(!fixed.firmware.has_value());
    // The OS's reason when the status file would not open; the bytes that came when it did.
    CHECK_EQ(unopened.error, std::string("The device is not ready."));
    CHECK_EQ(unopened.firmware_bytes, 0u);
    CHECK_EQ(short_read.error, std::string());
    // 100 bytes did arrive and the open succeeded, so there is no error text; the byte count is
    // what tells this case from E:.
    CHECK_EQ(short_read.firmware_bytes, 100u);
    CHECK_EQ(reader.label, std::string("GEN B"));
    CHECK_EQ(reader.firmware_bytes, 1024u);
    CHECK_EQ(reader.firmware.value_or(""), std::string("GEN-7"));
    // Compares addresses: reader() must point at the element inside `examined`, so the pointer is
    // good only as long as that Discovery and its list are left alone.
    CHECK(discovery.reader() == &reader);
}

void only_the_first_three_prefix_characters_count()
{
    // Label and firmware are both shorter than the prefix given, so they can match only if
    // "ABCDEF" is cut to "ABC" first.
    const Outcome outcome = discover_once({{"E:", removable, "ABC", "ABC"}}, "ABCDEF");
    CHECK(outcome.discovery.found());
    CHECK_EQ(outcome.root, std::string("E:"));
}

void listed_drives_come_before_the_platforms()
{
    FakePlatform platform;
    add_drive(platform, {"E:", removable, "NGP", "NGP platform"});
    // Put in the file table by hand, because add_drive would also place these roots in the
    // platform's own drive list, and they should be known only through the `listed` argument.
    platform.files["/tmp/NGP-EMU/V-DRIVER.DMP"] = status_file_with_firmware("NGP listed");
    platform.files["/tmp/GEN/V-DRIVER.DMP"] = status_file_with_firmware("OTHER");
    const Drive listed_reader{"/tmp/NGP-EMU", removable, "NGP-EMU"};
    const Drive listed_other{"/tmp/GEN", removable, "GEN"};
    const Drive listed_fixed{"/tmp/fixed", DriveType::Fixed, "NGP"};
    ReaderLink link(platform);

    // A listed reader wins, and the platform's drives are not looked at.
    Outcome outcome = discover(platform, link, "NGP", {listed_other, listed_reader});
    CHECK((candidates(outcome.discovery)
           == std::vector<Candidate>{{"/tmp/GEN", firmware_mismatch}, {"/tmp/NGP-EMU", taken}}));
    CHECK_EQ(outcome.name, std::string("NGP listed"));

    // When none of the listed drives qualifies, the platform's are examined after them.
    outcome = discover(platform, link, "NGP", {listed_fixed, listed_other});
    CHECK((candidates(outcome.discovery)
           == std::vector<Candidate>{
               {"/tmp/fixed", not_removable}, {"/tmp/GEN", firmware_mismatch}, {"E:", taken}}));
    CHECK_EQ(outcome.root, std::string("E:"));
    // Two lines for three drives: /tmp/fixed was refused by its type, so nothing was read from it.
    CHECK_EQ(firmware_lines(outcome.discovery), std::string("FW:OTHER\nFW:NGP platform\n"));
}

void an_earlier_record_is_never_reused()
{
    FakePlatform platform;
    add_drive(platform, {"E:", removable, "NGP", "NGP reader"});
    ReaderLink link(platform);
    CHECK(discover(platform, link).discovery.found());

    // The reader's status file now cannot be read: the record of the first discovery must
    // not make the drive pass again.
    platform.files.erase("E:/V-DRIVER.DMP");
    // The same link searches again, so whatever it kept from the first success is still there to
    // be misused.
    const Outcome again = discover(platform, link);
    CHECK(!again.discovery.found());
    CHECK_EQ(firmware_lines(again.discovery), std::string("FW:\n"));
    // The root is what shows that the link has lost its reader. The name outlives it, so a caller
    // must not take a non-empty device_name for a connected device.
    CHECK_EQ(again.root, std::string());
    CHECK_EQ(again.name, std::string("NGP reader"));  // kept from the earlier success
}

void a_failed_discovery_leaves_nothing_to_send_to()
{
    FakePlatform platform;
    add_drive(platform, {"E:", removable, "NGP", "NGP"});
    ReaderLink link(platform);
    CHECK(discover(platform, link).discovery.found());
    // Unlike a status file that has vanished, an empty drive list gives the search nothing to
    // examine, and the old root must be dropped all the same.
    platform.drive_list.clear();
    CHECK(!discover(platform, link).discovery.found());

    // Empties the record first, so that a write found below can only come from cmd_prepare.
    platform.writes.clear();
    CHECK(!link.cmd_prepare());
    CHECK(platform.writes.empty());
}

void a_named_drive_still_needs_the_firmware()
{
    FakePlatform platform;
    // Unknown type and empty label would each make find_device refuse the drive. A drive named by
    // the caller skips both tests, and only the firmware string decides.
    add_drive(platform, {"/media/reader", DriveType::Unknown, "", "NGP named"});
    add_drive(platform, {"/media/stick", DriveType::Unknown, "", "KINGSTON"});
    ReaderLink link(platform);

    Discovery named;
    Discovery stick;
    Discovery nothing;
    const std::string printed = printed_during([&] {
        // Root, name and status path are checked inside the captured function because the next
        // call on the same link replaces them.
        named = link.use_device_at("/media/reader", "NGP");
        CHECK_EQ(link.device_root(), std::string("/media/reader"));
        CHECK_EQ(link.device_name(), std::string("NGP named"));
        CHECK_EQ(link.status_file(), std::string("/media/reader/V-DRIVER.DMP"));
        // A named drive that fails must also clear the root set by the success before it;
        // otherwise commands would go on reaching the first reader.
        stick = link.use_device_at("/media/stick", "NGP");
        CHECK_EQ(link.device_root(), std::string());
        // An empty root is no drive at all: nothing is examined, not even a refused candidate, and
        // the result is simply not found.
        nothing = link.use_device_at("", "NGP");
    });
    CHECK_EQ(printed, std::string());
    CHECK((candidates(named) == std::vector<Candidate>{{"/media/reader", taken}}));
    CHECK((candidates(stick) == std::vector<Candidate>{{"/media/stick", firmware_mismatch}}));
    CHECK(!stick.found());
    CHECK(nothing.examined.empty());
    CHECK(!nothing.found());
    CHECK_EQ(link.device_root(), std::string());
    CHECK_EQ(firmware_lines(named) + firmware_lines(stick),
             std::string("FW:NGP named\nFW:KINGSTON\n"));
}

}  // namespace

int main()
{
    // The result of run_cases becomes the exit status of the program.
    return harvell::test::run_cases({
        {"decisions over drive tables", decisions_over_drive_tables},
        {"each candidate carries what was read", each_candidate_carries_what_was_read},
        {"only the first three prefix characters count",
         only_the_first_three_prefix_characters_count},
        {"listed drives come before the platform's", listed_drives_come_before_the_platforms},
        {"an earlier record is never reused", an_earlier_record_is_never_reused},
        {"a failed discovery leaves nothing to send to",
         a_failed_discovery_leaves_nothing_to_send_to},
        {"a named drive still needs the firmware", a_named_drive_still_needs_the_firmware},
    });
}
