// How Dump and identify word the known-dump check: the image's CRC-32 and SHA-1, one verdict
// line per database, and the hint about played cartridges when no database knows the image.
#pragma once

#include <QStringList>

#include <cstdint>

namespace harvell {

struct ImageCheck;

// `size`: the image's size in bytes.
QStringList known_dump_lines(const ImageCheck& check, std::uint32_t size);

// One line per database the program carries, with its version where it has one and how many
// dumps it lists, as an About box names them.
QStringList database_lines();

}  // namespace harvell
