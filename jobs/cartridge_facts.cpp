#include "jobs/cartridge_facts.h"

#include "jobs/text/game_report.h"

namespace harvell {

static_assert(header_block_size == cart_head_size, "the header is chip 0's first block");

std::optional<CartInfo> identify_header(const ChipBlock& head)
{
    CartInfo info;
    if (!identify_cart(head.data(), info))
        return std::nullopt;
    return info;
}

QString CartridgeFacts::game_name() const
{
    return game ? harvell::game_name(*game) : QString();
}

std::optional<SaveGame> CartridgeFacts::save_game() const
{
    return game ? std::optional<SaveGame>(save_game_of(*game)) : std::nullopt;
}

std::uint32_t CartridgeFacts::catalogue_size() const
{
    return game && game->found ? game->size : 0;
}

CartridgeFacts learn_cartridge(const CartridgeProbe& probe)
{
    CartridgeFacts facts;
    facts.game = identify_header(probe.header);
    facts.saves = save_blocks(probe, facts.catalogue_size());
    return facts;
}

}  // namespace harvell
