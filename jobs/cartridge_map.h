// The cartridge as the window draws it: each flash chip block by block, with what each block
// holds as far as the job that made it knows it. Nothing is read for it but, in Info, the save
// blocks and, for a game the catalogue does not know, the blocks that tell how far it reaches;
// a job that wrote the cartridge draws it from what it wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace harvell {

class CartridgeSession;
struct CartInfo;
struct CartridgeProbe;
struct FlashSector;

// What a save block holds.
enum class SaveContent {
    none,      // not a save block
    data,      // a byte that is not 0xFF
    erased,    // every byte 0xFF
    not_read,  // beyond what the job read, or its read came back short
};

struct MapBlock {
    std::uint32_t address = 0;  // from the cartridge's start, chip 1's from 0x200000
    std::uint32_t size = 0;
    bool game = false;          // holds part of the game (see GameBlocks)
    bool is_protected = false;  // its chip protects it: a cartridge sold with its game
    SaveContent save = SaveContent::none;
};

struct MapChip {
    std::uint32_t base = 0;
    std::uint32_t size = 0;
    std::vector<MapBlock> blocks;  // ascending, together the whole chip
};

// How the game's blocks were told.
enum class GameBlocks {
    no_header,         // the cartridge's first block holds no game header: none are the game's
    catalogue,         // those within the size the game catalogue gives for the header's game
    header,            // the catalogue does not know the game: the block holding its header
    protected_blocks,  // the same, on a cartridge sold with its game: the header's block and
                       // those its chips protect, which hold the game
    // The catalogue does not know the game, on a rewritable cartridge: the blocks up to the last
    // byte that is not erased outside the save blocks (game_size: one past it), as read from
    // the cartridge, or as the file that a flash wrote there holds it.
    cartridge_extent,
    file_extent,
};

struct CartridgeMap {
    std::vector<MapChip> chips;  // chip 0 first; none: nothing to draw
    GameBlocks game = GameBlocks::no_header;
    std::uint32_t game_size = 0;  // the catalogue's, or the extent: see GameBlocks

    bool empty() const { return chips.empty(); }
};

// Info reads at most this much of the save blocks to tell data from erased; the blocks beyond
// it stay not_read. It covers a flash cartridge's eight top blocks.
constexpr std::uint32_t map_read_budget = 128 * 1024;

// The chips `probe` found, block by block: the game's blocks from `game` (null: no header),
// `saves` as not_read. Empty when no chip answered.
CartridgeMap lay_out_cartridge(const CartridgeProbe& probe, const std::vector<FlashSector>& saves,
                               const CartInfo* game);

// The save block at `address` holds `bytes` (its whole size): data or erased.
void set_save_content(CartridgeMap& map, std::uint32_t address,
                      const std::vector<std::uint8_t>& bytes);

// Reads the save blocks in ascending order as long as they fit in map_read_budget and tells
// each data or erased. `stop` is asked before each read; false when it said to stop.
bool read_save_contents(CartridgeSession& cart, CartridgeMap& map,
                        const std::function<bool()>& stop);

// Gives a block's bytes for find_game_extent(): fewer than its size when the rest are erased
// (a file that ends there); false when they are not to be had.
using BlockSource = std::function<bool(const FlashSector& block, std::vector<std::uint8_t>& bytes)>;

// The blocks find_game_extent() looks at, from the top down: all but the save blocks, on a map
// drawn with GameBlocks::header; none on any other.
std::vector<FlashSector> extent_blocks(const CartridgeMap& map);

// How far the image of a game the catalogue does not know reaches, on a map drawn with
// GameBlocks::header: the extent_blocks() are taken from `source` until one holds a byte that
// is not erased, and the blocks up to that byte become the game's (`how`: cartridge_extent or
// file_extent). When `source` gives up first, or every block is erased, the map is left as
// it was.
void find_game_extent(CartridgeMap& map, GameBlocks how, const BlockSource& source);

}  // namespace harvell
