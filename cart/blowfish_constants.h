// Blowfish's standard initial P-array and S-boxes (generated, see blowfish_constants.cpp).
#pragma once

#include <cstdint>

namespace harvell {

extern const std::uint32_t blowfish_initial_p[18];
extern const std::uint32_t blowfish_initial_s[4][256];

}  // namespace harvell
