// The reader's firmware and the cartridge models, driven directly (no FUSE): command
// blocks, replies, write data with the header deciphered, and the fault switches.
#include "check.h"
#include "emulator/reader.h"
#include "host.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

using namespace harvell::emulator;
using namespace harvell::test;

namespace {

// A clock that moves only when told to, so timing tests are exact and take no real time. The
// reader moves it through spend_us for the time it spends programming; a test moves it through
// step_ms.
class SteppedClock : public Clock {
public:
    // Part milliseconds are cut off: 1000999 us reads as 1000 ms.
    std::uint64_t now_ms() override { return now_us / 1000; }
    void spend_us(std::uint64_t us) override { now_us += us; }
    void step_ms(std::uint64_t ms) { now_us += ms * 1000; }
    std::uint64_t now_us = 1000000;
};

// A reader with its cartridge, clock and log, as the daemon wires them.
struct Rig {
    // The comma expression opens the log just before the reader is built. Members are built in the
    // order they are declared, so log_path, log, clock and cartridge already exist then. Changing
    // that order would break this.
    explicit Rig(Cartridge c, ReaderConfig config = fixed_key_config())
        : cartridge(std::move(c)),
          reader((open_log(), cartridge), config, log, clock)
    {
    }
    // The file can be removed while log still has it open: on POSIX only the name goes at once.
    ~Rig() { unlink(log_path.c_str()); }

    // A known key makes each run the same. Tests that need fresh keys pass a ReaderConfig of their
    // own.
    static ReaderConfig fixed_key_config()
    {
        ReaderConfig c;
        c.fixed_key = HeaderKey{1, 2, 3, 4, 5, 6, 7, 8};
        return c;
    }
    void open_log()
    {
        char name[] = "/tmp/harvell-reader-test-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        log_path = name;
        log.open(log_path);
    }
    // Gives the log lines of one kind, or the whole log when kind is empty. The space added to
    // kind makes it match the whole first word. The file is read while log is still open on it.
    std::vector<std::string> log_lines(const std::string& kind = "") const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_path);
        for (std::string l; std::getline(in, l);)
            if (kind.empty() || l.rfind(kind + " ", 0) == 0)
                lines.push_back(l);
        return lines;
    }
    void send(const Bytes& file) { reader.run_command_file(file.data(), file.size()); }
    // Gives the bytes the reader delivered. A short read shortens the result, and an error gives
    // an empty one, so tests of error codes call the reader directly.
    Bytes status(std::uint64_t offset, std::size_t length)
    {
        Bytes b(length);
        const long n = reader.read_status(offset, b.data(), length);
        b.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return b;
    }
    // Works as status does, but on the cartridge's contents. A busy chip or one in ID mode shows
    // that here instead of its data.
    Bytes rom(std::uint64_t offset, std::size_t length)
    {
        Bytes b(length);
        const long n = reader.read_cartridge(offset, b.data(), length);
        b.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return b;
    }
    // Takes two steps, as on the host: the command leaves its answer at the start of the status
    // file, and a read fetches it. at(0) throws if that read failed. Each call is one read of the
    // chip, so it uses up a busy read.
    std::uint8_t read_byte(std::uint32_t address)
    {
        send(command_block(code_read_byte, address));
        return status(0, 1).at(0);
    }
    // The toggle test, once: two status reads of an erasing chip differ.
    bool busy(std::uint32_t address) { return read_byte(address) != read_byte(address); }

    // The order of these members is the order they are built in, and the constructor relies on it.
    // The reader works on this very cartridge, so tests can also look at its contents directly.
    std::string log_path;
    EventLog log;
    SteppedClock clock;
    Cartridge cartridge;
    Reader reader;
};

// An erased cartridge of type 0x85. The chip shows status for busy_reads reads after an erase,
// whatever the clock says.
Cartridge blank_flash(std::uint32_t busy_reads = 3)
{
    return Cartridge::flash({}, 0x85, ChipTiming{busy_reads, 0, false});
}

// Test data in which neighbouring bytes differ, and so do neighbouring 256-byte pages. i * 7 alone
// would repeat after 256 bytes; i >> 8 shifts each page by one. With seed 1, byte 0 is 1 and byte
// 256 is 2. The data repeats after 64 KiB.
Bytes pattern(std::size_t n, std::uint8_t seed = 1)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

// There is no bounds check: from + n must not exceed the size of b.
Bytes slice(const Bytes& b, std::size_t from, std::size_t n)
{
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

// The CRC sits in the last two bytes of the 512-byte block, high byte first: 0xAD at 510, 0x92 at
// 511.
void crc_matches_known_block()
{
    const Bytes prepare = command_block(code_prepare);
    CHECK_EQ(prepare[510], 0xAD);
    CHECK_EQ(prepare[511], 0x92);
    CHECK_EQ(block_crc16(prepare.data()), 0xAD92);
}

// Sends each kind of bad block ahead of a good one in the same file. The bad one must be counted
// and logged with its reason, and the good one must still run.
void bad_blocks_are_skipped_and_counted()
{
    // Changes one byte. With restamp the CRC is made to fit again, so the block gets past the CRC
    // check and fails on the changed field itself.
    auto with = [](Bytes b, std::size_t at, std::uint8_t v, bool restamp) {
        b[at] = v;
        if (restamp)
            stamp(b.data());
        return b;
    };
    Bytes length_zero = write_data_blocks(0x100, {0x00});
    length_zero[6] = 0;
    stamp(length_zero.data());
    // 502 bytes is the most a block holds. The length field is bytes 6 and 7, low byte first, so
    // F7 01 claims 503, one more than fits.
    Bytes length_503 = write_data_blocks(0x100, Bytes(502, 0x00));
    length_503[6] = 0xF7;  // 503
    length_503[7] = 0x01;
    stamp(length_503.data());
    struct Row {
        const char* reason;
        Bytes bad;
    };
    const Row rows[] = {
        {"mark", with(command_block(code_prepare), 0, 0x5B, false)},
        {"crc", with(command_block(code_prepare), 511, 0x93, false)},
        {"crc", with(command_block(code_read_byte, 0x100), 3, 0x01, false)},
        {"code", with(command_block(code_prepare), 2, 0x09, true)},
        {"length", length_zero},
        {"length", length_503},
    };
    for (const Row& row : rows) {
        current_case() = std::string("bad block: ") + row.reason;
        Rig rig(blank_flash());
        rig.send(row.bad + write_data_blocks(0x200, {0x42}));
        CHECK_EQ(rig.reader.stats().bad_blocks, 1u);
        // blocks counts only the ones carried out, so the bad block is not in it.
        CHECK_EQ(rig.reader.stats().blocks, 1u);
        CHECK_EQ(rig.rom(0x100, 1), Bytes{0xFF});  // the bad block did nothing
        CHECK_EQ(rig.rom(0x200, 1), Bytes{0x42});  // the block after it ran
        const auto blocks = rig.log_lines("block");
        CHECK(!blocks.empty() && blocks[0] == std::string("block seq=1 i=0 bad=") + row.reason);
    }

    current_case() = "bad block: trailing part of a block";
    // The file has 512 + 100 = 612 bytes. The piece at the end counts as a second block in the cmd
    // line and is logged as short, but does not undo the block before it.
    Rig rig(blank_flash());
    const Bytes file = write_data_blocks(0x200, {0x42});
    rig.send(file + Bytes(100, 0x5A));
    CHECK_EQ(rig.rom(0x200, 1), Bytes{0x42});
    CHECK(rig.log_lines("cmd") == std::vector<std::string>{"cmd seq=1 blocks=2 bytes=612"});
    CHECK(rig.log_lines("block").back() == "block seq=1 i=1 bad=short");
}

// One file with a block of each code. The log shows addresses as six hex digits, lengths in
// decimal, and only the fields that belong to the code.
void blocks_are_logged_as_sent()
{
    Rig rig(blank_flash());
    rig.send(command_block(code_prepare) + command_block(code_write_byte, 0x205555, 0xAA)
             + command_block(code_read_byte, 0x200000) + write_data_blocks(0xFEEC, Bytes(276, 0))
             + command_block(code_key_request));
    const std::vector<std::string> expected = {
        "cmd seq=1 blocks=5 bytes=2560",
        "block seq=1 i=0 code=0108",
        "block seq=1 i=1 code=0208 addr=205555 value=AA",
        "block seq=1 i=2 code=0308 addr=200000",
        "block seq=1 i=3 code=0408 addr=00FEEC len=276",
        "block seq=1 i=4 code=04F0",
    };
    CHECK(rig.log_lines() == expected);
}

void read_byte_replies_what_the_cartridge_shows()
{
    // The image is shorter than the cartridge; only its 0x200 bytes matter here.
    Bytes initial(0x200, 0xFF);
    initial[0x123] = 0x5C;
    Rig rig(Cartridge::flash(initial, 0x83, ChipTiming{3, 0, false}));
    CHECK_EQ(rig.read_byte(0x123), 0x5C);
    CHECK_EQ(rig.read_byte(0x800000), 0xFF);  // no chip up there
    // From here chip 1 answers with its ids: the maker at offset 0 and the type at offset 3.
    rig.send(write_byte_blocks(id_mode_steps(0x200000)));
    CHECK_EQ(rig.read_byte(0x200000), 0x98);
    CHECK_EQ(rig.read_byte(0x200003), 0x83);
    CHECK_EQ(rig.read_byte(0x000123), 0x5C);  // chip 0 still reads data
    // Reads the reply to the last command once more, at full length: the value comes first and
    // zeros fill the rest.
    const Bytes reply = rig.status(0, reply_size);
    CHECK(reply.size() == reply_size && reply[0] == 0x5C && reply[1] == 0 && reply.back() == 0);
}

void erase_is_polled_through_read_byte()
{
    Rig rig(blank_flash(5));
    // Zeros make the later FF a result of the erase, not of the blank cartridge.
    rig.send(write_data_blocks(0x3F0000, Bytes(16, 0x00)));
    rig.send(write_byte_blocks(sector_erase_steps(0x200000, 0x3F0000)));
    CHECK(rig.log_lines("erase") == std::vector<std::string>{"erase chip=1 sector=0x3F0000"});
    // Polls at the chip's base, not in the erased sector, as a busy chip shows its status at other
    // addresses too. The limit of 100 ends the loop if the chip stays busy.
    int polls = 0;
    for (; polls < 100; ++polls)
        if (rig.read_byte(0x200000) == rig.read_byte(0x200000))
            break;
    // polls counts the pairs that differed. Reads 1 and 2 differ, then 3 and 4, then the fifth
    // status byte and the first data byte; the fourth pair is data twice.
    CHECK_EQ(polls, 3);  // five toggling status reads
    CHECK_EQ(rig.rom(0x3F0000, 16), Bytes(16, 0xFF));
    CHECK_EQ(rig.reader.stats().erases, 1u);
}

// A real chip's timing: 700 ms a sector, 9 us a byte.
constexpr ChipTiming real_timing{0, 0, false, 700, 9};

// Each chip's erase runs on its own time from its own command, so the chips of a pair are busy
// at once: both are done 700 ms after the later command, not 1400 ms after the first.
void a_pair_of_erases_overlaps()
{
    Rig rig(Cartridge::flash({}, 0x85, real_timing));
    // Chip 0 starts at 0 ms and chip 1 at 100 ms. The next step leads to 699 ms, where both are
    // still busy.
    rig.send(write_byte_blocks(sector_erase_steps(0, 0x10000)));
    rig.clock.step_ms(100);
    rig.send(write_byte_blocks(sector_erase_steps(0x200000, 0x210000)));
    rig.clock.step_ms(599);
    CHECK(rig.busy(0));
    CHECK(rig.busy(0x200000));
    // At 700 ms chip 0 is done, while chip 1 has run for only 600 ms.
    rig.clock.step_ms(1);
    CHECK(!rig.busy(0));
    CHECK(rig.busy(0x200000));
    // At 800 ms chip 1 has had its own 700 ms.
    rig.clock.step_ms(100);
    CHECK(!rig.busy(0x200000));
}

// Carrying out a command file takes the programming time of the bytes the chips took in it,
// spent before the reader takes the next command.
void programming_takes_its_time()
{
    using Make = Cartridge (*)();
    // Rows hold a function rather than a cartridge, so each case builds a fresh one. A lambda
    // without captures converts to the plain function pointer that Make is.
    const Make real_flash = [] { return Cartridge::flash({}, 0x85, real_timing); };
    // The flash program command: three unlock and command cycles, then the address and byte to
    // program. Only the last cycle programs anything, so the four blocks cost 9 us in all.
    const std::vector<Step> program_steps
        = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}, {0x1234, 0x00}};
    struct Row {
        const char* name;
        Make cartridge;
        bool erasing;  // chip 0 is erasing when the file comes
        Bytes file;
        std::uint64_t spent_us;
    };
    // Only bytes a chip really takes cost time. Of 12 header bytes, 8 make a complete cipher block
    // and 4 wait. Of the 4 bytes from 0xFFFE, 2 lie below the protected block at 0x10000 and 2
    // inside it.
    const Row rows[] = {
        {"write data", real_flash, false, write_data_blocks(0x10000, pattern(1500)), 1500 * 9},
        {"header: only the complete cipher block", real_flash, false,
         write_data_blocks(0, pattern(12)), 8 * 9},
        {"a byte programmed by bus cycles", real_flash, false, write_byte_blocks(program_steps), 9},
        {"bytes a busy chip refused", real_flash, true, write_data_blocks(0x10000, pattern(100)),
         0},
        {"bytes of a protected block",
         [] {
             return Cartridge::official({}, ChipId{0x98, 0xAB, 0}, std::nullopt, {0x10000},
                                        real_timing);
         },
         false, write_data_blocks(0xFFFE, pattern(4)), 2 * 9},
        {"default timing", [] { return Cartridge::flash({}, 0x85, ChipTiming{}); }, false,
         write_data_blocks(0x10000, pattern(100)), 0},
    };
    for (const Row& row : rows) {
        current_case() = std::string("programming time: ") + row.name;
        Rig rig(row.cartridge());
        // The erase is sent before the time is noted, so it does not count towards the file being
        // measured.
        if (row.erasing)
            rig.send(write_byte_blocks(sector_erase_steps(0, 0)));
        const std::uint64_t before = rig.clock.now_us;
        rig.send(row.file);
        CHECK_EQ(rig.clock.now_us - before, row.spent_us);
    }
}

// While chip 0 programs, chip 1's erase goes on: 80000 bytes take 720 ms, longer than its erase.
void an_erase_runs_on_while_the_other_chip_programs()
{
    Rig rig(Cartridge::flash({}, 0x85, real_timing));
    rig.send(write_byte_blocks(sector_erase_steps(0x200000, 0x200000)));
    CHECK(rig.busy(0x200000));
    // All blocks go in one command file. At 9 us a byte it moves the clock by 720 ms, past the 700
    // ms of chip 1's erase, without any step by the test.
    rig.send(write_data_blocks(0x10000, pattern(80000)));
    CHECK(!rig.busy(0x200000));
    CHECK_EQ(rig.rom(0x10000, 80000), pattern(80000));
}

// Programs over bytes that are not erased, across the border between the chips, and then over
// erased ones.
void write_data_programs_old_and_new()
{
    Bytes initial(0x400000, 0xFF);
    // Sets 16 bytes around the border at 0x200000 to F0. The write covers the middle 8, four in
    // each chip, and 0xF0 & 0x3C = 0x30.
    for (std::uint32_t a = 0x1FFFF8; a < 0x200008; ++a)
        initial[a] = 0xF0;
    Rig rig(Cartridge::flash(initial, 0x85, ChipTiming{}));
    rig.send(write_data_blocks(0x1FFFFC, Bytes(8, 0x3C)));  // across the chip boundary
    const Bytes expected = {0xF0, 0xF0, 0xF0, 0xF0, 0x30, 0x30, 0x30, 0x30,
                            0x30, 0x30, 0x30, 0x30, 0xF0, 0xF0, 0xF0, 0xF0};
    CHECK_EQ(rig.rom(0x1FFFF8, 16), expected);

    // 1500 bytes need three blocks of 502, 502 and 496 bytes, so the joins between blocks are
    // covered too.
    const Bytes data = pattern(1500, 9);
    rig.send(write_data_blocks(0x10000, data));
    CHECK_EQ(rig.rom(0x10000, data.size()), data);
    // The count is of bytes programmed, 8 + 1500, whether or not they were erased before.
    CHECK_EQ(rig.reader.stats().programmed_bytes, 8u + data.size());
}

void header_is_deciphered_under_the_last_key()
{
    // With no fixed key set, the reader makes up a new key at each request.
    ReaderConfig random_keys;
    Rig rig(blank_flash(), random_keys);
    rig.send(command_block(code_prepare) + command_block(code_key_request));
    const Bytes key = rig.status(0, 8);
    const Bytes image = pattern(1024, 3);
    Bytes sent = image;
    encipher_header(key.data(), sent.data());
    // Makes sure that enciphering changed the header, as otherwise the check after it would prove
    // nothing.
    CHECK(slice(sent, 0, 256) != slice(image, 0, 256));
    rig.send(write_data_blocks(0, sent));
    CHECK_EQ(rig.rom(0, 1024), image);

    // The address decides, not the contents: only bytes sent to addresses 0 to 0xFF are
    // deciphered.
    rig.send(write_data_blocks(0x100000, sent));  // away from the header: stored as sent
    CHECK_EQ(rig.rom(0x100000, 1024), sent);

    // A later key request makes the earlier key stale.
    Rig stale(blank_flash(), random_keys);
    stale.send(command_block(code_key_request));
    Bytes late = image;
    encipher_header(stale.status(0, 8).data(), late.data());
    // The second request comes after the header was enciphered, so the reader now holds another
    // key and turns the first 256 bytes into something else. The bytes after them are not
    // enciphered and arrive intact.
    stale.send(command_block(code_key_request));
    stale.send(write_data_blocks(0, late));
    CHECK(stale.rom(0, 256) != slice(image, 0, 256));
    CHECK_EQ(stale.rom(256, 768), slice(image, 256, 768));
}

void header_known_vector()
{
    // Standard Blowfish: key 00..00 enciphers the zero block to 4EF99745 6198DD78; with
    // little-endian halves the bytes of each half come reversed.
    ReaderConfig zero_key;
    zero_key.fixed_key = HeaderKey{};
    Rig rig(blank_flash(), zero_key);
    rig.send(command_block(code_key_request));
    const Bytes block = {0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61};
    // 0xF8 to 0xFF is the last cipher block of the header, so this covers its upper end as well.
    rig.send(write_data_blocks(0xF8, block));
    CHECK_EQ(rig.rom(0xF8, 8), Bytes(8, 0x00));
}

// The cipher works on 8 bytes at a time, but a payload may end anywhere. The reader has to keep
// the odd bytes until the next payload completes them.
void header_block_split_across_payloads()
{
    Rig rig(blank_flash());
    rig.send(command_block(code_key_request));
    const Bytes image = pattern(512, 5);
    Bytes sent = image;
    encipher_header(rig.status(0, 8).data(), sent.data());
    // 252 = 31 * 8 + 4: the cipher blocks up to 248 can be programmed, and 4 bytes are left over.
    rig.send(write_data_blocks(0, slice(sent, 0, 252)));
    CHECK_EQ(rig.rom(248, 4), Bytes(4, 0xFF));  // half a cipher block waits
    // The first 4 of these 260 bytes complete the waiting cipher block; the other 256 lie beyond
    // the header and are stored as sent.
    rig.send(write_data_blocks(252, slice(sent, 252, 260)));
    CHECK_EQ(rig.rom(0, 512), image);
}

void key_requests_hand_out_keys()
{
    Rig random_rig(blank_flash(), ReaderConfig{});
    random_rig.send(command_block(code_key_request));
    const Bytes first = random_rig.status(0, reply_size);
    random_rig.send(command_block(code_key_request));
    const Bytes second = random_rig.status(0, reply_size);
    // Two random 8-byte keys could be equal only by a chance too small to matter.
    CHECK(slice(first, 0, 8) != slice(second, 0, 8));
    CHECK(slice(first, 8, reply_size - 8) == Bytes(reply_size - 8, 0));

    Rig fixed_rig(blank_flash());
    // A fixed key is handed out again at each request, and each request still counts.
    for (int i = 0; i < 2; ++i) {
        fixed_rig.send(command_block(code_key_request));
        CHECK_EQ(fixed_rig.status(0, 8), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    }
    CHECK_EQ(fixed_rig.reader.stats().key_requests, 2u);
}

void status_file_layout()
{
    ReaderConfig config;
    config.firmware = "NGP TEST";
    Rig rig(Cartridge::none(), config);
    const Bytes fw = rig.status(firmware_offset, 1024);
    CHECK_EQ(fw.size(), 1024u);
    CHECK(slice(fw, 0, 8) == Bytes({'N', 'G', 'P', ' ', 'T', 'E', 'S', 'T'}));
    // The firmware text is padded with zeros: 8 characters and 1016 zeros fill the 1024 bytes
    // read.
    CHECK(slice(fw, 8, 1016) == Bytes(1016, 0));
    // Reads stop at the end of the file: 100 bytes are left at the first offset, none at the
    // second. status gives an empty result for an error too, so size 0 alone does not tell the two
    // apart.
    CHECK_EQ(rig.status(status_file_size - 100, 1024).size(), 100u);
    CHECK_EQ(rig.status(status_file_size, 1024).size(), 0u);
}

void cartridge_models()
{
    current_case() = "rom mirrored through the address space";
    const Bytes image = pattern(0x100000, 11);
    Rig rom(Cartridge::rom(image, std::nullopt, std::nullopt));
    // Reads the last 1024 bytes of each of the four copies, where a wrong mirror size would show.
    for (std::uint32_t base : {0u, 0x100000u, 0x200000u, 0x300000u})
        CHECK_EQ(rom.rom(base + 0xFFC00, 1024), slice(image, 0xFFC00, 1024));
    rom.send(write_byte_blocks(sector_erase_steps(0, 0)) + write_data_blocks(0x1000, Bytes(8, 0)));
    CHECK_EQ(rom.rom(0, 0x2000), slice(image, 0, 0x2000));
    CHECK(rom.log_lines("erase").empty());

    current_case() = "odd-sized rom padded to its chip size";
    const Bytes small = pattern(779, 2);
    Rig odd(Cartridge::rom(small, std::nullopt, std::nullopt));
    // The 779 bytes are filled up to 1024 with 245 bytes of FF, and the copies follow one another
    // at that size, so the second starts at 1024.
    const Bytes first = odd.rom(0, 2048);
    CHECK_EQ(slice(first, 0, 779), small);
    CHECK_EQ(slice(first, 779, 1024 - 779), Bytes(1024 - 779, 0xFF));
    CHECK_EQ(slice(first, 1024, 779), small);

    current_case() = "rom answers ID mode with its own bytes only when given";
    // The two chips get different device bytes, so an answer from the wrong chip would be noticed.
    Rig ids(Cartridge::rom(image, ChipId{0x98, 0x2C, 0}, ChipId{0x98, 0xAB, 0}));
    ids.send(write_byte_blocks(id_mode_steps(0)) + write_byte_blocks(id_mode_steps(0x200000)));
    CHECK_EQ(ids.rom(0, 2), Bytes({0x98, 0x2C}));
    CHECK_EQ(ids.rom(0x200000, 2), Bytes({0x98, 0xAB}));
    ids.send(write_byte_blocks(reset_steps(0)));
    CHECK_EQ(ids.rom(0, 2), slice(image, 0, 2));

    current_case() = "no cartridge reads FF";
    Rig none(Cartridge::none());
    // With no cartridge, commands and write data are accepted by the reader and change nothing.
    none.send(write_byte_blocks(id_mode_steps(0)) + write_data_blocks(0, Bytes(8, 0)));
    CHECK_EQ(none.rom(0, 4096), Bytes(4096, 0xFF));
    CHECK_EQ(none.read_byte(0), 0xFF);
}

void fault_switches()
{
    current_case() = "drop every 2nd command file";
    ReaderConfig drop = Rig::fixed_key_config();
    drop.faults.drop_every = 2;
    Rig d(blank_flash(), drop);
    // Each file programs one byte. Files 2 and 4 are dropped, so bytes 1 and 3 stay FF, and the
    // log marks the file with dropped=1.
    for (std::uint8_t i = 0; i < 4; ++i)
        d.send(write_data_blocks(0x1000 + i, {0x00}));
    CHECK_EQ(d.rom(0x1000, 4), Bytes({0x00, 0xFF, 0x00, 0xFF}));
    CHECK_EQ(d.log_lines("cmd")[1], std::string("cmd seq=2 blocks=1 bytes=512 dropped=1"));
    CHECK_EQ(d.reader.stats().dropped_files, 2u);

    current_case() = "unplugged after 2 command files";
    ReaderConfig unplug = Rig::fixed_key_config();
    unplug.faults.unplug_after = 2;
    Rig u(blank_flash(), unplug);
    u.send(write_data_blocks(0x1000, {0x00}));
    CHECK(u.reader.plugged());
    // The second file is still carried out; the reader is gone only after it. The third is neither
    // carried out nor counted.
    u.send(write_data_blocks(0x1001, {0x00}));
    CHECK(!u.reader.plugged());
    u.send(write_data_blocks(0x1002, {0x00}));
    Bytes buffer(16);
    CHECK_EQ(u.reader.read_cartridge(0, buffer.data(), 16), -EIO);
    CHECK_EQ(u.reader.read_status(0, buffer.data(), 16), -EIO);
    CHECK_EQ(u.reader.stats().command_files, 2u);
    // The reader now answers with -EIO, so the result has to be read from the cartridge itself.
    CHECK_EQ(u.cartridge.contents()[0x1001], 0x00);
    CHECK_EQ(u.cartridge.contents()[0x1002], 0xFF);

    current_case() = "short reads after N bytes";
    ReaderConfig shortened = Rig::fixed_key_config();
    shortened.faults.short_read_after = 1500;
    Rig s(blank_flash(), shortened);
    // The limit counts bytes over all reads. After 1024 of the 1500, 476 are left for the second
    // read; once they are used up, a read of 1024 bytes gets 512.
    CHECK_EQ(s.rom(0, 1024).size(), 1024u);
    CHECK_EQ(s.rom(1024, 1024).size(), 476u);
    CHECK_EQ(s.rom(2048, 1024).size(), 512u);

    current_case() = "status file unreadable";
    // status_unreadable makes the whole file fail, while reply_unreadable hits only the reply at
    // its start and leaves the firmware text readable.
    for (bool whole : {true, false}) {
        ReaderConfig c = Rig::fixed_key_config();
        (whole ? c.faults.status_unreadable : c.faults.reply_unreadable) = true;
        Rig r(blank_flash(), c);
        CHECK_EQ(r.reader.read_status(0, buffer.data(), 16), -EIO);
        CHECK_EQ(r.reader.read_status(firmware_offset, buffer.data(), 16), whole ? -EIO : 16);
        CHECK_EQ(r.log_lines("read")[0],
                 std::string("read file=V-DRIVER.DMP offset=0 length=16 got=0 error=EIO"));
    }

    current_case() = "key reply unreadable";
    ReaderConfig keyless = Rig::fixed_key_config();
    keyless.faults.key_unreadable = true;
    Rig k(blank_flash(), keyless);
    CHECK_EQ(k.read_byte(0), 0xFF);  // before any key request, replies are readable
    k.send(command_block(code_key_request));
    // Only the reply that holds a key fails; the firmware text in the same file can still be read.
    CHECK_EQ(k.reader.read_status(0, buffer.data(), 16), -EIO);
    CHECK_EQ(k.status(firmware_offset, 3), Bytes({'N', 'G', 'P'}));
    CHECK_EQ(k.read_byte(0), 0xFF);  // a read byte replaces the key and is readable again

    current_case() = "corrupt writes";
    ReaderConfig corrupt = Rig::fixed_key_config();
    corrupt.faults.corrupt_writes = true;
    Rig c(blank_flash(), corrupt);
    // 1004 = 2 * 502, so the second block starts at index 502. The fault flips bit 0 in the first
    // byte of each block and leaves the other bytes as sent.
    const Bytes data = pattern(1004, 1);  // two blocks
    c.send(write_data_blocks(0x1000, data));
    Bytes expected = data;
    expected[0] ^= 0x01;
    expected[502] ^= 0x01;
    CHECK_EQ(c.rom(0x1000, data.size()), expected);
}

}  // namespace

int main()
{
    run_case("CRC matches the known block", crc_matches_known_block);
    run_case("bad blocks are skipped and counted", bad_blocks_are_skipped_and_counted);
    run_case("blocks are logged as sent", blocks_are_logged_as_sent);
    run_case("read byte replies what the cartridge shows",
             read_byte_replies_what_the_cartridge_shows);
    run_case("an erase is polled through read byte", erase_is_polled_through_read_byte);
    run_case("a pair of erases overlaps", a_pair_of_erases_overlaps);
    run_case("programming takes its time", programming_takes_its_time);
    run_case("an erase runs on while the other chip programs",
             an_erase_runs_on_while_the_other_chip_programs);
    run_case("write data programs old AND new", write_data_programs_old_and_new);
    run_case("the header is deciphered under the last key",
             header_is_deciphered_under_the_last_key);
    run_case("header known vector", header_known_vector);
    run_case("a header block split across payloads", header_block_split_across_payloads);
    run_case("key requests hand out keys", key_requests_hand_out_keys);
    run_case("status file layout", status_file_layout);
    run_case("cartridge models", cartridge_models);
    run_case("fault switches", fault_switches);
    return finish();
}
