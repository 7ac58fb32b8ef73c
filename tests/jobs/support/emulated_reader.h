// The emulated reader, mounted for one test: a thin Qt face on EmulatorMount.
#pragma once

#include "i18n/language.h"
#include "job_record.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace harvell::test {

class EmulatorMount;

class EmulatedReader {
public:
    // Mounts the emulator with `options` (ngp-reader-emu's own).
    explicit EmulatedReader(const QStringList& options);
    ~EmulatedReader();
    EmulatedReader(const EmulatedReader&) = delete;
    EmulatedReader& operator=(const EmulatedReader&) = delete;

    bool mounted() const;
    QString root() const;
    // The emulator's event log so far, one event per entry.
    QStringList log() const;
    // Unmounts; the daemon's exit code.
    int stop();
    // What went wrong when it did not mount, with the daemon's output.
    QString error() const;

private:
    std::unique_ptr<EmulatorMount> mount_;
};

// Whether FUSE can be used here; tests exit with 77 (skipped) when it cannot.
bool fuse_available();

}  // namespace harvell::test

// main() of a test that needs the emulator: skipped (exit 77) without FUSE. The jobs speak
// English, with its plural forms, whatever the system's language.
#define HARVELL_EMULATOR_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        harvell::test::use_own_data_folder();                                                      \
        QCoreApplication app(argc, argv);                                                          \
        const harvell::Translation english(QStringLiteral("en"));                                 \
        if (!harvell::test::fuse_available())                                                      \
            return 77;                                                                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
