// The chip probe over an in-memory reader: the command files of an ID read and the ID bytes it
// returns (also after a short or failed read). The dump's probe of both chips, which needs
// chips that change mode, is tested against the emulated reader (tests/jobs).
#include "check.h"
#include "device/chip_probe.h"
#include "fake_platform.h"

#include <cstdio>

using namespace harvell;
using harvell::test::Block;
using harvell::test::Bytes;
using harvell::test::decode;
using harvell::test::FakePlatform;
using harvell::test::status_file_with_firmware;

namespace {

const std::string cartridge_path = "R:/DUMP.ROM";

// A found reader whose cartridge data file shows `chip0` at 0 and `chip1` at 0x200000 (maker,
// device, -, type), as chips in ID mode do.
struct Reader {
    FakePlatform platform;
    ReaderLink link{platform};

    explicit Reader(Bytes chip0 = {}, Bytes chip1 = {})
    {
        platform.drive_list.push_back(Drive{"R:", DriveType::Removable, "NGP"});
        platform.files["R:/V-DRIVER.DMP"] = status_file_with_firmware("NGP");
        CHECK(link.find_device("NGP").found());
        Bytes cartridge(0x400000, 0xFF);
        std::copy(chip0.begin(), chip0.end(), cartridge.begin());
        std::copy(chip1.begin(), chip1.end(), cartridge.begin() + 0x200000);
        platform.files[cartridge_path] = cartridge;
        platform.writes.clear();
        platform.read_files.clear();
    }

    std::vector<std::vector<Block>> command_files() const
    {
        std::vector<std::vector<Block>> files;
        for (const Bytes& file : platform.command_files())
            files.push_back(decode(file));
        return files;
    }
};

std::vector<Block> writes(std::uint32_t base, std::vector<std::uint8_t> values)
{
    const std::uint32_t addresses[] = {0x5555, 0x2AAA, 0x5555};
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < values.size(); ++i)
        blocks.push_back({0x0208, base + addresses[i % 3], values[i]});
    return blocks;
}

// The reset after every ID read: three command files of one write each.
std::vector<std::vector<Block>> single_resets(std::uint32_t base)
{
    return {writes(base, {0xAA}), {{0x0208, base + 0x2AAA, 0x55}}, {{0x0208, base + 0x5555, 0xF0}}};
}

std::vector<std::vector<Block>> then(std::vector<std::vector<Block>> first,
                                     const std::vector<std::vector<Block>>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void id_reads_send_their_command_files_and_return_the_bytes()
{
    Reader reader({0x98, 0x2F, 0x00, 0x85}, {0xEC, 0x2C, 0x00, 0x01});
    const FlashIdRead chip0 = read_flash_id(reader.link, 0);
    CHECK(chip0.complete());
    CHECK_EQ(chip0.id.maker, std::uint8_t{0x98});
    CHECK_EQ(chip0.id.device, std::uint8_t{0x2F});
    CHECK_EQ(chip0.id.type, std::uint8_t{0x85});
    CHECK(reader.command_files() == then({writes(0, {0xAA, 0x55, 0x90})}, single_resets(0)));
    CHECK(reader.platform.read_files == std::vector<std::string>{cartridge_path});

    Reader again({}, {0xEC, 0x2C, 0x00, 0x01});
    const FlashIdRead chip1 = read_flash_id(again.link, 0x200000, IdModeEntry::reset_then_id_mode);
    CHECK_EQ(chip1.id.maker, std::uint8_t{0xEC});
    CHECK_EQ(chip1.id.type, std::uint8_t{0x01});
    CHECK(
        again.command_files()
        == then({writes(0x200000, {0xAA, 0x55, 0xF0, 0xAA, 0x55, 0x90})}, single_resets(0x200000)));
}

void a_short_or_failed_read_shows_zeros_and_still_resets()
{
    Reader short_file;
    short_file.platform.files[cartridge_path] = {0x98, 0x2F};
    const FlashIdRead got_two = read_flash_id(short_file.link, 0);
    CHECK_EQ(got_two.count, 2u);
    CHECK(!got_two.complete());
    CHECK_EQ(got_two.id.maker, std::uint8_t{0x98});
    CHECK_EQ(got_two.id.type, std::uint8_t{0});

    Reader no_file;
    no_file.platform.files.erase(cartridge_path);
    const FlashIdRead nothing = read_flash_id(no_file.link, 0);
    CHECK_EQ(nothing.count, 0u);
    CHECK_EQ(nothing.id.maker, std::uint8_t{0});
    CHECK(!classify(nothing.id).writable);
    const auto files = no_file.command_files();
    CHECK((std::vector<std::vector<Block>>(files.end() - 3, files.end()) == single_resets(0)));
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"ID reads send their command files and return the bytes",
         id_reads_send_their_command_files_and_return_the_bytes},
        {"a short or failed read shows zeros and still resets",
         a_short_or_failed_read_shows_zeros_and_still_resets},
    });
}
