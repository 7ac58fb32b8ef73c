#include "app/command_line.h"

#include <QCoreApplication>

namespace harvell {

CommandLine read_command_line(const QStringList& arguments)
{
    CommandLine line;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("-check") || arg == QLatin1String("--check"))
            continue;
        if (line.request == CommandLine::Request::run) {
            if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
                line.request = CommandLine::Request::help;
                continue;
            }
            if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
                line.request = CommandLine::Request::version;
                continue;
            }
        }
        line.unknown << arg;
    }
    return line;
}

QString help_text()
{
    return QCoreApplication::translate(
        "harvell",
        "Usage: harvell [--check] [Qt options]\n"
        "Reads and writes Neo Geo Pocket cartridges through a USB reader/writer.\n"
        "\n"
        "  --check, -check  tick \"Verify after flashing\" at start: Flash then reads the\n"
        "                   cartridge back and compares it with the file\n"
        "  -h, --help       show this help and exit\n"
        "  -v, --version    show the version and exit\n"
        "\n"
        "HARVELL_DRIVES names the reader's folder when the drive scan cannot find it.\n");
}

}  // namespace harvell
