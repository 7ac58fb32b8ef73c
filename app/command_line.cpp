#include "app/command_line.h"

#include "i18n/language.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace harvell {

namespace {

// The parser every reading of the command line uses, and --help describes.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption check{
        QStringLiteral("check"),
        WindowCommandLine::tr("tick \"Verify after flashing\" at start: Flash then reads the "
                              "cartridge back and compares it with the file")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            WindowCommandLine::tr("show this help and exit")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               WindowCommandLine::tr("show the version and exit")};
    // main() reads it before the rest, so that the window and the errors are in that language.
    QCommandLineOption lang{QStringLiteral("lang"), language_option_description(),
                            QStringLiteral("LANG")};

    Parser()
    {
        // "-check" as the program has always taken it, and the CLI's "--check".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(WindowCommandLine::tr(
            "Reads and writes Neo Geo Pocket cartridges through a USB reader/writer."));
        parser.addOptions({check, lang, help, version});
    }
};

}  // namespace

WindowCommandLine read_command_line(const QStringList& arguments)
{
    WindowCommandLine line;
    if (arguments.isEmpty())
        return line;
    Parser p;
    // Parsing goes on past an unknown option, so what is known is still found.
    QStringList problems;
    if (!p.parser.parse(arguments))
        problems << p.parser.errorText();
    for (const QString& name : p.parser.optionNames()) {
        if (p.help.names().contains(name))
            line.request = WindowCommandLine::Request::help;
        else if (p.version.names().contains(name))
            line.request = WindowCommandLine::Request::version;
        if (line.request != WindowCommandLine::Request::run)
            break;
    }
    line.check = p.parser.isSet(p.check);
    for (const QString& argument : p.parser.positionalArguments())
        problems << WindowCommandLine::tr("Unexpected argument '%1'.").arg(argument);
    line.unknown = problems.join(QLatin1Char(' '));
    return line;
}

QString help_text()
{
    Parser p;
    // The parser's usage line names the program as it was started; the page names it as
    // installed.
    const QString options = p.parser.helpText().section(QLatin1Char('\n'), 1);
    return QStringLiteral("%1\n%2\n%3\n")
        .arg(WindowCommandLine::tr("Usage: harvell [options]"), options,
             WindowCommandLine::tr("HARVELL_DRIVES names the reader's folder when the drive scan "
                                   "cannot find it."));
}

}  // namespace harvell
