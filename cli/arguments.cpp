#include "cli/arguments.h"

#include "cli/text_wrap.h"
#include "i18n/language.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace harvell::cli {

namespace {

// This file's texts, in a translation context of their own.
struct ArgumentsText {
    Q_DECLARE_TR_FUNCTIONS(ArgumentsText)
};

// Each option once: the parser reads them and the usage text lists them from here.
QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(
            QStringLiteral("device"),
            ArgumentsText::tr(
                "the reader's drive is mounted at DIR: no drive scan, no label test (the "
                "reader's firmware string is still checked)"),
            QStringLiteral("DIR")),
        QCommandLineOption(
            QStringLiteral("check"),
            ArgumentsText::tr("flash: read the cartridge back afterwards and compare it with "
                              "FILE (the default)")),
        QCommandLineOption(QStringLiteral("no-check"),
                           ArgumentsText::tr("flash: write without reading the cartridge back")),
        QCommandLineOption(
            QStringLiteral("full"),
            ArgumentsText::tr("flash: erase and program every sector FILE covers; without it "
                              "the cartridge is read first and only the sectors that differ "
                              "are rewritten")),
        // Read before the rest of the line (main()), so that its errors are in that language.
        QCommandLineOption(QStringLiteral("lang"), language_option_description(),
                           QStringLiteral("LANG")),
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           ArgumentsText::tr("show this text")),
        QCommandLineOption(QStringLiteral("version"), ArgumentsText::tr("show the version")),
    };
}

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
            return ArgumentsText::tr("unknown option '%1'").arg(typed);
    }
    return ArgumentsText::tr("unknown option '%1'").arg(name);
}

// "FILE" or "FILE.ngf", or nothing for a job that takes no file.
QString operand_of(const JobKind& job)
{
    switch (job.file) {
    case JobFile::none: return QString();
    case JobFile::rom_in:
    case JobFile::rom_out: return QStringLiteral("FILE");
    case JobFile::save_in:
    case JobFile::save_out: return QStringLiteral("FILE.ngf");
    }
    return QString();
}

constexpr int text_width = 80;

// "  LEFT  RIGHT", RIGHT wrapped within the terminal's 80 columns, its later lines under its
// first.
QString two_columns(const QString& left, const QString& right, int column)
{
    const int indent = 2 + column;
    const QStringList lines = wrap_text(right, text_width - indent);
    return QStringLiteral("  ") + left.leftJustified(column)
        + lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' '))) + QLatin1Char('\n');
}

// A paragraph wrapped within the terminal's 80 columns.
QString paragraph(const QString& text)
{
    return wrap_text(text, text_width).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Checks the operands and options against what the job takes. `check_option`: the check
// option given, if any; `full`: whether --full was given.
void check_job(Invocation& call, const QString& name, QStringList operands,
               const QString& check_option, bool full)
{
    call.job = find_job_kind(name);
    if (!call.job) {
        call.error = ArgumentsText::tr("unknown command '%1'").arg(name);
        return;
    }
    const QString operand = operand_of(*call.job);
    const int wanted = operand.isEmpty() ? 0 : 1;
    if (operands.size() < wanted)
        call.error = ArgumentsText::tr("'%1' needs a %2 argument").arg(name, operand);
    else if (operands.size() > wanted)
        call.error = ArgumentsText::tr("unexpected argument '%1'").arg(operands.at(wanted));
    else if (!check_option.isEmpty() && !call.job->takes_check)
        call.error = ArgumentsText::tr("'%1' does not take %2").arg(name, check_option);
    else if (full && !call.job->takes_full)
        call.error = ArgumentsText::tr("'%1' does not take %2").arg(name, QStringLiteral("--full"));
    else if (wanted == 1)
        call.request.file = operands.first();
    if (!call.error.isEmpty())
        call.job = nullptr;
}

}  // namespace

Invocation parse_arguments(const QStringList& arguments)
{
    Invocation call;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<QCommandLineOption> known = options();
    parser.addOptions(known);
    const QCommandLineOption& device = known[0];
    const QCommandLineOption& check = known[1];
    const QCommandLineOption& no_check = known[2];
    const QCommandLineOption& full = known[3];
    // The parser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("harvell-cli")} + arguments)) {
        // Else an option's value is missing, which only the last argument can lack.
        if (!parser.unknownOptionNames().isEmpty())
            call.error = unknown_option_error(parser, arguments);
        else if (arguments.constLast().endsWith(QLatin1String("lang")))
            call.error = ArgumentsText::tr("option '--lang' needs a language");
        else
            call.error = ArgumentsText::tr("option '--device' needs a directory");
        return call;
    }
    call.help = parser.isSet(QStringLiteral("help"));
    call.version = parser.isSet(QStringLiteral("version"));
    if (call.help || call.version)
        return call;
    if (parser.isSet(check) && parser.isSet(no_check)) {
        call.error = ArgumentsText::tr("--check and --no-check contradict each other");
        return call;
    }
    // The check is on unless switched off.
    call.request.check = !parser.isSet(no_check);
    call.request.full = parser.isSet(full);
    const QString check_option = parser.isSet(check) ? QStringLiteral("--check")
        : parser.isSet(no_check)                     ? QStringLiteral("--no-check")
                                                     : QString();
    if (parser.isSet(device)) {
        call.device_dir = parser.value(device);
        if (call.device_dir.isEmpty()) {
            call.error = ArgumentsText::tr("option '--device' needs a directory");
            return call;
        }
    }
    QStringList words = parser.positionalArguments();  // the verb and its operands
    if (words.isEmpty()) {
        call.error = ArgumentsText::tr("no command given");
        return call;
    }
    const QString name = words.takeFirst();
    check_job(call, name, words, check_option, call.request.full);
    return call;
}

QString usage_text()
{
    auto command_of = [](const JobKind& job) {
        const QString operand = operand_of(job);
        return QLatin1String(job.verb)
            + (operand.isEmpty() ? QString() : QLatin1Char(' ') + operand);
    };
    auto option_of = [](const QCommandLineOption& option) {
        QString names = QStringLiteral("--") + option.names().constLast();
        if (!option.valueName().isEmpty())
            names += QLatin1Char(' ') + option.valueName();
        return names;
    };
    const QList<QCommandLineOption> known = options();
    int column = 0;  // one column for the commands and the options
    for (const JobKind& job : job_kinds())
        column = std::max(column, int(command_of(job).size()) + 2);
    for (const QCommandLineOption& option : known)
        column = std::max(column, int(option_of(option).size()) + 2);

    // "or:" for each usage line after the first, under "Usage:", as manual pages made from
    // --help want them.
    const QString first = ArgumentsText::tr("Usage:");
    //: Begins each usage line after the first, which begins with "Usage:".
    const QString next = ArgumentsText::tr("or:").rightJustified(int(first.size()));
    QString usage;
    QString commands;
    for (const JobKind& job : job_kinds()) {
        usage += QStringLiteral("%1 harvell-cli [--device DIR] %2%3%4\n")
                     .arg(usage.isEmpty() ? first : next, command_of(job),
                          job.takes_check ? QStringLiteral(" [--no-check]") : QString(),
                          job.takes_full ? QStringLiteral(" [--full]") : QString());
        commands += two_columns(command_of(job), job_table_text(job.summary), column);
    }
    QString options_text;
    for (const QCommandLineOption& option : known)
        options_text += two_columns(option_of(option), option.description(), column);
    return usage
        + QStringLiteral("%1 harvell-cli --help | --version\n\n%2\n%3\n%4\n%5\n")
              .arg(next, ArgumentsText::tr("Commands:"), commands, ArgumentsText::tr("Options:"),
                   options_text)
        + paragraph(ArgumentsText::tr("Without --device the reader is found as the window finds "
                                      "it; HARVELL_DRIVES lists directories to examine first."))
        + paragraph(ArgumentsText::tr("identify needs no reader."))
        + paragraph(ArgumentsText::tr("Exit status: 0 success, 1 failure (info: no reader or no "
                                      "cartridge; identify: FILE could not be read), 2 wrong "
                                      "usage."));
}

}  // namespace harvell::cli
