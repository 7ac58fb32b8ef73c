// identify_cart over arbitrary cartridge heads. The input is cut or zero-padded to one head, kept
// in a heap block of exactly that size so that any read past it is caught.
#include "cart/crc32.h"
#include "cart/identify.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace harvell;

    std::unique_ptr<std::uint8_t[]> head(new std::uint8_t[cart_head_size]());
    std::memcpy(head.get(), data, std::min(size, std::size_t(cart_head_size)));

    CartInfo info;
    if (!identify_cart(head.get(), info)) {
        // A refused head leaves the caller's record as it was.
        require(!info.found && info.size == 0 && info.header_title.isNull()
                && info.title.isNull());
        return 0;
    }

    require(info.game_id >= 0 && info.game_id <= 0xFFFF);
    require(info.system_code >= 0 && info.system_code <= 0xFF);
    // Twelve bytes at most, each shown as itself or as a four-character escape; nothing a
    // terminal or a console would take for a control.
    require(info.header_title.size() <= 12 * 4 && info.licence.size() <= 28 * 4);
    for (const QString* text : {&info.header_title, &info.licence})
        require(std::all_of(text->begin(), text->end(),
                            [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }));
    if (info.found) {
        require(info.size > 0 && info.size <= 0x400000);
        require(!info.title.isEmpty() && !info.description.isEmpty());
    } else {
        require(!info.found && info.size == 0);
        require(info.title == info.header_title && info.description == info.header_title);
    }

    const int by_crc = size_by_crc(crc32(cart_head_size, head.get()));
    require(by_crc >= 0 && by_crc <= 0x400000);
    return 0;
}
