/*
 * Blowfish's key schedule and its encryption of one 64-bit block, held as two 32-bit halves.
 * blowfish_init must fill a state before blowfish_encipher can use it, and calls blowfish_encipher
 * itself to derive the subkeys. Enciphering leaves the state unchanged, so one schedule serves
 * many blocks.
 */
#include "cart/blowfish_constants.h"
#include "cart/header_cipher.h"

#include <cstring>

namespace harvell {
namespace {

constexpr int blowfish_rounds = 16;

std::uint32_t feistel(const BlowfishState& state, std::uint32_t x)
{
    const std::uint32_t a = (x >> 24) & 0xFFu;
    const std::uint32_t b = (x >> 16) & 0xFFu;
    const std::uint32_t c = (x >> 8) & 0xFFu;
    const std::uint32_t d = x & 0xFFu;
    return ((state.s[0][a] + state.s[1][b]) ^ state.s[2][c]) + state.s[3][d];
}

}  // namespace

void blowfish_init(BlowfishState& state, const std::uint8_t* key, int key_length)
{
    std::memcpy(state.p, blowfish_initial_p, sizeof state.p);
    std::memcpy(state.s, blowfish_initial_s, sizeof state.s);

    // The key is used cyclically, four bytes per P entry, most significant byte first.
    int next = 0;
    // key_length must be at least 1, as the index wraps modulo it; an 8-byte key goes round nine
    // times to cover the 72 bytes of P.
    for (std::uint32_t& entry : state.p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | key[next];
            next = (next + 1) % key_length;
        }
        entry ^= word;
    }

    // Each result is stored and also fed into the next call, which already uses the entries
    // replaced so far; P must therefore come before the boxes.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        blowfish_encipher(state, left, right);
        state.p[i] = left;
        state.p[i + 1] = right;
    }
    for (auto& box : state.s) {
        for (int i = 0; i < 256; i += 2) {
            blowfish_encipher(state, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void blowfish_encipher(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int round = 0; round < blowfish_rounds; round += 2) {
        l ^= state.p[round];
        r ^= feistel(state, l);
        r ^= state.p[round + 1];
        l ^= feistel(state, r);
    }
    // The last exchange is undone by writing the halves back crosswise.
    left = r ^ state.p[17];
    right = l ^ state.p[16];
}

}  // namespace harvell
