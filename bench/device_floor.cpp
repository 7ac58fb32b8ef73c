// The device layer alone reading DUMP.ROM the way the Dump job does: one unbuffered open per
// 4 KiB block, 1 KiB pieces, closed again. No Qt, no job, no file saved: what is left of a dump
// when everything above the device layer is taken away.
//
//   harvell-bench-device-floor DIR BYTES
//
// Prints "bytes=N got=G".
#include "device/reader_link.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: harvell-bench-device-floor DIR BYTES\n");
        return 2;
    }
    constexpr std::size_t block = 4096;
    const std::string path = std::string(argv[1]) + "/DUMP.ROM";
    const std::size_t size = std::strtoul(argv[2], nullptr, 10);

    const std::unique_ptr<harvell::Platform> platform = harvell::make_system_platform();
    harvell::ReaderLink link(*platform);
    std::vector<std::uint8_t> image(size + block);
    std::size_t got = 0;
    for (std::size_t offset = 0; offset < size; offset += block)
        got += link.read_device_file(path, image.data() + offset, block, std::uint32_t(offset));
    std::printf("bytes=%zu got=%zu\n", size, got);
    return got >= size ? 0 : 1;
}
