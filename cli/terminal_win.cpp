#include "cli/terminal.h"

#include <io.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

}  // namespace harvell::cli
