// What harvell-cli needs of the operating system's console.
#pragma once

#include <QString>

#include <cstdio>

namespace harvell::cli {

bool is_terminal(std::FILE* stream);

// Writes `text` as it is to `stream`, so that a terminal shows it and a file or a pipe gets it
// as text: in the system's encoding on Linux; on Windows through the console's own wide-character
// output when it is a console, else in UTF-8 (the ANSI code page cannot hold Japanese).
// 0 once the stream took it all, else the C library's error number of why not (a full disk, a
// pipe whose reader has gone).
int write_text(std::FILE* stream, const QString& text);

// A reader of the output that goes away (`harvell-cli flash FILE | head -3`) must not end the
// program half-way through a job: writes to it then fail, and fail quietly.
void ignore_closed_output();

}  // namespace harvell::cli
