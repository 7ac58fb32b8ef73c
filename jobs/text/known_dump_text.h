// How Dump and identify word the known-dump check: the image's CRC-32 and SHA-1, one verdict
// line per database, and the hint about played cartridges when no database knows the image
// (nor the image cleaned of its saves).
#pragma once

#include <QStringList>

#include <cstdint>

namespace harvell {

struct ImageCheck;

// `size`: the image's size in bytes. `clean`: the same image with its save blocks taken as
// erased, where they hold data; a database that knows it and not `check`'s image says so.
QStringList known_dump_lines(const ImageCheck& check, std::uint32_t size,
                             const ImageCheck* clean = nullptr);

// The verdict lines alone, one per database, as known_dump_lines() gives them.
QStringList verdict_lines(const ImageCheck& check, std::uint32_t size,
                          const ImageCheck* clean = nullptr);

// Whether `clean` matches a database that `check`'s image does not.
bool clean_matches(const ImageCheck& check, const ImageCheck* clean);

// One line per database the program carries, with its version where it has one and how many
// dumps it lists, as an About box names them.
QStringList database_lines();

}  // namespace harvell
