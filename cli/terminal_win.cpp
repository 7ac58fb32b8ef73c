#include "cli/terminal.h"

#include <io.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

void ignore_closed_output()
{
    // Windows has no SIGPIPE: a write to a closed pipe only fails.
}

}  // namespace harvell::cli
