#include "cart/identify.h"

#include "cart/catalogue.h"
#include "cart/crc32.h"
#include "cart/visible_text.h"

#include <algorithm>
#include <cstring>

namespace harvell {
namespace {

constexpr int licence_prefix_length = 8;
constexpr int licence_length = 28;
constexpr int game_id_offset = 0x20;
constexpr int version_offset = 0x22;
constexpr int system_code_offset = 0x23;
constexpr int title_offset = 0x24;
constexpr int title_length = 12;

// The console's two licence texts; only their first 8 bytes are tested.
bool has_licence_prefix(const std::uint8_t* head)
{
    return std::memcmp(head, " LICENSE", licence_prefix_length) == 0
        || std::memcmp(head, "COPYRIGH", licence_prefix_length) == 0;
}

// A header field of `length` bytes up to its first zero byte: a field it fills has none.
QByteArray text_field(const std::uint8_t* field, int length)
{
    const auto* bytes = reinterpret_cast<const char*>(field);
    return QByteArray(bytes, int(std::find(bytes, bytes + length, '\0') - bytes));
}

int game_id_in(const std::uint8_t* head)
{
    return head[game_id_offset] + 256 * head[game_id_offset + 1];
}

const ImageRecord* find_by_head_crc(std::uint32_t head_crc)
{
    for (std::size_t i = 0; i < catalogue_by_crc_count; ++i) {
        if (catalogue_by_crc[i].head_crc == head_crc)
            return &catalogue_by_crc[i];
    }
    return nullptr;
}

}  // namespace

bool identify_cart(const std::uint8_t* head, CartInfo& info)
{
    if (!has_licence_prefix(head))
        return false;

    info.game_id = game_id_in(head);
    info.system_code = head[system_code_offset];
    info.version = head[version_offset];
    info.licence = visible_bytes(text_field(head, licence_length));
    info.header_title_bytes = text_field(head + title_offset, title_length);
    info.header_title = visible_bytes(info.header_title_bytes);

    // The id table is asked first: a game it knows is named from it even if its CRC is known too.
    const ImageRecord* image = find_by_head_crc(crc32(cart_head_size, head));
    if (const GameRecord* game = find_game_by_id(std::uint32_t(info.game_id))) {
        info.found = true;
        info.description = QString::fromUtf8(game->name);
        // Western-only releases have no Japanese name; show the English one rather than nothing.
        info.title = game->name_jp[0] != '\0' ? QString::fromUtf8(game->name_jp) : info.description;
        info.size = game->size;
        info.game_image_crc = game->image_crc;
        info.named_by_id_alone = !image || image->image_crc != game->image_crc;
        return true;
    }

    if (image) {
        info.found = true;
        info.title = QString::fromUtf8(image->name);
        info.description = info.title;
        info.size = image->size;
        return true;
    }

    info.title = info.header_title;
    info.description = info.header_title;
    return true;
}

int size_by_crc(std::uint32_t head_crc)
{
    const ImageRecord* image = find_by_head_crc(head_crc);
    return image ? int(image->size) : 0;
}

const GameRecord* game_by_header_id(const std::uint8_t* head)
{
    return has_licence_prefix(head) ? find_game_by_id(std::uint32_t(game_id_in(head))) : nullptr;
}

}  // namespace harvell
