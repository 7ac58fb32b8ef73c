// Harvell: reads and writes Neo Geo Pocket cartridges through a USB reader/writer.
#include "app/gui.h"
#include "app/scan_arguments.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before QApplication, which removes the options it knows from the vector.
    harvell::scan_arguments(argc, argv);

    QApplication app(argc, argv);
    // Where the style does not exist the call changes nothing and the default style stays.
    QApplication::setStyle(QStringLiteral("macintosh"));
    QCoreApplication::setOrganizationName(QStringLiteral("Dummy Project"));
    QCoreApplication::setApplicationName(QStringLiteral("Dummy name"));

    harvell::Session& session = harvell::Session::program();
    session.set_listed_drives(harvell::drives_listed_in_environment());
    // The "FW:" lines of every discovery go to standard output, which the window does not show.
    session.set_discovery_observer([](const harvell::Discovery& discovery) {
        std::fputs(harvell::firmware_lines(discovery).c_str(), stdout);
        std::fflush(stdout);
    });

    harvell::Gui gui;
    gui.show();
    const int result = app.exec();
    // The window was closed: a job still running is stopped and waited for before anything
    // it reports to is destroyed.
    gui.finish_jobs();
    return result;
}
