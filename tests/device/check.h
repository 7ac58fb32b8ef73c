// A small test runner for the Qt-free device layer: named cases, CHECK macros that report
// file, line and both values, exit code 0 / 1, and 77 for a skipped program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace check {

// Checks add to one shared failure count and let the test carry on; run compares that count before
// and after each case to get its verdict, then derives the exit code. The macros pass their source
// text and position to record or equal, which report to stderr, while the verdict lines go to
// stdout. The counter is a static local of an inline function, so all source files of one program
// share it.
inline int& failures()
{
    static int count = 0;
    return count;
}

template <typename T> std::string show(const T& value)
{
    std::ostringstream out;
    // Streams print byte types as characters, so they are shown in hex; going through uint8_t
    // first keeps a negative char at two digits, 0x98 and not 0xffffff98.
    if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char>)
        out << "0x" << std::hex << static_cast<unsigned>(static_cast<std::uint8_t>(value));
    else if constexpr (std::is_enum_v<T>)
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}

inline bool record(bool ok, const char* what, const char* file, int line)
{
    if (!ok) {
        ++failures();
        std::fprintf(stderr, "  FAILED %s:%d: %s\n", file, line, what);
    }
    return ok;
}

template <typename A, typename B>
bool equal(const A& actual, const B& expected, const char* actual_text, const char* expected_text,
           const char* file, int line)
{
    if (actual == expected)
        return true;
    ++failures();
    std::fprintf(stderr, "  FAILED %s:%d: %s == %s\n    actual:   %s\n    expected: %s\n", file,
                 line, actual_text, expected_text, show(actual).c_str(), show(expected).c_str());
    return false;
}

struct Case {
    const char* name;
    void (*run)();
};

inline int run(const std::vector<Case>& cases)
{
    int failed_cases = 0;
    for (const Case& c : cases) {
        // Three failed checks in one case raise the count by three but make one failed case.
        const int before = failures();
        c.run();
        const bool ok = failures() == before;
        failed_cases += ok ? 0 : 1;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", c.name);
    }
    std::printf("%zu cases, %d failed\n", cases.size(), failed_cases);
    return failed_cases == 0 ? 0 : 1;
}

[[noreturn]] inline void skip_program(const char* reason)
{
    std::printf("SKIP: %s\n", reason);
    std::exit(77);
}

}  // namespace check

#define CHECK(cond) ::check::record(static_cast<bool>(cond), #cond, __FILE__, __LINE__)
// The arguments are bound to references, so each is evaluated once even though its value is both
// compared and printed.
#define CHECK_EQ(actual, expected)                                                                 \
    ::check::equal((actual), (expected), #actual, #expected, __FILE__, __LINE__)
