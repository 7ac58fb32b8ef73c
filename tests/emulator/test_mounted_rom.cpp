// A game cartridge and an empty slot through the mounted files.
#include "mounted.h"

using namespace harvell::test;

namespace {

// A 1 MiB image has to appear four times in the 4 MiB address space, and neither an erase nor
// write data may change it.
void rom_is_mirrored_and_read_only()
{
    EmulatorMount emu;
    const Bytes image = pattern(0x100000, 21);
    CHECK(write_file(emu.work_file("game.ngp"), image));
    if (!CHECK(emu.start({"--cart", "rom", "--rom", emu.work_file("game.ngp")})))
        return;
    Host host{emu};
    for (std::uint32_t base : {0u, 0x100000u, 0x200000u, 0x300000u})
        CHECK_EQ(host.cartridge(base, 4096), slice(image, 0, 4096));
    // The top address falls on the last byte of the fourth copy: 0x3FFFFF - 0x300000 = 0xFFFFF.
    CHECK_EQ(host.read_byte(0x3FFFFF), image.back());

    host.send(sector_erase_steps(0, 0));
    // A result of 1 means that the very first pair of reads agreed, so the erase command started
    // nothing.
    CHECK_EQ(host.wait_ready(0, 10), 1);  // never busy
    host.send(write_data_blocks(0x1000, Bytes(1024, 0x00)));
    CHECK_EQ(host.cartridge(0, 0x2000), slice(image, 0, 0x2000));
    CHECK(emu.log("erase").empty());
    CHECK_EQ(emu.stop(), 0);
}

void rom_id_mode_only_when_given()
{
    struct Row {
        const char* name;
        std::vector<std::string> id_option;
        // These are the bytes expected at addresses 0 and 1 of each chip after the ID mode
        // command. With -1 the chip must go on showing the image.
        int chip0_maker, chip0_device, chip1_maker, chip1_device;  // -1: data
    };
    const Row rows[] = {
        {"no id", {}, -1, -1, -1, -1},
        {"chip 0 id", {"--id", "98:2C"}, 0x98, 0x2C, -1, -1},
        {"both chips", {"--id", "98:2C,98:2D"}, 0x98, 0x2C, 0x98, 0x2D},
    };
    for (const Row& row : rows) {
        current_case() = std::string("rom id mode: ") + row.name;
        EmulatorMount emu;
        // The image fills both chips, so expect can look up addresses from 0x200000 on in it
        // directly, with no mirroring to work out.
        const Bytes image = pattern(0x400000, 3);
        CHECK(write_file(emu.work_file("game.ngp"), image));
        std::vector<std::string> options = {"--cart", "rom", "--rom", emu.work_file("game.ngp")};
        options.insert(options.end(), row.id_option.begin(), row.id_option.end());
        if (!CHECK(emu.start(options)))
            continue;
        Host host{emu};
        // Both chips get the command in every row, so a chip without an id is shown to ignore it.
        host.send(write_byte_blocks(id_mode_steps(0)) + write_byte_blocks(id_mode_steps(0x200000)));
        // Compares the first byte of a read at the address with the id, or with the image when id
        // is negative. at(0) throws if the read came back empty.
        auto expect = [&](std::uint32_t address, int id) {
            CHECK_EQ(int(host.cartridge(address, 1024).at(0)), id < 0 ? int(image[address]) : id);
        };
        expect(0, row.chip0_maker);
        expect(1, row.chip0_device);
        expect(0x200000, row.chip1_maker);
        expect(0x200001, row.chip1_device);
        // Each chip keeps its own mode, so each needs its own reset.
        host.send(write_byte_blocks(reset_steps(0)) + write_byte_blocks(reset_steps(0x200000)));
        CHECK_EQ(host.cartridge(0, 16), slice(image, 0, 16));
        CHECK_EQ(host.cartridge(0x200000, 16), slice(image, 0x200000, 16));
        CHECK_EQ(emu.stop(), 0);
    }
}

void empty_slot_reads_ff()
{
    EmulatorMount emu({"--cart", "none"});
    if (!CHECK(emu.mounted()))
        return;
    Host host{emu};
    CHECK_EQ(host.cartridge(0, 4096), Bytes(4096, 0xFF));
    // With no chip to take the command, the ID mode sequence must leave the slot reading FF.
    host.send(write_byte_blocks(id_mode_steps(0)));
    CHECK_EQ(host.cartridge(0, 4), Bytes(4, 0xFF));
    CHECK_EQ(host.read_byte(0x200000), 0xFF);
    CHECK_EQ(emu.stop(), 0);
}

}  // namespace

int main()
{
    MOUNTED_TEST_SKIP_WITHOUT_FUSE();
    run_case("a rom is mirrored and read-only", rom_is_mirrored_and_read_only);
    run_case("rom ID mode only when given", rom_id_mode_only_when_given);
    run_case("an empty slot reads FF", empty_slot_reads_ff);
    return finish();
}
