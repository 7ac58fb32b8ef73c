#include "cart/catalogue.h"

namespace harvell {

const KnownDump* find_known_dump(std::uint32_t image_crc)
{
    for (std::size_t i = 0; i < known_dumps_count; ++i) {
        if (known_dumps[i].image_crc == image_crc)
            return &known_dumps[i];
    }
    return nullptr;
}

}  // namespace harvell
