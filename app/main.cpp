// Harvell: reads and writes Neo Geo Pocket cartridges through a USB reader/writer.
#include "app/gui.h"
#include "app/scan_arguments.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>

int main(int argc, char* argv[])
{
    // Before QApplication, which removes the options it knows from the vector.
    harvell::scan_arguments(argc, argv);

    QApplication app(argc, argv);
    // Where the style does not exist the call changes nothing and the default style stays.
    QApplication::setStyle(QStringLiteral("macintosh"));
    QCoreApplication::setOrganizationName(QStringLiteral("Dummy Project"));
    QCoreApplication::setApplicationName(QStringLiteral("Dummy name"));

    harvell::Gui gui;
    gui.show();
    const int result = app.exec();
    // The window was closed: a job still running is stopped and waited for before anything
    // it reports to is destroyed.
    gui.finish_jobs();
    return result;
}
