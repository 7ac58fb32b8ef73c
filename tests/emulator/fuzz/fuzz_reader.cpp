// libFuzzer target: whatever bytes the host writes as command files, the reader must carry
// on. Input: one configuration byte, a 16-bit split point, then two command files.
#include "emulator/reader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

using namespace harvell::emulator;

namespace {

class FixedClock : public Clock {
public:
    std::uint64_t now_ms() override { return now += 7; }
    void spend_us(std::uint64_t us) override { now += us / 1000; }
    std::uint64_t now = 0;
};

// Configuration bits: 0-1 model (flash, rom, none, none), 2 corrupt writes, 3 drop every
// 3rd file, 4-5 busy reads, 6 never ready, 7 short reads.
Cartridge make_cartridge(std::uint8_t config)
{
    const ChipTiming timing{static_cast<std::uint32_t>(config >> 4 & 3), 0, (config & 0x40) != 0};
    switch (config & 3) {
    case 0: return Cartridge::flash({}, 0x85, timing);
    case 1:
        return Cartridge::rom(std::vector<std::uint8_t>(0x1000, 0x5A), ChipId{0x98, 0x2C, 0},
                              std::nullopt);
    default: return Cartridge::none();
    }
}

// A fresh cartridge per input, copied into storage that is reused: allocating 4 MiB anew
// for every input would cost more than the input itself.
Cartridge& fresh_cartridge(std::uint8_t config)
{
    static std::map<int, Cartridge> pristine;
    static Cartridge work = Cartridge::none();
    const int kind = (config & 3) == 0 ? config & 0x73 : config & 3;  // timing matters for flash
    auto it = pristine.find(kind);
    if (it == pristine.end())
        it = pristine.emplace(kind, make_cartridge(config)).first;
    work = it->second;
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t config = data[0];
    const std::size_t split = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::uint8_t* first = data + 3;
    const std::uint8_t* second = first + split;
    const std::size_t second_size = size - 3 - split;

    ReaderConfig reader_config;
    reader_config.fixed_key = HeaderKey{1, 2, 3, 4, 5, 6, 7, 8};
    reader_config.faults.corrupt_writes = (config & 4) != 0;
    reader_config.faults.drop_every = (config & 8) ? 3 : 0;
    reader_config.faults.short_read_after
        = (config & 0x80) ? std::optional<std::uint64_t>(100) : std::nullopt;
    Cartridge& cartridge = fresh_cartridge(config);
    EventLog log;  // not opened: formats lines, writes nothing
    FixedClock clock;
    Reader reader(cartridge, reader_config, log, clock);

    std::vector<std::uint8_t> out(reply_size);
    reader.run_command_file(first, split);
    reader.read_status(0, out.data(), out.size());
    reader.read_cartridge(static_cast<std::uint64_t>(config) << 14, out.data(), 256);
    reader.run_command_file(second, second_size);
    reader.read_status(firmware_offset - 8, out.data(), 64);
    reader.read_cartridge(cartridge_size - 100, out.data(), 256);
    return 0;
}
