// Info's game section, for a cartridge in the reader and for a ROM file alike.
#pragma once

#include <QStringList>

namespace harvell {

struct CartInfo;

// "--Game cart information--", then the catalogue's description, title and size where it knows
// the game (and the header's title when only the game id names it), else the header's title,
// then the system.
QStringList game_section(const CartInfo& info);

// For a game named from its id alone (CartInfo::named_by_id_alone): says so, and gives the
// header's own title.
QString named_by_id_line(const CartInfo& info);

bool is_color(const CartInfo& info);
// "System: Color" or "System: Monochrome".
QString system_line(const CartInfo& info);

// What a dump of this game is named after: the catalogue's English name where it knows the
// game, else the header's title.
QString game_name(const CartInfo& info);

}  // namespace harvell
