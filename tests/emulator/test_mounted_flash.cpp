// A flash cartridge through the mounted files: ID mode, erases polled as the host polls
// them, the header deciphered on its way in, NOR programming, saving the contents.
#include "mounted.h"

#include <signal.h>

using namespace harvell::test;

namespace {

// Starts the emulator once per flash type and reads the ids through the cartridge file. Only chip
// 0 enters ID mode, so the test also shows that each chip keeps its own mode.
void id_mode_shows_flash_ids()
{
    // type_option goes on the command line and type is the byte expected at id address 3. One row
    // gives plain hex, another a 0x prefix.
    struct Row {
        const char* type_option;  // nullptr: default
        std::uint8_t type;
    };
    const Row rows[] = {{nullptr, 0x85}, {"83", 0x83}, {"0x81", 0x81}};
    for (const Row& row : rows) {
        current_case() = "flash ID mode, type " + show(row.type);
        EmulatorMount emu;
        const Bytes initial = pattern(0x400000, 4);
        CHECK(write_file(emu.work_file("initial.bin"), initial));
        std::vector<std::string> options = {"--rom", emu.work_file("initial.bin")};
        if (row.type_option)
            options.insert(options.end(), {"--type", row.type_option});
        if (!CHECK(emu.start(options)))
            continue;
        Host host{emu};
        CHECK_EQ(host.cartridge(0, 1024), slice(initial, 0, 1024));
        // Both sequences travel in one command file. The reset comes first, so that ID mode is
        // entered from plain data reading.
        host.send(write_byte_blocks(reset_steps(0)) + write_byte_blocks(id_mode_steps(0)));
        const Bytes id = host.cartridge(0, 1024);
        CHECK(id.size() == 1024 && id[0] == 0x98 && id[1] == 0x2F && id[3] == row.type);
        CHECK_EQ(host.cartridge(0x200000, 16), slice(initial, 0x200000, 16));  // chip 1 reads data
        // Leaving ID mode must also work when the reset's bus cycles arrive in separate command
        // files.
        for (const Step& s : reset_steps(0))
            host.send(std::vector<Step>{s});  // one file each
        CHECK_EQ(host.cartridge(0, 1024), slice(initial, 0, 1024));
        CHECK_EQ(emu.stop(), 0);
    }
}

void sector_erase_as_the_host_polls_it()
{
    struct Row {
        int index;
        std::uint32_t sector, size;
    };
    // The rows cover the first sector of each chip, an 8 KiB sector and the cartridge's last
    // sector. Index 35 is the first sector of chip 1, so a chip has 35; the index only names the
    // case.
    const Row rows[] = {{0, 0x000000, 0x10000},
                        {32, 0x1F8000, 0x2000},
                        {35, 0x200000, 0x10000},
                        {69, 0x3FC000, 0x4000}};
    for (const Row& row : rows) {
        current_case() = "erase sector " + std::to_string(row.index);
        EmulatorMount emu;
        // In an image of zeros, the FF of an erased byte stands out from its untouched neighbours.
        const Bytes initial(0x400000, 0x00);
        CHECK(write_file(emu.work_file("zero.bin"), initial));
        if (!CHECK(emu.start({"--rom", emu.work_file("zero.bin"), "--busy-reads", "4"})))
            continue;
        Host host{emu};
        // Bit 21 of the address picks the chip: 0x1F8000 gives base 0, 0x3FC000 gives 0x200000.
        const std::uint32_t base = row.sector & 0x200000;
        CHECK(host.send(sector_erase_steps(base, row.sector)));
        CHECK_EQ(host.wait_ready(base), 3);  // four toggling reads, then two equal ones
        CHECK(host.send(reset_steps(base)));
        CHECK_EQ(host.cartridge(row.sector, row.size), Bytes(row.size, 0xFF));
        // Sector 0 has nothing below it, and the unsigned 0 - 1024 would wrap round to a huge
        // address.
        if (row.sector)
            CHECK_EQ(host.cartridge(row.sector - 1024, 1024), Bytes(1024, 0x00));
        // The last sector ends at 0x3FC000 + 0x4000 = 0x400000, the end of the cartridge, so
        // nothing follows it.
        if (row.sector + row.size < 0x400000)
            CHECK_EQ(host.cartridge(row.sector + row.size, 1024), Bytes(1024, 0x00));
        const std::vector<LogLine> erases = emu.log("erase");
        CHECK_EQ(erases.size(), 1u);
        if (!erases.empty()) {
            CHECK_EQ(erases[0].number("chip"), base ? 1u : 0u);
            CHECK_EQ(erases[0].hex("sector"), row.sector);
        }
        CHECK_EQ(emu.stop(), 0);
    }
}

void pair_erase_runs_both_chips_at_once()
{
    EmulatorMount emu({"--busy-reads", "6"});
    if (!CHECK(emu.mounted()))
        return;
    Host host{emu};
    // A fresh cartridge reads FF already, so without these zeros the erases would leave no trace
    // in the data.
    host.send(write_data_blocks(0x1F0000, Bytes(8, 0)) + write_data_blocks(0x3F0000, Bytes(8, 0)));
    CHECK(host.send(sector_erase_steps(0, 0x1F0000)));
    CHECK(host.send(sector_erase_steps(0x200000, 0x3F0000)));
    // wait_ready counts pairs of reads, the final equal pair included: six busy reads make three
    // toggling pairs, and the fourth pair agrees.
    CHECK_EQ(host.wait_ready(0), 4);
    // The same count here shows that polling chip 0 used up none of chip 1's busy reads.
    CHECK_EQ(host.wait_ready(0x200000), 4);  // chip 1 was busy all along
    CHECK_EQ(host.cartridge(0x1F0000, 8), Bytes(8, 0xFF));
    CHECK_EQ(host.cartridge(0x3F0000, 8), Bytes(8, 0xFF));
    std::vector<std::string> erases;
    for (const LogLine& l : emu.log("erase"))
        erases.push_back(l.text);
    CHECK(erases
          == std::vector<std::string>(
              {"erase chip=0 sector=0x1F0000", "erase chip=1 sector=0x3F0000"}));
    CHECK_EQ(emu.stop(), 0);
}

void dump_file_shows_erase_status()
{
    EmulatorMount emu({"--never-ready"});
    if (!CHECK(emu.mounted()))
        return;
    Host host{emu};
    host.send(sector_erase_steps(0, 0x10000));
    // While its erase runs, chip 0 gives status bytes in place of data, a new one for each byte
    // read.
    const Bytes status = host.cartridge(0x10000, 16);
    CHECK_EQ(status.size(), 16u);
    for (std::size_t i = 1; i < status.size(); ++i)
        CHECK_EQ((status[i] ^ status[i - 1]) & 0x40, 0x40);   // DQ6 toggles on every read
    CHECK_EQ(host.cartridge(0x200000, 16), Bytes(16, 0xFF));  // chip 1 is not busy
    // This erase does not end, so wait_ready gives up after 50 polls and returns -1.
    CHECK_EQ(host.wait_ready(0, 50), -1);
    CHECK_EQ(emu.stop(), 0);
}

// The flash job's transfer: key request, header enciphered by the host, 64 KiB chunks of
// write data; the cartridge holds the plain image.
void header_arrives_enciphered_and_is_stored_plain()
{
    EmulatorMount emu({});
    if (!CHECK(emu.mounted()))
        return;
    Host host{emu};
    const Bytes image = pattern(0x20000, 7);
    // The key has to be fetched before the header is enciphered, since the reader deciphers under
    // the key it handed out last.
    const Bytes key = host.key();
    CHECK_EQ(key.size(), 8u);
    // Only this copy is enciphered; image stays plain for the comparison with the cartridge.
    Bytes sent = image;
    encipher_header(key.data(), sent.data());
    for (std::uint32_t offset = 0; offset < image.size(); offset += 0x10000) {
        const Bytes file = write_data_blocks(offset, slice(sent, offset, 0x10000));
        // A block carries up to 502 bytes: 130 full blocks take 65260 of the 65536, and one more
        // holds the last 276.
        CHECK_EQ(file.size(), 131u * 512);
        CHECK(host.send(file));
    }
    CHECK_EQ(host.cartridge(0, image.size()), image);
    const std::vector<LogLine> blocks = emu.log("block");
    // The second chunk's last block starts at 0x10000 + 130 * 502 = 0x1FEEC. i counts from 0
    // within a file, and seq=4 means that two command files came before the two chunks.
    CHECK_EQ(blocks.back().text, std::string("block seq=4 i=130 code=0408 addr=01FEEC len=276"));
    CHECK_EQ(emu.stop(), 0);
}

void writing_without_erase_shows()
{
    EmulatorMount emu;
    CHECK(write_file(emu.work_file("f0.bin"), Bytes(0x400000, 0xF0)));
    if (!CHECK(emu.start({"--rom", emu.work_file("f0.bin")})))
        return;
    Host host{emu};
    // Programming can only clear bits, so the result is old AND new: 0xF0 & 0x3C = 0x30.
    host.send(write_data_blocks(0x8000, Bytes(1024, 0x3C)));
    CHECK_EQ(host.cartridge(0x8000, 1024), Bytes(1024, 0x30));
    CHECK_EQ(emu.stop(), 0);
}

void contents_saved_on_signal_and_exit()
{
    EmulatorMount emu;
    const std::string saved = emu.work_file("saved.bin");
    if (!CHECK(emu.start({"--save", saved})))
        return;
    Host host{emu};
    host.send(write_data_blocks(0x300000, {0x12, 0x34}));
    CHECK(emu.signal(SIGUSR1));
    // The daemon handles the signal in its own time, so the file is read only once the save has
    // been logged.
    CHECK(emu.wait_for_log([](const LogLine& l) { return l.kind == "save"; }));
    Bytes contents = read_file(saved);
    CHECK_EQ(contents.size(), 0x400000u);
    if (contents.size() == 0x400000)
        CHECK_EQ(slice(contents, 0x300000, 3), Bytes({0x12, 0x34, 0xFF}));

    // This byte is written after the first save, so only the save on exit can bring it into the
    // file.
    host.send(write_data_blocks(0x300002, {0x56}));
    CHECK_EQ(emu.stop(), 0);
    contents = read_file(saved);
    CHECK_EQ(contents.size(), 0x400000u);
    if (contents.size() == 0x400000)
        CHECK_EQ(slice(contents, 0x300000, 3), Bytes({0x12, 0x34, 0x56}));
    CHECK_EQ(emu.log("save").size(), 2u);
}

}  // namespace

int main()
{
    MOUNTED_TEST_SKIP_WITHOUT_FUSE();
    run_case("ID mode shows the flash ids", id_mode_shows_flash_ids);
    run_case("sector erase as the host polls it", sector_erase_as_the_host_polls_it);
    run_case("a pair erase runs both chips at once", pair_erase_runs_both_chips_at_once);
    run_case("DUMP.ROM shows the erase status", dump_file_shows_erase_status);
    run_case("the header arrives enciphered and is stored plain",
             header_arrives_enciphered_and_is_stored_plain);
    run_case("writing without erase shows", writing_without_erase_shows);
    run_case("contents saved on SIGUSR1 and on exit", contents_saved_on_signal_and_exit);
    return finish();
}
