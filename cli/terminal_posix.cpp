#include "cli/terminal.h"

#include <unistd.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

std::FILE* null_stream()
{
    static std::FILE* const stream = std::fopen("/dev/null", "w");
    return stream;
}

}  // namespace harvell::cli
