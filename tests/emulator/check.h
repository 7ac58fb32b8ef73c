// A minimal test harness for the emulator's plain C++ tests: named cases, checks that
// report file, line and both values, and an exit code for CTest.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace harvell::test {

// A static local in an inline function is one object for the whole program, so every source file
// shares this counter. report() raises it through the reference, run_case() compares it before and
// after a case, and finish() reads the total.
inline int& failure_count()
{
    static int n = 0;
    return n;
}

inline std::string& current_case()
{
    static std::string name;
    return name;
}

template <class T> std::string show(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        out << value.size() << " bytes [" << std::hex << std::uppercase;
        // At most 16 bytes are shown after the full size; the unary plus makes a uint8_t print as
        // a number instead of a character.
        for (std::size_t i = 0; i < value.size() && i < 16; ++i)
            out << (i ? " " : "") << (value[i] < 16 ? "0" : "") << +value[i];
        out << (value.size() > 16 ? " ...]" : "]");
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        out << +value;
        // Decimal and hex differ from 10 upwards, so both are printed. Going through the unsigned
        // type of the same width keeps negatives short: an int8_t of -1 shows as -1 (0xFF).
        if (value > 9 || value < 0)
            out << " (0x" << std::hex << std::uppercase
                << static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)) << ")";
    } else {
        out << value;
    }
    return out.str();
}

inline bool report(bool ok, const char* file, int line, const std::string& what)
{
    if (!ok) {
        ++failure_count();
        std::cerr << file << ":" << line << ": FAIL [" << current_case() << "] " << what << "\n";
    }
    return ok;
}

template <class A, class B>
bool check_equal(const A& a, const B& b, const char* ea, const char* eb, const char* file, int line)
{
    return report(a == b, file, line,
                  std::string(ea) + " == " + eb + ": " + show(a) + " vs " + show(b));
}

// Runs one named case; its checks are reported under that name.
inline void run_case(const std::string& name, const std::function<void()>& body)
{
    current_case() = name;
    const int before = failure_count();
    body();
    std::cout << (failure_count() == before ? "PASS " : "FAIL ") << name << "\n";
}

inline int finish()
{
    if (failure_count())
        std::cerr << failure_count() << " check(s) failed\n";
    // The count itself would not do as an exit status: POSIX passes on its low 8 bits, so 256
    // failures would read as success.
    return failure_count() ? 1 : 0;
}

}  // namespace harvell::test

#define CHECK(cond) ::harvell::test::report(static_cast<bool>(cond), __FILE__, __LINE__, #cond)
#define CHECK_EQ(a, b) ::harvell::test::check_equal((a), (b), #a, #b, __FILE__, __LINE__)
