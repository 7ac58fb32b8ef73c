/*
 * Turns a finished cartridge probe into the facts a job works with and the result it reports.
 * learn_cartridge() comes first: it identifies the header, then uses the size known for that game
 * to tell the save blocks. cartridge_result() takes those facts with the same probe and builds the
 * result, map included, from the two alone.
 */
#include "jobs/cartridge_facts.h"

#include "jobs/cartridge_map.h"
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
    // A header can be identified while found is false; the size is then ignored and 0 stands for
    // unknown.
    return game && game->found ? game->size : 0;
}

GameFound game_found(const CartInfo& game)
{
    GameFound found;
    found.name = game_name(game);
    found.color = is_color(game);
    found.game_id = game.game_id;
    found.header_title = game.header_title;
    found.catalogue_size = game.found ? game.size : 0;
    found.saves_of = save_game_of(game);
    return found;
}

CartridgeType cartridge_type(const CartridgeProbe& probe)
{
    switch (probe.kind) {
    case CartridgeKind::empty_slot: return CartridgeType::empty_slot;
    case CartridgeKind::game: return CartridgeType::game;
    case CartridgeKind::flash: return CartridgeType::flash;
    case CartridgeKind::sold_with_game: return CartridgeType::sold_with_game;
    }
    // Any kind without a case above ends here.
    return CartridgeType::unknown;
}

QByteArray header_bytes(const ChipBlock& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size()));
}

CartridgeFacts learn_cartridge(const CartridgeProbe& probe)
{
    CartridgeFacts facts;
    facts.game = identify_header(probe.header);
    // Needs facts.game set already: catalogue_size() reads it and would otherwise give 0 for a
    // known game.
    facts.saves = save_blocks(probe, facts.catalogue_size());
    return facts;
}

JobResult cartridge_result(const CartridgeProbe& probe, const CartridgeFacts& facts)
{
    JobResult result = JobResult::success();
    if (facts.game)
        result.game = game_found(*facts.game);
    result.cartridge = cartridge_type(probe);
    result.header = header_bytes(probe.header);
    // A null game makes the map no_header, with no block marked as the game's.
    result.map = lay_out_cartridge(probe, facts.saves.blocks, facts.game ? &*facts.game : nullptr);
    return result;
}

}  // namespace harvell
