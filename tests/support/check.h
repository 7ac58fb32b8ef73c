// The test harness of the plain C++ tests (device layer, emulator, the Windows test program):
// named cases, CHECK macros that report file, line, case and both values, and the exit code
// CTest reads (0 passed, 1 failed, 77 skipped). No Qt, so it also builds with mingw-w64.
//
//   CHECK(cond)              records a failure when cond is false; returns cond
//   CHECK_EQ(actual, expect) records a failure, with both values shown, when they differ
//   run_case(name, body)     runs one case; its failures are reported under its name
//   run_cases({{name, body}, ...})   runs a list of cases and returns finish()
//   current_case() = "..."   names what follows (a row of a table of cases)
//   finish()                 prints the summary; the exit code for main
//   skip_program(reason)     exits with 77: the whole program is skipped
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace harvell::test {

inline std::atomic<int>& failure_count()
{
    static std::atomic<int> count{0};
    return count;
}

inline std::string& current_case()
{
    static std::string name;
    return name;
}

namespace detail {

template <class T, class = void> struct printable : std::false_type {
};
template <class T>
struct printable<T,
                 std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {
};

struct Tally {
    int cases = 0;
    int failed_cases = 0;
};

inline Tally& tally()
{
    static Tally t;
    return t;
}

}  // namespace detail

// A value as a failure message shows it: integers also in hex, enums as their number, byte
// vectors as their size and first bytes.
template <class T> std::string show(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
        out << show(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out << +value;
        bool beyond_a_digit = value > 9;
        if constexpr (std::is_signed_v<T>)
            beyond_a_digit = beyond_a_digit || value < 0;
        if (beyond_a_digit)
            out << " (0x" << std::hex << std::uppercase
                << static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)) << ")";
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        out << value.size() << " bytes [" << std::hex << std::uppercase;
        for (std::size_t i = 0; i < value.size() && i < 16; ++i)
            out << (i ? " " : "") << (value[i] < 16 ? "0" : "") << +value[i];
        out << (value.size() > 16 ? " ...]" : "]");
    } else if constexpr (detail::printable<T>::value) {
        out << value;
    } else {
        out << "(a value that cannot be shown)";
    }
    return out.str();
}

inline bool report(bool ok, const char* file, int line, const std::string& what)
{
    if (!ok) {
        ++failure_count();
        std::cerr << file << ":" << line << ": FAIL";
        if (!current_case().empty())
            std::cerr << " [" << current_case() << "]";
        std::cerr << " " << what << std::endl;
    }
    return ok;
}

template <class A, class B>
bool check_equal(const A& actual, const B& expected, const char* actual_text,
                 const char* expected_text, const char* file, int line)
{
    if (actual == expected)
        return true;
    std::string what = std::string(actual_text) + " == " + expected_text
        + "\n    actual:   " + show(actual) + "\n    expected: " + show(expected);
    if constexpr (std::is_same_v<
                      A,
                      std::vector<std::uint8_t>> && std::is_same_v<B, std::vector<std::uint8_t>>) {
        std::size_t i = 0;
        while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
            ++i;
        what += "\n    first difference at byte " + show(i);
    }
    return report(false, file, line, what);
}

// Runs one named case; the checks in it are reported under that name.
inline void run_case(const std::string& name, const std::function<void()>& body)
{
    current_case() = name;
    const int before = failure_count();
    body();
    const bool ok = failure_count() == before;
    ++detail::tally().cases;
    detail::tally().failed_cases += ok ? 0 : 1;
    std::cout << (ok ? "PASS " : "FAIL ") << name << std::endl;
    current_case().clear();
}

// Prints the summary; returns main's exit code: 1 when any check failed, in a case or not.
inline int finish()
{
    const detail::Tally& t = detail::tally();
    if (t.cases > 0)
        std::cout << t.cases << " cases, " << t.failed_cases << " failed" << std::endl;
    const int failures = failure_count().load();
    if (failures > 0)
        std::cerr << failures << " check(s) failed" << std::endl;
    return failures > 0 ? 1 : 0;
}

struct Case {
    std::string name;
    std::function<void()> body;
};

inline int run_cases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        run_case(c.name, c.body);
    return finish();
}

// Skips the whole program (CTest's SKIP_RETURN_CODE 77), e.g. where FUSE is missing.
[[noreturn]] inline void skip_program(const std::string& reason)
{
    std::cout << "SKIP: " << reason << std::endl;
    std::exit(77);
}

}  // namespace harvell::test

#define CHECK(cond) ::harvell::test::report(static_cast<bool>(cond), __FILE__, __LINE__, #cond)
#define CHECK_EQ(actual, expected)                                                                 \
    ::harvell::test::check_equal((actual), (expected), #actual, #expected, __FILE__, __LINE__)
