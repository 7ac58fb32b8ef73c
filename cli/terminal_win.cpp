#include "cli/terminal.h"

#include <io.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

std::FILE* null_stream()
{
    static std::FILE* const stream = std::fopen("NUL", "w");
    return stream;
}

}  // namespace harvell::cli
