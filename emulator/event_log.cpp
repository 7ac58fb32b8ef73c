/*
 * Keeps an event file that open() empties and write() appends to, line by line, and builds the
 * text of such lines with a printf-style helper; until a file is open, write() does nothing.
 */
#include "emulator/event_log.h"

#include <cstdarg>
#include <vector>

namespace harvell::emulator {

EventLog::~EventLog()
{
    if (file_)
        std::fclose(file_);
}

bool EventLog::open(const std::string& path)
{
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventLog::write(const std::string& line)
{
    if (!file_)
        return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

std::string format(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    std::va_list copy;
    va_copy(copy, args);
    // Measures only. A va_list cannot be walked twice, so this pass uses the copy: "ab%d" with 7
    // gives n = 3 and a 4-byte buffer. An n of 0 or below gives an empty string.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), fmt, args);
    va_end(args);
    return std::string(text.data());
}

}  // namespace harvell::emulator
