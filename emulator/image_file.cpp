/*
 * Moves whole images between memory and disk, with failures reported as false and a message. A
 * load is bounded by the caller's limit; a save replaces its target only after a complete write.
 */
#include "emulator/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace harvell::emulator {

namespace {

std::string system_error(const std::string& path)
{
    return path + ": " + std::strerror(errno);
}

}  // namespace

bool load_image(const std::string& path, std::size_t max_size, std::vector<std::uint8_t>& image,
                std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = system_error(path);
        return false;
    }
    // The extra byte exposes a file that is too large: with max_size 4, a longer file gives n = 5,
    // where a 4-byte buffer would make it look like an exact fit.
    image.assign(max_size + 1, 0);
    const std::size_t n = std::fread(image.data(), 1, image.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    if (n > max_size) {
        error = path + ": larger than " + std::to_string(max_size) + " bytes";
        return false;
    }
    image.resize(n);
    return true;
}

bool save_image(const std::string& path, const std::vector<std::uint8_t>& data, std::string& error)
{
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = system_error(temp);
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing writes out what is still buffered, so a full disk may show only here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = temp + ": write error";
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message comes before remove(), which may change errno.
        error = system_error(path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace harvell::emulator
