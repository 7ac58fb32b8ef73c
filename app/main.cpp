// Harvell: reads and writes Neo Geo Pocket cartridges through a USB reader/writer.
#include "app/command_line.h"
#include "app/main_window.h"
#include "i18n/language.h"
#include "jobs/files/app_places.h"
#include "jobs/files/file_system.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <QString>
#include <QStringList>
#include <memory>

#include <cstdio>
#include <cstdlib>

namespace {

// The program's own texts, in a translation context of their own.
struct WindowMain {
    Q_DECLARE_TR_FUNCTIONS(WindowMain)
};

void print_line(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char* argv[])
{
    // A dump or a backup grown past the file-size limit fails with the system's reason.
    harvell::fail_writes_past_file_size_limit();
    // The line is read once, before QApplication, which needs a display: --help and --version
    // answer without one.
    QStringList raw_arguments;
    for (int i = 0; i < argc; ++i)
        raw_arguments << QString::fromLocal8Bit(argv[i]);
    const harvell::WindowCommandLine line = harvell::read_command_line(raw_arguments);
    switch (line.request) {
    case harvell::WindowCommandLine::Request::help: {
        const QCoreApplication core(argc, argv);
        const harvell::Translation translation(line.language);
        std::fputs(harvell::help_text().toLocal8Bit().constData(), stdout);
        return EXIT_SUCCESS;
    }
    case harvell::WindowCommandLine::Request::version:
        std::printf("harvell %s\n", HARVELL_VERSION);
        return EXIT_SUCCESS;
    case harvell::WindowCommandLine::Request::run: break;
    }

    QApplication app(argc, argv);
    const harvell::Translation translation(line.language);
    // What is left after Qt took its own options is ours or unknown.
    const QString unknown = harvell::unknown_arguments(line, QApplication::arguments());
    if (!unknown.isEmpty())
        //: %1 names the options and arguments the program does not know.
        print_line(
            stderr,
            WindowMain::tr("harvell: %1 Ignored (harvell --help lists the options).").arg(unknown));
    // Where the style does not exist the call changes nothing and the default style stays.
    QApplication::setStyle(QStringLiteral("macintosh"));
    QCoreApplication::setOrganizationName(QStringLiteral("Harvell"));
    QCoreApplication::setApplicationName(QStringLiteral("Harvell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARVELL_VERSION));

    harvell::carry_over_earlier_places();
    const std::unique_ptr<harvell::Platform> platform = harvell::make_system_platform();
    harvell::Session session(*platform);
    session.set_listed_drives(harvell::drives_listed_in_environment());
    // The "FW:" lines of every discovery go to standard output, which the window does not show.
    session.set_discovery_observer([](const harvell::Discovery& discovery) {
        std::fputs(harvell::firmware_lines(discovery).c_str(), stdout);
        std::fflush(stdout);
    });
    harvell::WindowOptions options;
    options.check = line.check;
    options.watch_drives = true;
    harvell::MainWindow window(session, options);
    window.show();
    // harvell FILE: offered once the window has looked at the reader, so that the questions
    // name the cartridge.
    const QString file = harvell::file_argument(line, QApplication::arguments());
    if (!file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file] { window.offer_file(file); });
    const int result = app.exec();
    // The window was closed: a job still running is stopped and waited for before anything
    // it reports to is destroyed. One blocked in a read the reader never answers cannot be
    // stopped; the program ends without it rather than linger with no window.
    if (!window.finish_jobs()) {
        print_line(stderr,
                   WindowMain::tr("harvell: the reader stopped answering and the job under "
                                  "way did not end within %n seconds; ending without it.",
                                  nullptr, harvell::MainWindow::end_grace_ms / 1000));
        std::_Exit(EXIT_FAILURE);
    }
    return result;
}
