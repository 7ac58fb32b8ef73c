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
    QCommandLineOption lang{QStringLiteral("lang"), language_option_description(),
                            QStringLiteral("LANG")};

    // A switch, which takes no value ("-check=1" is refused).
    bool takes_no_value(const QString& name) const
    {
        for (const QCommandLineOption* option : {&check, &help, &version})
            if (option->names().contains(name))
                return true;
        return false;
    }

    Parser()
    {
        // "-check" as the program has always taken it, and the CLI's "--check".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(WindowCommandLine::tr(
            "Reads and writes Neo Geo Pocket cartridges through a USB reader/writer."));
        parser.addOptions({check, lang, help, version});
    }
};

// The name the parser gives an option: "check" of "--check", "-check" or "-check=1", "-check" of
// "---check".
QString bare_name(const QString& argument)
{
    const QString name = argument.section(QLatin1Char('='), 0, 0);
    return name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
}

}  // namespace

WindowCommandLine read_command_line(const QStringList& arguments)
{
    WindowCommandLine line;
    if (arguments.isEmpty())
        return line;
    Parser p;
    // Parsing goes on past an unknown option, so what is known is still found; what went wrong
    // is kept as values here, and made into text by unknown_arguments() once the language the
    // line asks for is installed.
    p.parser.parse(arguments);
    for (const QString& name : p.parser.optionNames()) {
        if (p.help.names().contains(name))
            line.request = WindowCommandLine::Request::help;
        else if (p.version.names().contains(name))
            line.request = WindowCommandLine::Request::version;
        if (line.request != WindowCommandLine::Request::run)
            break;
    }
    line.check = p.parser.isSet(p.check);
    line.language = p.parser.value(p.lang);
    line.unknown_options = p.parser.unknownOptionNames();
    line.operands = p.parser.positionalArguments();
    // The parser says what went wrong with a value only in words of the language installed
    // now; the options it refused are found again here, as the user typed them.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QString name = bare_name(argument);
        if (argument.startsWith(QLatin1Char('-')) && p.lang.names().contains(name)
            && !argument.contains(QLatin1Char('='))) {
            if (i + 1 == arguments.size())
                line.value_missing = typed;
            ++i;  // its value, whatever it looks like
        } else if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('='))
                   && p.takes_no_value(name)) {
            line.values_refused << typed;
        }
    }
    return line;
}

QString unknown_arguments(const WindowCommandLine& line, const QStringList& left)
{
    // What QApplication left, but for the program's name: an unknown option or an operand is
    // reported only where it is still there, each operand as often as it is left.
    QStringList left_names;
    QStringList left_over = left.mid(1);
    for (const QString& argument : left_over)
        if (argument.startsWith(QLatin1Char('-')))
            left_names << bare_name(argument);
    QStringList unknown;
    for (const QString& name : line.unknown_options)
        if (left_names.contains(name))
            unknown << name;

    QStringList problems;
    for (const QString& option : line.values_refused)
        problems << WindowCommandLine::tr("Unexpected value after '%1'.").arg(option);
    if (!line.value_missing.isEmpty())
        problems << WindowCommandLine::tr("Missing value after '%1'.").arg(line.value_missing);
    if (unknown.size() == 1)
        problems << WindowCommandLine::tr("Unknown option '%1'.").arg(unknown.first());
    else if (unknown.size() > 1)
        //: %1 lists the options, separated by commas.
        problems << WindowCommandLine::tr("Unknown options: %1.")
                        .arg(unknown.join(QStringLiteral(", ")));
    // The first operand left is the file; any other is unexpected.
    left_over.removeOne(file_argument(line, left));
    for (const QString& operand : line.operands)
        if (left_over.removeOne(operand))
            problems << WindowCommandLine::tr("Unexpected argument '%1'.").arg(operand);
    return problems.join(QLatin1Char(' '));
}

QString file_argument(const WindowCommandLine& line, const QStringList& left)
{
    for (const QString& argument : left.mid(1))
        if (line.operands.contains(argument))
            return argument;
    return QString();
}

QString help_text()
{
    Parser p;
    // The parser's usage line names the program as it was started; the page names it as
    // installed.
    const QString options = p.parser.helpText().section(QLatin1Char('\n'), 1);
    return QStringLiteral("%1\n%2\n%3\n")
        .arg(WindowCommandLine::tr("Usage: harvell [options] [FILE]"), options,
             WindowCommandLine::tr("FILE, a ROM file or a save file (.ngf), is offered for "
                                   "flashing or restoring, through the same questions as the "
                                   "buttons.\nHARVELL_DRIVES names the reader's folder when the "
                                   "drive scan cannot find it."));
}

}  // namespace harvell
