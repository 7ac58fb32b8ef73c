// The emulator's event log: one line per event, flushed at once so that a test reading the
// file while the daemon runs sees every event that has happened.
#pragma once

#include <cstdio>
#include <string>

namespace harvell::emulator {

class EventLog {
public:
    EventLog() = default;  // logs nothing until opened
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool open(const std::string& path);
    void write(const std::string& line);

private:
    std::FILE* file_ = nullptr;
};

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace harvell::emulator
