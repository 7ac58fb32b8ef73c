// The window's two button patterns: idle (commands on, Stop off) and busy (the reverse).
#pragma once

#include "app/gui.h"

#include <QPushButton>

namespace harvell::test {

inline bool idle(const Gui& gui)
{
    return gui.info_button->isEnabled() && gui.dump_button->isEnabled()
        && gui.flash_button->isEnabled() && !gui.stop_button->isEnabled();
}

inline bool busy(const Gui& gui)
{
    return !gui.info_button->isEnabled() && !gui.dump_button->isEnabled()
        && !gui.flash_button->isEnabled() && gui.stop_button->isEnabled();
}

}  // namespace harvell::test
