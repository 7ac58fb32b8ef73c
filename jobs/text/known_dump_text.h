// How Dump and identify word the known-dump check: the image's CRC-32 and SHA-1, one verdict
// line per database, and the hint about played cartridges when no database knows the image.
#pragma once

#include <QStringList>

#include <cstdint>

namespace harvell {

struct ImageCheck;

// `size`: the image's size in bytes.
QStringList known_dump_lines(const ImageCheck& check, std::uint32_t size);

}  // namespace harvell
