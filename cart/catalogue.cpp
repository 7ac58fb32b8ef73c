/*
 * Searches the built-in tables linearly by key and returns a pointer into the table itself, so the
 * caller owns nothing and must not free it.
 */
#include "cart/catalogue.h"

namespace harvell {

const GameRecord* find_game_by_id(std::uint32_t game_id)
{
    for (std::size_t i = 0; i < catalogue_by_id_count; ++i) {
        if (catalogue_by_id[i].game_id == game_id)
            return &catalogue_by_id[i];
    }
    return nullptr;
}

const KnownDump* find_known_dump(std::uint32_t image_crc)
{
    for (std::size_t i = 0; i < known_dumps_count; ++i) {
        if (known_dumps[i].image_crc == image_crc)
            return &known_dumps[i];
    }
    return nullptr;
}

}  // namespace harvell
