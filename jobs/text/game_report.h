// Info's game section, for a cartridge in the reader and for a ROM file alike.
#pragma once

#include <QStringList>

namespace harvell {

struct CartInfo;

// "--Game cart information--", then the catalogue's description, title and size where it knows
// the game, else the header's title, then the system.
QStringList game_section(const CartInfo& info);

bool is_color(const CartInfo& info);

// What a dump of this game is named after: the catalogue's English name where it knows the
// game, else the header's title.
QString game_name(const CartInfo& info);

}  // namespace harvell
