#include "gui.h"

namespace harvell {

// The Info command (reader, flash type, cartridge) runs here, in the window's thread, and
// writes its report into the console. It arrives with the jobs layer; until then Info does
// nothing.
void Gui::status()
{
}

}  // namespace harvell
