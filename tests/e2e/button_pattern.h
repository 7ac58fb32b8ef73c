// The window's two button patterns: idle (commands on, Stop off) and busy (the reverse).
#pragma once

#include "window_parts.h"

namespace harvell::test {

inline bool idle(const WindowParts& w)
{
    return w.info_button->isEnabled() && w.dump_button->isEnabled() && w.flash_button->isEnabled()
        && w.saves_button->isEnabled() && !w.stop_button->isEnabled();
}

inline bool busy(const WindowParts& w)
{
    return !w.info_button->isEnabled() && !w.dump_button->isEnabled()
        && !w.flash_button->isEnabled() && !w.saves_button->isEnabled()
        && w.stop_button->isEnabled();
}

}  // namespace harvell::test
