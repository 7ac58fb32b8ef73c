#include "cart/image_mirror.h"

#include <cstring>

namespace harvell {

std::uint32_t mirror_period(const std::uint8_t* image, std::uint32_t size)
{
    for (std::uint32_t period = smallest_mirror; period < size; period *= 2) {
        if (size % period != 0)
            return 0;
        // Each copy against the one before it: together they say every copy is the first.
        if (std::memcmp(image, image + period, size - period) == 0)
            return period;
    }
    return 0;
}

}  // namespace harvell
