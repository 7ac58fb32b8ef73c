// Whether an image is a known good dump, by each database the program carries: No-Intro's DAT
// data and the catalogue (from MAME's software lists). The databases disagree on many titles,
// so each gives its own verdict.
#pragma once

#include "cart/catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace harvell {

struct DumpDatabase {
    const char* name;     // "No-Intro", "MAME software list"
    const char* version;  // empty when the database has none to show
    const KnownDump* rows;
    std::size_t count;
};

// The databases, in the order their verdicts are reported.
const std::vector<DumpDatabase>& dump_databases();

struct DumpVerdict {
    const DumpDatabase* database = nullptr;
    // The row the image matches, or null. When match->size is less than the image's size, the
    // image's first match->size bytes are that dump (a whole-chip dump of a smaller game).
    const KnownDump* match = nullptr;
    // Only without a match: a row of the header's game at a size larger than the image.
    const KnownDump* larger = nullptr;
};

struct ImageCheck {
    std::uint32_t crc32 = 0;  // of the whole image
    std::string sha1;         // of the whole image, lower-case hex; empty when it cannot be had
    std::vector<DumpVerdict> verdicts;  // one per database, in dump_databases() order

    bool any_match() const;
};

struct CartInfo;

// Whether the image is a known dump of the game `info` names by its game id: a match of the
// game's own image, or of a row of that game id, confirms a name the id alone gave.
bool confirms_game(const ImageCheck& check, const CartInfo& info);

// Checks the whole image, and its prefix of each size a database lists, against every
// database; the header's game id (when the image has a header) finds the larger rows.
ImageCheck check_image(const std::uint8_t* image, std::uint32_t size);
// The same against `databases` in place of dump_databases().
ImageCheck check_image(const std::uint8_t* image, std::uint32_t size,
                       const std::vector<DumpDatabase>& databases);

}  // namespace harvell
