// Cartridge images on disk: loading a ROM or initial flash contents, saving the contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harvell::emulator {

// Reads the whole file; false with a message when it cannot be read or holds more than
// `max_size` bytes.
bool load_image(const std::string& path, std::size_t max_size, std::vector<std::uint8_t>& image,
                std::string& error);

// Writes `data` to `path` through a temporary file and a rename, so a reader of `path`
// never sees half a file.
bool save_image(const std::string& path, const std::vector<std::uint8_t>& data, std::string& error);

}  // namespace harvell::emulator
