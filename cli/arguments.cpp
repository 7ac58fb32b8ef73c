#include "cli/arguments.h"

#include "cli/verbs.h"

#include <QCommandLineParser>

#include <algorithm>

namespace harvell::cli {

namespace {

const QCommandLineOption device_option(QStringLiteral("device"),
                                       QStringLiteral("the reader's drive is mounted at DIR"),
                                       QStringLiteral("DIR"));
const QCommandLineOption check_option(QStringLiteral("check"),
                                      QStringLiteral("flash: read the cartridge back"));
const QCommandLineOption help_option({QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("show this text"));
const QCommandLineOption version_option(QStringLiteral("version"),
                                        QStringLiteral("show the version"));

// The parser's own message names an unknown option without its dashes; the user typed them.
QString unknown_option_error(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QString name = parser.unknownOptionNames().value(0);
    for (const QString& argument : arguments) {
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        QString bare = typed;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (typed.startsWith(QLatin1Char('-')) && bare == name)
            return QStringLiteral("unknown option '%1'").arg(typed);
    }
    return QStringLiteral("unknown option '%1'").arg(name);
}

// Checks the operands and options against what the verb takes.
void check_verb(Invocation& call, const QString& name, QStringList operands)
{
    call.verb = find_verb(name);
    if (!call.verb) {
        call.error = QStringLiteral("unknown command '%1'").arg(name);
        return;
    }
    const int wanted = call.verb->operand ? 1 : 0;
    if (operands.size() < wanted)
        call.error = QStringLiteral("'%1' needs a %2 argument")
                         .arg(name, QLatin1String(call.verb->operand));
    else if (operands.size() > wanted)
        call.error = QStringLiteral("unexpected argument '%1'").arg(operands.at(wanted));
    else if (call.check && !call.verb->takes_check)
        call.error = QStringLiteral("'%1' does not take --check").arg(name);
    else if (wanted == 1)
        call.file = operands.first();
    if (!call.error.isEmpty())
        call.verb = nullptr;
}

}  // namespace

Invocation parse_arguments(const QStringList& arguments)
{
    Invocation call;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({device_option, check_option, help_option, version_option});
    // The parser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("harvell-cli")} + arguments)) {
        call.error = parser.unknownOptionNames().isEmpty()
            ? QStringLiteral("option '--device' needs a directory")
            : unknown_option_error(parser, arguments);
        return call;
    }
    call.help = parser.isSet(help_option);
    call.version = parser.isSet(version_option);
    if (call.help || call.version)
        return call;
    call.check = parser.isSet(check_option);
    if (parser.isSet(device_option)) {
        call.device_dir = parser.value(device_option);
        if (call.device_dir.isEmpty()) {
            call.error = QStringLiteral("option '--device' needs a directory");
            return call;
        }
    }
    QStringList words = parser.positionalArguments();  // the verb and its operands
    if (words.isEmpty()) {
        call.error = QStringLiteral("no command given");
        return call;
    }
    const QString name = words.takeFirst();
    check_verb(call, name, words);
    return call;
}

QString usage_text()
{
    QString usage;
    QString commands;
    auto command_of = [](const Verb& verb) {
        return QLatin1String(verb.name)
            + (verb.operand ? QLatin1Char(' ') + QLatin1String(verb.operand) : QString());
    };
    int column = 14;  // as wide as the options' column, wider where a command needs it
    for (const Verb& verb : verbs())
        column = std::max(column, int(command_of(verb).size()) + 2);
    for (const Verb& verb : verbs()) {
        const QString operand
            = verb.operand ? QLatin1Char(' ') + QLatin1String(verb.operand) : QString();
        const QString check = verb.takes_check ? QStringLiteral(" [--check]") : QString();
        usage += QStringLiteral("%1 harvell-cli [--device DIR] %2%3%4\n")
                     .arg(usage.isEmpty() ? QStringLiteral("Usage:") : QStringLiteral("   or:"),
                          QLatin1String(verb.name), operand, check);
        commands += QStringLiteral("  %1%2\n")
                        .arg(command_of(verb).leftJustified(column), QLatin1String(verb.summary));
    }
    return usage
        + QStringLiteral("   or: harvell-cli --help | --version\n"
                         "\n"
                         "Commands:\n")
        + commands
        + QStringLiteral(
               "\n"
               "Options:\n"
               "  --device DIR  the reader's drive is mounted at DIR: no drive scan, no label "
               "test\n"
               "                (the reader's firmware string is still checked)\n"
               "  --check       flash: read the cartridge back afterwards and compare it with "
               "FILE\n"
               "  --help        show this text\n"
               "  --version     show the version\n"
               "\n"
               "Without --device the reader is found as the window finds it; HARVELL_DRIVES lists\n"
               "directories to examine first.\n"
               "identify needs no reader.\n"
               "Exit status: 0 success, 1 failure (info: no reader or no cartridge; identify:\n"
               "FILE could not be read), 2 wrong usage.\n");
}

}  // namespace harvell::cli
