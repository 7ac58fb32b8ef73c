// The built-in game catalogue (catalogue_data.cpp, generated from data/ by tools/gen_catalogue.py).
// Tables are scanned from the first row; where two rows share a key the earlier one wins.
#pragma once

#include <cstddef>
#include <cstdint>

namespace harvell {

struct GameRecord {
    const char* name;     // English name with region
    const char* name_jp;  // UTF-8; may be empty
    std::uint32_t size;
    std::uint32_t image_crc;
    std::uint32_t game_id;
};

struct ImageRecord {
    std::uint32_t image_crc;
    std::uint32_t head_crc;  // CRC-32 of the first 1024 bytes: the lookup key
    std::uint32_t size;
    const char* name;
};

// What KnownDump::game_id holds when the image's game id is not known.
constexpr int no_game_id = -1;

// A known good dump, keyed by the CRC-32 of the whole image.
struct KnownDump {
    std::uint32_t image_crc;
    std::uint32_t size;
    const char* name;
    int game_id;  // the header's game id, or no_game_id
};

extern const GameRecord catalogue_by_id[];
extern const std::size_t catalogue_by_id_count;
extern const ImageRecord catalogue_by_crc[];
extern const std::size_t catalogue_by_crc_count;
// Every catalogue image whose whole-image CRC-32 is known, bad dumps left out.
extern const KnownDump known_dumps[];
extern const std::size_t known_dumps_count;

// The catalogue's game with this game id (the id in the cartridge header), or null.
const GameRecord* find_game_by_id(std::uint32_t game_id);

// The known good dump with this whole-image CRC-32, or null.
const KnownDump* find_known_dump(std::uint32_t image_crc);

}  // namespace harvell
