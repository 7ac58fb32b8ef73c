#include "cli/terminal.h"

#include <csignal>

#include <unistd.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

void ignore_closed_output()
{
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace harvell::cli
