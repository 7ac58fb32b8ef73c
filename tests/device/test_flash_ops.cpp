// Flash procedures over an in-memory reader: sector map, what flash IDs mean, erase command
// files and polling, the ready wait's pauses and bound, and write-data blocks byte for byte.
#include "check.h"
#include "device/command_block.h"
#include "device/flash_ops.h"
#include "fake_platform.h"

#include <cstdio>

using namespace harvell;
using harvell::test::Block;
using harvell::test::Bytes;
using harvell::test::decode;
using harvell::test::FakePlatform;
using harvell::test::status_file_with_firmware;

namespace {

// Key of the status file in the fake platform. The reply handler writes to it and some tests erase
// it, so all must use this same path.
const std::string status_path = "R:/V-DRIVER.DMP";

// A reader whose read-byte replies come from `reply` (the n-th read from 0), so a test can
// play a chip that toggles for a while or for ever.
struct Reader {
    // The order of these members matters: link is built from platform and flash from link, and C++
    // initialises members in the order they are declared.
    FakePlatform platform;
    ReaderLink link{platform};
    FlashOps flash{link};
    int reads = 0;
    // The default answers 0xFF every time, so the first two reads agree and a wait ends as ready
    // without a pause.
    std::function<std::uint8_t(int)> reply = [](int) { return std::uint8_t{0xFF}; };

    // Seeds a drive and its status file so that the link can find the device, then clears the
    // recorded writes so that tests see only their own commands. The handler captures this, so a
    // Reader must stay where it was built: a copy's handler would still use the first object's
    // reply and count.
    Reader()
    {
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files[status_path] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        platform.writes.clear();
        platform.on_command = [this](FakePlatform& p, const Bytes& file) {
            // Matches a file of exactly one block whose code is 0x0308, low byte first: a read. An
            // erase file has nine blocks and passes by. The count test comes before the indexing
            // because operator[] would bring back a status file that a test has erased.
            if (file.size() == 512 && file[1] == 0x08 && file[2] == 0x03
                && p.files.count(status_path))
                p.files[status_path][0] = reply(reads++);
        };
    }

    // Decodes each file on its own, so comparing the result checks the blocks, their order and
    // where one file ends and the next begins.
    std::vector<std::vector<Block>> command_files() const
    {
        std::vector<std::vector<Block>> files;
        for (const Bytes& file : platform.command_files())
            files.push_back(decode(file));
        return files;
    }
};

// Nine writes in one file: a reset (F0), then the two unlock writes with 80, then unlock again
// with 30 at the sector itself. The unlock addresses are relative to the chip's base, so sector 35
// needs base 0x200000 while sector 34, at 0x1FC000, needs base 0.
std::vector<Block> erase_blocks(std::uint32_t base, std::uint32_t sector)
{
    return {
        {0x0208, base + 0x5555, 0xAA}, {0x0208, base + 0x2AAA, 0x55}, {0x0208, base + 0x5555, 0xF0},
        {0x0208, base + 0x5555, 0xAA}, {0x0208, base + 0x2AAA, 0x55}, {0x0208, base + 0x5555, 0x80},
        {0x0208, base + 0x5555, 0xAA}, {0x0208, base + 0x2AAA, 0x55}, {0x0208, sector, 0x30}};
}

std::vector<Block> reset_blocks(std::uint32_t base)
{
    return {{0x0208, base + 0x5555, 0xAA},
            {0x0208, base + 0x2AAA, 0x55},
            {0x0208, base + 0x5555, 0xF0}};
}

// One read of the wait, which makes two per pass; a chip that is ready at once therefore shows as
// two of these files.
std::vector<Block> poll(std::uint32_t address)
{
    return {{0x0308, address, 0}};
}

void sector_map_entries()
{
    // The entries sit where the size changes and where chip 1 begins. Chip 1 repeats chip 0's
    // layout 35 entries later: sector 31 at 0x1F0000 matches sector 66 at 0x3F0000.
    const std::pair<int, FlashSector> expected[]
        = {{0, {0x000000, 0x10000}}, {1, {0x010000, 0x10000}},  {30, {0x1E0000, 0x10000}},
           {31, {0x1F0000, 0x8000}}, {32, {0x1F8000, 0x2000}},  {33, {0x1FA000, 0x2000}},
           {34, {0x1FC000, 0x4000}}, {35, {0x200000, 0x10000}}, {66, {0x3F0000, 0x8000}},
           {67, {0x3F8000, 0x2000}}, {68, {0x3FA000, 0x2000}},  {69, {0x3FC000, 0x4000}}};
    for (const auto& entry : expected) {
        const FlashSector& sector = sector_map[static_cast<std::size_t>(entry.first)];
        CHECK_EQ(sector.address, entry.second.address);
        CHECK_EQ(sector.size, entry.second.size);
    }
    // Without gaps or overlaps, each chip's sectors cover its 2 MiB.
    std::uint32_t next = 0;
    for (const FlashSector& sector : sector_map) {
        CHECK_EQ(sector.address, next);
        // The end of one sector must be the start of the next: sector 31 ends at 0x1F0000 + 0x8000
        // = 0x1F8000, where sector 32 starts.
        next = sector.address + sector.size;
    }
    CHECK_EQ(next, 0x400000u);
}

// What classify must return for one ID. When present is false, every other expected field is zero,
// false or unnamed.
struct ClassRow {
    FlashId id;
    bool present;
    std::uint32_t size;
    bool flash_cart;
    bool info_section;
    FlashCartType type;
    bool writable;
};

void flash_ids_classified()
{
    constexpr auto unnamed = FlashCartType::unnamed;
    // Size follows the device byte: AB gives 0x80000 under two makers. Being a flash cartridge
    // needs maker 98 and device 2F together, so B0 2F is sized but not writable. The row 2F 98 has
    // the right values swapped, which catches a mix-up of the two bytes.
    const ClassRow rows[] = {
        // The flash cartridge: Info names two types and shows its section above 0x80;
        // Flash takes every type but 0x81.
        {{0x98, 0x2F, 0x85}, true, 0x200000, true, true, FlashCartType::brindle, true},
        {{0x98, 0x2F, 0x83}, true, 0x200000, true, true, FlashCartType::varnok_v1, true},
        {{0x98, 0x2F, 0x84}, true, 0x200000, true, true, unnamed, true},
        {{0x98, 0x2F, 0x81}, true, 0x200000, true, true, unnamed, false},
        {{0x98, 0x2F, 0x80}, true, 0x200000, true, false, unnamed, true},
        {{0x98, 0x2F, 0x00}, true, 0x200000, true, false, unnamed, true},
        // Other known chips: sized, but no flash cartridge.
        {{0x98, 0xAB, 0x85}, true, 0x80000, false, false, unnamed, false},
        {{0xEC, 0x2C, 0x85}, true, 0x100000, false, false, unnamed, false},
        {{0xB0, 0x2F, 0x85}, true, 0x200000, false, false, unnamed, false},
        {{0xEC, 0xAB, 0x00}, true, 0x80000, false, false, unnamed, false},
        // Unknown makers or devices, and what an empty slot or a failed read shows.
        {{0x12, 0x2F, 0x85}, false, 0, false, false, unnamed, false},
        {{0x98, 0x12, 0x85}, false, 0, false, false, unnamed, false},
        {{0x2F, 0x98, 0x85}, false, 0, false, false, unnamed, false},
        {{0xFF, 0xFF, 0xFF}, false, 0, false, false, unnamed, false},
        {{0x00, 0x00, 0x00}, false, 0, false, false, unnamed, false},
    };
    for (const ClassRow& row : rows) {
        std::printf("  row: %02X %02X %02X\n", row.id.maker, row.id.device, row.id.type);
        const FlashIdClass chip = classify(row.id);
        CHECK_EQ(chip.present, row.present);
        CHECK_EQ(chip.size, row.size);
        CHECK_EQ(chip.flash_cart, row.flash_cart);
        CHECK_EQ(chip.info_section, row.info_section);
        CHECK_EQ(chip.type, row.type);
        CHECK_EQ(chip.writable, row.writable);
    }
}

// The call is kept as a function of FlashOps so that each row can run it on a fresh Reader.
struct EraseRow {
    const char* name;
    std::function<EraseOutcome(FlashOps&)> erase;
    std::vector<std::vector<Block>> files;
};

void erase_command_files_and_polls()
{
    const std::vector<EraseRow> rows = {
        {"erase_sector(0)",
         [](FlashOps& f) { return f.erase_sector(0, {}); },
         {erase_blocks(0, 0x000000), poll(0), poll(0), reset_blocks(0)}},
        {"erase_sector(34)",
         [](FlashOps& f) { return f.erase_sector(34, {}); },
         {erase_blocks(0, 0x1FC000), poll(0), poll(0), reset_blocks(0)}},
        {"erase_sector(35)",
         [](FlashOps& f) { return f.erase_sector(35, {}); },
         {erase_blocks(0x200000, 0x200000), poll(0x200000), poll(0x200000),
          reset_blocks(0x200000)}},
        {"erase_sector_pair(31)",
         [](FlashOps& f) { return f.erase_sector_pair(31, {}); },
         {erase_blocks(0, 0x1F0000), erase_blocks(0x200000, 0x3F0000), poll(0), poll(0),
          poll(0x200000), poll(0x200000)}},
    };
    for (const EraseRow& row : rows) {
        std::printf("  row: %s\n", row.name);
        Reader reader;
        CHECK_EQ(row.erase(reader.flash), EraseOutcome::ready);
        CHECK(reader.command_files() == row.files);
        CHECK_EQ(reader.platform.sleeps, 0u);  // first two reads agreed: no pause
    }
}

void ready_wait_polls_until_two_reads_agree()
{
    Reader reader;
    // DQ6 toggles for the first six reads (three passes), then holds.
    reader.reply
        = [](int n) { return n < 6 ? std::uint8_t(n % 2 ? 0x40 : 0x00) : std::uint8_t{0xFF}; };
    CHECK_EQ(reader.flash.wait_flash_ready(0x200000, {}), EraseOutcome::ready);
    CHECK_EQ(reader.reads, 8);
    CHECK_EQ(reader.platform.sleeps, 3u);
    for (const auto& file : reader.command_files())
        CHECK(file == poll(0x200000));
}

void a_never_ready_chip_ends_at_the_bound()
{
    Reader reader;
    reader.reply = [](int n) { return std::uint8_t(n % 2 ? 0x40 : 0x00); };
    std::vector<std::uint64_t> told;  // what the wait's observer heard
    WaitHooks hooks;
    hooks.timeout_ms = 50;
    hooks.waiting = [&told](std::uint64_t elapsed_ms) { told.push_back(elapsed_ms); };
    CHECK_EQ(reader.flash.wait_flash_ready(0, hooks), EraseOutcome::busy_at_bound);
    CHECK(reader.platform.clock_ms >= 50);
    CHECK(reader.platform.clock_ms <= 51);
    CHECK_EQ(reader.platform.sleeps, static_cast<unsigned>(reader.platform.clock_ms));
    // Told after every pause, with the wait's own elapsed time.
    CHECK_EQ(told.size(), std::size_t(reader.platform.sleeps));
    for (std::size_t i = 0; i < told.size(); ++i)
        CHECK_EQ(told[i], std::uint64_t(i + 1));

    // An erase on such a chip tells its caller, and still sends the reset.
    Reader erasing;
    erasing.reply = reader.reply;
    WaitHooks short_bound;
    short_bound.timeout_ms = 20;
    CHECK_EQ(erasing.flash.erase_sector(3, short_bound), EraseOutcome::busy_at_bound);
    const auto files = erasing.command_files();
    CHECK(files.back() == reset_blocks(0));

    // A pair whose chip 0 never settles does not go on to wait for chip 1, and resets both.
    Reader pair;
    pair.reply = reader.reply;
    CHECK_EQ(pair.flash.erase_sector_pair(0, short_bound), EraseOutcome::busy_at_bound);
    const auto pair_files = pair.command_files();
    for (const auto& file : pair_files)
        CHECK(!(file == poll(0x200000)));
    CHECK((std::vector<std::vector<Block>>(pair_files.end() - 2, pair_files.end())
           == std::vector<std::vector<Block>>{reset_blocks(0), reset_blocks(0x200000)}));
}

// A reader that has gone gives no reply: the wait ends after a few passes, long before the bound.
void an_unreadable_status_file_ends_the_wait_early()
{
    Reader reader;
    reader.platform.files.erase(status_path);
    CHECK_EQ(reader.flash.wait_flash_ready(0, {}), EraseOutcome::reader_gone);
    CHECK_EQ(reader.platform.sleeps, 2u);

    // An erase then sends no reset: the reader could not take it.
    Reader erasing;
    erasing.platform.files.erase(status_path);
    CHECK_EQ(erasing.flash.erase_sector(0, {}), EraseOutcome::reader_gone);
    CHECK(erasing.command_files().back() == poll(0));
}

// A stop ends a wait at its next pass: the stop check is asked after every pause, and the erase
// still resets its chip (a pair both chips).
void a_stop_ends_the_wait()
{
    struct Row {
        const char* name;
        std::function<EraseOutcome(FlashOps&, const WaitHooks&)> erase;
        std::vector<std::vector<Block>> last_files;
    };
    const std::vector<Row> rows = {
        {"wait_flash_ready(0)",
         [](FlashOps& f, const WaitHooks& h) { return f.wait_flash_ready(0, h); },
         {poll(0)}},
        {"erase_sector(3)",
         [](FlashOps& f, const WaitHooks& h) { return f.erase_sector(3, h); },
         {reset_blocks(0)}},
        {"erase_sector_pair(2)",
         [](FlashOps& f, const WaitHooks& h) { return f.erase_sector_pair(2, h); },
         {reset_blocks(0), reset_blocks(0x200000)}},
    };
    for (const Row& row : rows) {
        harvell::test::current_case() = row.name;
        Reader reader;
        reader.reply = [](int n) { return std::uint8_t(n % 2 ? 0x40 : 0x00); };
        unsigned asked = 0;
        WaitHooks hooks;
        hooks.stop = [&asked] { return ++asked == 5; };
        CHECK_EQ(row.erase(reader.flash, hooks), EraseOutcome::stopped);
        CHECK_EQ(asked, 5u);
        CHECK_EQ(reader.platform.sleeps, asked);
        const auto files = reader.command_files();
        if (CHECK(files.size() >= row.last_files.size()))
            CHECK((std::vector<std::vector<Block>>(files.end() - long(row.last_files.size()),
                                                   files.end())
                   == row.last_files));
    }
}

void an_erase_that_cannot_be_sent_does_not_wait()
{
    Reader reader;
    reader.platform.refuse_writes = true;
    CHECK_EQ(reader.flash.erase_sector(0, {}), EraseOutcome::not_sent);
    CHECK_EQ(reader.flash.erase_sector_pair(0, {}), EraseOutcome::not_sent);
    CHECK_EQ(reader.platform.sleeps, 0u);
}

void out_of_range_sectors_send_nothing()
{
    Reader reader;
    CHECK_EQ(reader.flash.erase_sector(-1, {}), EraseOutcome::not_sent);
    CHECK_EQ(reader.flash.erase_sector(70, {}), EraseOutcome::not_sent);
    CHECK_EQ(reader.flash.erase_sector_pair(35, {}), EraseOutcome::not_sent);
    CHECK(reader.platform.writes.empty());
}

// Each way a reset or the ID mode reaches the reader: the same cycles, in one command file or
// in one file a write.
void id_mode_and_reset_files()
{
    Reader reader;
    CHECK(send_id_mode(reader.link, 0));
    CHECK(send_reset(reader.link, 0x200000));
    CHECK(send_reset(reader.link, 0, ResetDelivery::single_writes));
    CHECK(send_id_mode(reader.link, 0x200000));
    const std::vector<Block> id_mode
        = {{0x0208, 0x5555, 0xAA}, {0x0208, 0x2AAA, 0x55}, {0x0208, 0x5555, 0x90}};
    std::vector<Block> chip1_id_mode;
    for (const Block& block : id_mode)
        chip1_id_mode.push_back({block.code, block.address + 0x200000, block.value});
    const std::vector<Block> reset = reset_blocks(0);
    const std::vector<std::vector<Block>> expected
        = {id_mode, reset_blocks(0x200000), {reset[0]}, {reset[1]}, {reset[2]}, chip1_id_mode};
    CHECK(reader.command_files() == expected);

    Reader refused;
    refused.platform.refuse_writes = true;
    CHECK(!send_reset(refused.link, 0));
    CHECK(!send_reset(refused.link, 0, ResetDelivery::single_writes));
    CHECK(!send_id_mode(refused.link, 0));
}

// i * 13 alone repeats every 256 bytes, so i >> 9 is added to tell distant stretches apart: byte 0
// is 0 and byte 512 is 1. Data taken from the wrong offset then fails the comparison.
Bytes source_bytes(std::size_t length)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
    return bytes;
}

struct WriteRow {
    std::uint32_t address;
    std::size_t length;
    std::size_t blocks;
    std::uint32_t last_address;
    std::size_t last_length;
};

void write_data_blocks_byte_for_byte()
{
    // A block carries up to 502 bytes. 65536 bytes fill 130 blocks (65260 bytes, 0xFEEC) and leave
    // 276 for the last; 502 and 503 sit on either side of the step from one block to two.
    const WriteRow rows[] = {
        {0x000000, 65536, 131, 0x00FEEC, 276},
        {0x120000, 502, 1, 0x120000, 502},
        {0x120000, 503, 2, 0x120000 + 502, 1},
        {0x3F0000, 1, 1, 0x3F0000, 1},
    };
    for (const WriteRow& row : rows) {
        std::printf("  row: %zu bytes at 0x%06X\n", row.length, static_cast<unsigned>(row.address));
        Reader reader;
        const Bytes source = source_bytes(row.length);
        CHECK(reader.flash.write_data(row.address, source.data(), row.length));
        const auto files = reader.platform.command_files();
        // The file count is tested first, so files[0] is not touched when nothing was written. A
        // wrong size skips the row, as the loop below reads 512 bytes for each expected block.
        if (!CHECK_EQ(files.size(), 1u) || !CHECK_EQ(files[0].size(), row.blocks * 512))
            continue;
        Bytes payloads;
        for (std::size_t j = 0; j < row.blocks; ++j) {
            // Layout of a block: the marker 0x5A, the code in bytes 1 and 2, a 24-bit address in 3
            // to 5, the length in 6 and 7, data from 8, and the CRC in the last two bytes.
            const std::uint8_t* b = files[0].data() + j * 512;
            const std::size_t length = static_cast<std::size_t>(b[6] | b[7] << 8);
            const std::uint32_t address = static_cast<std::uint32_t>(b[3] | b[4] << 8 | b[5] << 16);
            CHECK_EQ(b[0], std::uint8_t{0x5A});
            CHECK_EQ(b[1], std::uint8_t{0x08});
            CHECK_EQ(b[2], std::uint8_t{0x04});
            CHECK_EQ(address, row.address + static_cast<std::uint32_t>(j * 502));
            CHECK_EQ(length, j + 1 < row.blocks ? 502u : row.last_length);
            if (j + 1 == row.blocks)
                CHECK_EQ(address, row.last_address);
            // Room the data leaves is filled with 0xFF up to the CRC: with 276 bytes, that is
            // bytes 284 to 509.
            CHECK(std::all_of(b + 8 + length, b + 510, [](std::uint8_t x) { return x == 0xFF; }));
            const std::uint16_t crc = block_crc16(b);
            // The CRC is stored high byte first, unlike the address and length, which are low byte
            // first.
            CHECK(b[510] == (crc >> 8) && b[511] == (crc & 0xFF));
            payloads.insert(payloads.end(), b + 8, b + 8 + length);
        }
        // Joined in order, the data must equal the source, so no byte is lost, repeated or moved
        // between blocks.
        CHECK(payloads == source);
    }
}

void write_data_of_nothing_writes_an_empty_file()
{
    Reader reader;
    // A null pointer is accepted with length 0, and the call counts as a success: one file goes
    // out, holding no blocks.
    CHECK(reader.flash.write_data(0x1000, nullptr, 0));
    const auto files = reader.platform.command_files();
    CHECK_EQ(files.size(), 1u);
    CHECK(files.at(0).empty());
}

void write_data_beyond_the_staging_buffer_sends_nothing()
{
    Reader reader;
    const Bytes source = source_bytes(max_write_data_length + 1);
    CHECK(!reader.flash.write_data(0, source.data(), source.size()));
    // Checked before the second call, which does write. One byte too many is refused whole, not
    // cut down to the limit, while exactly the limit fills every staging block.
    CHECK(reader.platform.writes.empty());
    CHECK(reader.flash.write_data(0, source.data(), max_write_data_length));
    CHECK_EQ(reader.platform.command_files().at(0).size(), staging_blocks * 512);
}

}  // namespace

int main()
{
    // Cases that need a reader build their own, so none depends on commands another has sent.
    return harvell::test::run_cases({
        {"sector map entries", sector_map_entries},
        {"flash IDs classified", flash_ids_classified},
        {"erase command files and polls", erase_command_files_and_polls},
        {"ready wait polls until two reads agree", ready_wait_polls_until_two_reads_agree},
        {"a never-ready chip ends at the bound", a_never_ready_chip_ends_at_the_bound},
        {"an unreadable status file ends the wait early",
         an_unreadable_status_file_ends_the_wait_early},
        {"a stop ends the wait", a_stop_ends_the_wait},
        {"an erase that cannot be sent does not wait", an_erase_that_cannot_be_sent_does_not_wait},
        {"out-of-range sectors send nothing", out_of_range_sectors_send_nothing},
        {"ID-mode and reset files", id_mode_and_reset_files},
        {"write_data blocks byte for byte", write_data_blocks_byte_for_byte},
        {"write_data of nothing writes an empty file", write_data_of_nothing_writes_an_empty_file},
        {"write_data beyond the staging buffer sends nothing",
         write_data_beyond_the_staging_buffer_sends_nothing},
    });
}
