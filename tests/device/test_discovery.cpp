// find_device over tables of drives: which drive wins, which are examined, what is printed.
#include "check.h"
#include "device/reader_link.h"
#include "fake_platform.h"

#include <cstdio>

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
    std::size_t status_length = 0x8000 + 1024;
};

struct Outcome {
    bool found;
    std::string root;
    std::string name;
    std::string printed;
    std::vector<std::string> examined;  // status files read, in order
};

std::string captured(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char chunk[256];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return text;
}

void add_drive(FakePlatform& platform, const FakeDrive& drive)
{
    platform.drive_list.push_back(Drive{drive.root, drive.type, drive.label});
    if (drive.firmware != nullptr)
        platform.files[std::string(drive.root) + "/V-DRIVER.DMP"]
            = status_file_with_firmware(drive.firmware, drive.status_length);
}

Outcome discover(FakePlatform& platform, ReaderLink& link, const char* prefix = "NGP")
{
    std::FILE* out = std::tmpfile();
    link.set_discovery_output(out);
    platform.read_files.clear();
    Outcome outcome;
    outcome.found = link.find_device(prefix);
    outcome.root = link.device_root();
    outcome.name = link.device_name();
    outcome.printed = captured(out);
    outcome.examined = platform.read_files;
    std::fclose(out);
    return outcome;
}

Outcome discover_once(const std::vector<FakeDrive>& drives, const char* prefix = "NGP")
{
    FakePlatform platform;
    for (const FakeDrive& drive : drives)
        add_drive(platform, drive);
    ReaderLink link(platform);
    return discover(platform, link, prefix);
}

constexpr DriveType removable = DriveType::Removable;

struct Row {
    const char* name;
    std::vector<FakeDrive> drives;
    bool found;
    const char* root;
    const char* device_name;
    const char* printed;
    std::vector<std::string> examined;
};

void decisions_over_drive_tables()
{
    const std::vector<Row> rows = {
        {"label NGP, firmware NGP",
         {{"E:", removable, "NGP", "NGP-READER 1.0"}},
         true,
         "E:",
         "NGP-READER 1.0",
         "FW:NGP-READER 1.0\n",
         {"E:/V-DRIVER.DMP"}},
        {"label GEN, firmware NGP",
         {{"E:", removable, "GENERIC", "NGP"}},
         true,
         "E:",
         "NGP",
         "FW:NGP\n",
         {"E:/V-DRIVER.DMP"}},
        {"label NGP, firmware GEN",
         {{"E:", removable, "NGPREADER", "GEN 2"}},
         true,
         "E:",
         "GEN 2",
         "FW:GEN 2\n",
         {"E:/V-DRIVER.DMP"}},
        {"lower-case label is not accepted",
         {{"E:", removable, "ngp", "NGP"}},
         false,
         "",
         "",
         "",
         {}},
        {"lower-case firmware is not accepted",
         {{"E:", removable, "NGP", "ngp"}},
         false,
         "",
         "",
         "FW:ngp\n",
         {"E:/V-DRIVER.DMP"}},
        {"label shorter than the prefix", {{"E:", removable, "NG", "NGP"}}, false, "", "", "", {}},
        {"no label", {{"E:", removable, "", "NGP"}}, false, "", "", "", {}},
        {"fixed, optical, network and unknown drives are never examined",
         {{"C:", DriveType::Fixed, "NGP", "NGP"},
          {"D:", DriveType::Optical, "NGP", "NGP"},
          {"N:", DriveType::Remote, "NGP", "NGP"},
          {"U:", DriveType::Unknown, "NGP", "NGP"}},
         false,
         "",
         "",
         "",
         {}},
        {"the first of two readers wins, the second is not examined",
         {{"E:", removable, "NGP", "NGP first"}, {"F:", removable, "NGP", "NGP second"}},
         true,
         "E:",
         "NGP first",
         "FW:NGP first\n",
         {"E:/V-DRIVER.DMP"}},
        {"label passes, firmware fails: printed, and the search goes on",
         {{"E:", removable, "NGP", "USB-STICK"}, {"F:", removable, "GEN", "GEN ok"}},
         true,
         "F:",
         "GEN ok",
         "FW:USB-STICK\nFW:GEN ok\n",
         {"E:/V-DRIVER.DMP", "F:/V-DRIVER.DMP"}},
        {"firmware string cut to 16 characters",
         {{"E:", removable, "NGP", "NGP-0123456789ABCDEFGH"}},
         true,
         "E:",
         "NGP-0123456789AB",
         "FW:NGP-0123456789AB\n",
         {"E:/V-DRIVER.DMP"}},
        {"status file missing counts as a failed firmware test",
         {{"E:", removable, "NGP", nullptr}},
         false,
         "",
         "",
         "FW:\n",
         {"E:/V-DRIVER.DMP"}},
        {"short firmware read counts as a failed firmware test",
         {{"E:", removable, "NGP", "NGP", 0x8000 + 100}},
         false,
         "",
         "",
         "FW:NGP\n",
         {"E:/V-DRIVER.DMP"}},
        {"no drives at all", {}, false, "", "", "", {}},
    };
    for (const Row& row : rows) {
        std::printf("  row: %s\n", row.name);
        const Outcome outcome = discover_once(row.drives);
        CHECK_EQ(outcome.found, row.found);
        CHECK_EQ(outcome.root, std::string(row.root));
        CHECK_EQ(outcome.name, std::string(row.device_name));
        CHECK_EQ(outcome.printed, std::string(row.printed));
        CHECK(outcome.examined == row.examined);
    }
}

void only_the_first_three_prefix_characters_count()
{
    const Outcome outcome = discover_once({{"E:", removable, "ABC", "ABC"}}, "ABCDEF");
    CHECK(outcome.found);
    CHECK_EQ(outcome.root, std::string("E:"));
}

void an_earlier_record_is_never_reused()
{
    FakePlatform platform;
    add_drive(platform, {"E:", removable, "NGP", "NGP reader"});
    ReaderLink link(platform);
    CHECK(discover(platform, link).found);

    // The reader's status file now cannot be read: the record of the first discovery must
    // not make the drive pass again.
    platform.files.erase("E:/V-DRIVER.DMP");
    const Outcome again = discover(platform, link);
    CHECK(!again.found);
    CHECK_EQ(again.printed, std::string("FW:\n"));
    CHECK_EQ(again.root, std::string());
    CHECK_EQ(again.name, std::string("NGP reader"));  // kept from the earlier success
}

void a_failed_discovery_leaves_nothing_to_send_to()
{
    FakePlatform platform;
    add_drive(platform, {"E:", removable, "NGP", "NGP"});
    ReaderLink link(platform);
    CHECK(discover(platform, link).found);
    platform.drive_list.clear();
    CHECK(!discover(platform, link).found);

    platform.writes.clear();
    CHECK(!link.cmd_prepare());
    CHECK(platform.writes.empty());
}

void a_named_drive_still_needs_the_firmware()
{
    FakePlatform platform;
    add_drive(platform, {"/media/reader", DriveType::Unknown, "", "NGP named"});
    add_drive(platform, {"/media/stick", DriveType::Unknown, "", "KINGSTON"});
    ReaderLink link(platform);
    std::FILE* out = std::tmpfile();
    link.set_discovery_output(out);

    CHECK(link.use_device_at("/media/reader", "NGP"));
    CHECK_EQ(link.device_root(), std::string("/media/reader"));
    CHECK_EQ(link.device_name(), std::string("NGP named"));
    CHECK_EQ(link.status_file(), std::string("/media/reader/V-DRIVER.DMP"));

    CHECK(!link.use_device_at("/media/stick", "NGP"));
    CHECK_EQ(link.device_root(), std::string());
    CHECK(!link.use_device_at("", "NGP"));
    CHECK_EQ(captured(out), std::string("FW:NGP named\nFW:KINGSTON\n"));
    std::fclose(out);
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"decisions over drive tables", decisions_over_drive_tables},
        {"only the first three prefix characters count",
         only_the_first_three_prefix_characters_count},
        {"an earlier record is never reused", an_earlier_record_is_never_reused},
        {"a failed discovery leaves nothing to send to",
         a_failed_discovery_leaves_nothing_to_send_to},
        {"a named drive still needs the firmware", a_named_drive_still_needs_the_firmware},
    });
}
