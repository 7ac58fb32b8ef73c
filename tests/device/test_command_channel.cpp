// Command blocks byte for byte, their grouping into command files, and the replies the
// commands read back, over an in-memory reader.
#include "check.h"
#include "device/command_block.h"
#include "device/reader_link.h"
#include "fake_platform.h"

#include <cstdio>
#include <cstring>
#include <functional>

using namespace harvell;
using harvell::test::Bytes;
using harvell::test::FakePlatform;
using harvell::test::status_file_with_firmware;

namespace {

const std::string command_path = "R:/CMD.CMD";
const std::string status_path = "R:/V-DRIVER.DMP";

// A platform with one reader on "R:", already found by `link`.
struct Reader {
    // Declared before `link`, which is built from it: members are initialised in declaration
    // order, so swapping the two would hand the link a platform that does not exist yet.
    FakePlatform platform;
    ReaderLink link{platform};

    Reader()
    {
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files[status_path] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        // Discovery has already read the status file, so both records are emptied here. Each case
        // can then count files and compare whole lists without allowing for the search.
        platform.writes.clear();
        platform.read_files.clear();
    }
};

// The CRC sits in the last two bytes of a 512-byte block, high byte first: 0xAD92 is stored as
// 0xAD at offset 510 and 0x92 at 511.
bool crc_is_stamped(const std::uint8_t* block)
{
    const std::uint16_t crc = block_crc16(block);
    return block[510] == (crc >> 8) && block[511] == (crc & 0xFF);
}

void crc16_xmodem_check_value()
{
    const char* text = "123456789";
    // 0x31C3 is the well-known CRC-16/XMODEM result for these nine ASCII digits. With length 0 the
    // pointer may be null, and the result is 0.
    CHECK_EQ(crc16_xmodem(reinterpret_cast<const std::uint8_t*>(text), 9), 0x31C3);
    CHECK_EQ(crc16_xmodem(nullptr, 0), 0);
}

struct BlockRow {
    const char* name;
    std::function<bool(ReaderLink&)> send;
    Bytes head;  // bytes from offset 0; every later byte up to 509 is 0
};

void single_blocks_byte_for_byte()
{
    const std::vector<BlockRow> rows = {
        {"prepare", [](ReaderLink& l) { return l.cmd_prepare(); }, {0x5A, 0x08, 0x01}},
        {"write byte 0x5555 <- 0xAA",
         [](ReaderLink& l) { return l.cmd_write_byte(0x5555, 0xAA); },
         {0x5A, 0x08, 0x02, 0x55, 0x55, 0x00, 0xAA}},
        {"write byte keeps 24 address bits",
         [](ReaderLink& l) { return l.cmd_write_byte(0x12345678, 0x30); },
         {0x5A, 0x08, 0x02, 0x78, 0x56, 0x34, 0x30}},
        {"read byte at chip 1",
         [](ReaderLink& l) { return l.cmd_read_byte(0x200000).has_value(); },
         {0x5A, 0x08, 0x03, 0x00, 0x00, 0x20}},
        {"read byte keeps 24 address bits",
         [](ReaderLink& l) { return l.cmd_read_byte(0xFF3FFFFF).has_value(); },
         {0x5A, 0x08, 0x03, 0xFF, 0xFF, 0x3F}},
        {"key request",
         [](ReaderLink& l) {
             std::uint8_t reply[2048];
             return l.cmd_key_request(reply) == 2048;
         },
         {0x5A, 0xF0, 0x04}},
    };
    for (const BlockRow& row : rows) {
        std::printf("  row: %s\n", row.name);
        // A new reader for each row, so the one file expected below can only come from this row's
        // command.
        Reader reader;
        CHECK(row.send(reader.link));
        const auto files = reader.platform.command_files();
        // The || stops at a wrong file count, so files[0] is looked at only when it exists. A
        // failed row is skipped and the remaining rows still run.
        if (!CHECK_EQ(files.size(), 1u) || !CHECK_EQ(files[0].size(), 512u))
            continue;
        // Zeros behind the head make the comparison cover the unused bytes too: after the
        // three-byte prepare head, offsets 3 to 509 must be 0. The CRC is checked apart.
        Bytes expected(510, 0);
        std::copy(row.head.begin(), row.head.end(), expected.begin());
        CHECK(Bytes(files[0].begin(), files[0].begin() + 510) == expected);
        CHECK(crc_is_stamped(files[0].data()));
    }
}

void prepare_block_carries_its_known_crc()
{
    Reader reader;
    reader.link.cmd_prepare();
    const Bytes file = reader.platform.command_files().at(0);
    // Literal bytes, because crc_is_stamped compares against block_crc16 and would still pass if
    // that function computed a different CRC for both sides.
    CHECK_EQ(file[510], std::uint8_t{0xAD});
    CHECK_EQ(file[511], std::uint8_t{0x92});
}

void nine_writes_make_one_file_in_order()
{
    Reader reader;
    const std::vector<BusCycle> cycles
        = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}, {0x5555, 0xAA},  {0x2AAA, 0x55},
           {0x5555, 0x80}, {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x010000, 0x30}};
    CHECK(reader.link.cmd_write_sequence(cycles));
    const auto files = reader.platform.command_files();
    if (!CHECK_EQ(files.size(), 1u) || !CHECK_EQ(files[0].size(), 4608u))
        return;
    for (int i = 0; i < 9; ++i) {
        const std::uint8_t* block = files[0].data() + i * 512;
        CHECK_EQ(block[0], std::uint8_t{0x5A});
        CHECK_EQ(block[1], std::uint8_t{0x08});
        CHECK_EQ(block[2], std::uint8_t{0x02});
        CHECK_EQ(block[3] | block[4] << 8 | block[5] << 16, static_cast<int>(cycles[i].address));
        CHECK_EQ(block[6], cycles[i].value);
        CHECK(crc_is_stamped(block));
    }
}

void a_sequence_longer_than_ten_sends_nothing()
{
    Reader reader;
    CHECK(reader.link.cmd_write_sequence(std::vector<BusCycle>(10, BusCycle{0, 0})));
    CHECK(!reader.link.cmd_write_sequence(std::vector<BusCycle>(11, BusCycle{0, 0})));
    const auto files = reader.platform.command_files();
    CHECK_EQ(files.size(), 1u);
    CHECK_EQ(files.at(0).size(), 5120u);
}

void read_byte_returns_the_reply()
{
    Reader reader;
    // Plays the reader's part: on a read-byte block it puts the low address byte XOR 0x5C at the
    // start of the status file. The reply thus depends on the address, 0x12 giving 0x4E and 0x34
    // giving 0x68, so a constant or left-over byte cannot pass both checks.
    reader.platform.on_command = [](FakePlatform& p, const Bytes& file) {
        if (file.size() == 512 && file[1] == 0x08 && file[2] == 0x03)
            p.files[status_path][0] = static_cast<std::uint8_t>(file[3] ^ 0x5C);
    };
    CHECK(reader.link.cmd_read_byte(0x000012) == std::uint8_t(0x12 ^ 0x5C));
    CHECK(reader.link.cmd_read_byte(0x000034) == std::uint8_t(0x34 ^ 0x5C));
    // One status read for each command: the second call must go back to the file and not answer
    // from the first reply.
    CHECK((reader.platform.read_files == std::vector<std::string>{status_path, status_path}));
}

void read_byte_without_a_fresh_reply_is_nothing()
{
    Reader unreadable;
    // Erased only after construction, since the Reader constructor needs the status file to find
    // its drive. The command itself can still be written; only the reply is gone.
    unreadable.platform.files.erase(status_path);
    CHECK(!unreadable.link.cmd_read_byte(0).has_value());

    // The old reply is still there, but the command never reached the reader.
    Reader unwritable;
    unwritable.platform.files[status_path][0] = 0x42;
    unwritable.platform.refuse_writes = true;
    CHECK(!unwritable.link.cmd_read_byte(0).has_value());
}

void key_request_fills_the_reply()
{
    Reader reader;
    Bytes& status = reader.platform.files[status_path];
    for (std::size_t i = 0; i < 2048; ++i)
        status[i] = static_cast<std::uint8_t>(i * 7);
    std::uint8_t reply[2048] = {};
    CHECK_EQ(reader.link.cmd_key_request(reply), 2048u);
    CHECK(std::memcmp(reply, status.data(), 2048) == 0);

    // The status file still holds the pattern, so a request that read it despite the failed write
    // would leave non-zero bytes in `untouched`.
    reader.platform.refuse_writes = true;
    std::uint8_t untouched[2048] = {};
    CHECK_EQ(reader.link.cmd_key_request(untouched), 0u);
    CHECK(std::all_of(untouched, untouched + 2048, [](std::uint8_t b) { return b == 0; }));
}

void reads_go_in_pieces_and_stop_short()
{
    Reader reader;
    Bytes data(1024 + 300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    // 1324 bytes are one full 1024-byte piece and a short one of 300. read_cartridge takes no
    // path; the data has to be in DUMP.ROM under the reader's root.
    reader.platform.files["R:/DUMP.ROM"] = data;

    Bytes buffer(4096, 0xEE);
    CHECK_EQ(reader.link.read_cartridge(buffer.data(), 4096, 0), 1324u);
    CHECK(std::equal(data.begin(), data.end(), buffer.begin()));
    CHECK_EQ(buffer[1324], std::uint8_t{0xEE});  // beyond what was read: untouched

    Bytes at_offset(1024, 0);
    CHECK_EQ(reader.link.read_cartridge(at_offset.data(), 1024, 1024), 300u);
    CHECK_EQ(at_offset[0], data[1024]);
}

void nothing_is_sent_before_a_reader_is_found()
{
    // Built by hand, because Reader runs a successful discovery in its constructor and the link
    // here must not have a root yet.
    FakePlatform platform;
    ReaderLink link(platform);
    std::uint8_t block[512] = {};
    CHECK(!link.send_command_blocks(block, sizeof block));
    CHECK(!link.cmd_prepare());
    CHECK(!link.cmd_read_byte(0).has_value());
    CHECK(platform.writes.empty());
    // cmd_read_byte must give up once its command cannot be sent, before it opens a status file.
    CHECK(platform.read_files.empty());
    CHECK_EQ(link.command_file(), std::string());
}

void an_unwritable_command_file_is_reported_to_the_caller()
{
    Reader reader;
    reader.platform.refuse_writes = true;
    CHECK(!reader.link.cmd_prepare());
    CHECK(!reader.link.cmd_write_byte(0x5555, 0xAA));
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"CRC-16/XMODEM check value", crc16_xmodem_check_value},
        {"single blocks byte for byte", single_blocks_byte_for_byte},
        {"prepare block carries its known CRC", prepare_block_carries_its_known_crc},
        {"nine writes make one file in order", nine_writes_make_one_file_in_order},
        {"a sequence longer than ten sends nothing", a_sequence_longer_than_ten_sends_nothing},
        {"read byte returns the reply", read_byte_returns_the_reply},
        {"read byte without a fresh reply is nothing", read_byte_without_a_fresh_reply_is_nothing},
        {"key request fills the reply", key_request_fills_the_reply},
        {"reads go in pieces and stop short", reads_go_in_pieces_and_stop_short},
        {"nothing is sent before a reader is found", nothing_is_sent_before_a_reader_is_found},
        {"an unwritable command file is reported",
         an_unwritable_command_file_is_reported_to_the_caller},
    });
}
