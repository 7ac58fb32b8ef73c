#include "cli/terminal.h"

#include <unistd.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

}  // namespace harvell::cli
