// How the jobs' own lines write addresses and sizes: addresses in hex as datasheets give them,
// sizes in one style everywhere (KiB where they are whole, else bytes).
#pragma once

#include <QString>

#include <cstdint>

namespace harvell {

// "0x1F0000": upper-case digits, at least six of them (the cartridge's address width).
QString hex_address(std::uint32_t address);
// "512 KiB", or "1000 bytes" for a size that is not a whole number of KiB.
QString size_text(std::uint32_t bytes);
// The Flash job's SIZE line in its own form, as it has always been written: "512KB", or "1000B".
QString size_field(std::uint32_t bytes);

}  // namespace harvell
