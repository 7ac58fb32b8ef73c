// How the jobs' own lines write addresses and sizes: addresses in hex as datasheets give them,
// sizes in KB where they are whole kilobytes.
#pragma once

#include <QString>

#include <cstdint>

namespace harvell {

// "0x1F0000": upper-case digits, at least six of them (the cartridge's address width).
QString hex_address(std::uint32_t address);
// "512KB", or "1000B" for a size that is not a whole number of kilobytes.
QString size_text(std::uint32_t bytes);

}  // namespace harvell
