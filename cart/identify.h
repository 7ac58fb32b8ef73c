// Recognising a cartridge from its first 1024 bytes and naming it from the catalogue.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace harvell {

struct GameRecord;

constexpr int cart_head_size = 1024;

struct CartInfo {
    bool found = false;  // a catalogue row matched
    int game_id = 0;
    std::uint32_t size = 0;  // bytes of the image, from the matched row; 0 unless `found`
    int system_code = 0;     // 0x10: colour
    QString header_title;
    QByteArray header_title_bytes;  // the title as the header holds it, up to its first NUL
    QString title;
    QString description;
};

// False (and `info` untouched) when the head carries no licence text.
bool identify_cart(const std::uint8_t* head, CartInfo& info);

// Image size the catalogue gives for a CRC-32 of the first 1024 bytes; 0 when unknown.
int size_by_crc(std::uint32_t head_crc);

// The catalogue's game for the game id in `head` (1024 bytes); null when the head carries no
// licence text or the catalogue does not know the id.
const GameRecord* game_by_header_id(const std::uint8_t* head);

}  // namespace harvell
