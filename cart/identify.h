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
    int version = 0;         // the game's version byte
    // The header's texts are bytes a cartridge chose: they are kept as data (visible_bytes()),
    // so that no title can end a line or send a terminal code.
    QString licence;       // the console's licence text, as far as the header holds it
    QString header_title;  // up to its first zero byte
    QByteArray header_title_bytes;  // the title as the header holds it, up to its first zero byte
    QString title;
    QString description;
    // Named from the game id alone: the catalogue's row for the head's CRC-32 is not the
    // game's image, so nothing but the id says it is that game (a homebrew game may reuse it).
    bool named_by_id_alone = false;
    // With a name from the game id: the CRC-32 of the game's whole image, which confirms the
    // name where a dump's image has it.
    std::uint32_t game_image_crc = 0;
};

// False (and `info` untouched) when the head carries no licence text.
bool identify_cart(const std::uint8_t* head, CartInfo& info);

// Image size the catalogue gives for a CRC-32 of the first 1024 bytes; 0 when unknown.
int size_by_crc(std::uint32_t head_crc);

// The catalogue's game for the game id in `head` (1024 bytes); null when the head carries no
// licence text or the catalogue does not know the id.
const GameRecord* game_by_header_id(const std::uint8_t* head);

}  // namespace harvell
