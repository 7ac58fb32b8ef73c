#include "cli/arguments.h"

#include "cli/text_wrap.h"
#include "i18n/language.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace harvell::cli {

namespace {

// This file's texts, in a translation context of their own.
struct ArgumentsText {
    Q_DECLARE_TR_FUNCTIONS(ArgumentsText)
};

// The options of every job's switches, each once, in the table's order.
std::vector<const JobSwitch*> all_switches()
{
    std::vector<const JobSwitch*> all;
    for (const JobKind& job : job_kinds())
        for (const JobSwitch& option : job.switches)
            if (std::none_of(all.begin(), all.end(), [&option](const JobSwitch* known) {
                    return qstrcmp(known->name, option.name) == 0;
                }))
                all.push_back(&option);
    return all;
}

// The options of every job's values, each once, in the table's order.
std::vector<const JobValue*> all_values()
{
    std::vector<const JobValue*> all;
    for (const JobKind& job : job_kinds())
        for (const JobValue& option : job.values)
            if (std::none_of(all.begin(), all.end(), [&option](const JobValue* known) {
                    return qstrcmp(known->name, option.name) == 0;
                }))
                all.push_back(&option);
    return all;
}

template <typename Option> QString dashed(const Option& option)
{
    return QStringLiteral("--") + QLatin1String(option.name);
}

template <typename Option> bool takes_option(const std::vector<Option>& own, const Option& option)
{
    return std::any_of(own.begin(), own.end(),
                       [&option](const Option& o) { return qstrcmp(o.name, option.name) == 0; });
}

bool takes_switch(const JobKind& job, const JobSwitch& option)
{
    return takes_option(job.switches, option);
}

bool takes_value(const JobKind& job, const JobValue& option)
{
    return takes_option(job.values, option);
}

// Each option once: the parser reads them and the usage text lists them from here. The jobs'
// switches come from their rows of the job table.
struct Options {
    QCommandLineOption device{
        QStringLiteral("device"),
        ArgumentsText::tr("the reader's drive is mounted at DIR: no drive scan, no label test (the "
                          "reader's firmware string is still checked)"),
        QStringLiteral("DIR")};
    QCommandLineOption lang{QStringLiteral("lang"), language_option_description(),
                            QStringLiteral("LANG")};
    QCommandLineOption json{
        QStringLiteral("json"),
        ArgumentsText::tr("print each line of the job as a JSON object {\"line\": TEXT}, then "
                          "{\"result\": {...}}: success, the file saved, the hashes and verdicts, "
                          "Info's cartridge map; progress stays on standard error")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            ArgumentsText::tr("show this text")};
    QCommandLineOption version{QStringLiteral("version"), ArgumentsText::tr("show the version")};
    std::vector<const JobSwitch*> switches = all_switches();
    std::vector<const JobValue*> values = all_values();

    // In the order the usage text lists them.
    QList<QCommandLineOption> all() const
    {
        QList<QCommandLineOption> options{device};
        for (const JobSwitch* option : switches)
            options << QCommandLineOption(QLatin1String(option->name),
                                          job_table_text(option->description));
        for (const JobValue* option : values)
            options << QCommandLineOption(QLatin1String(option->name),
                                          job_table_text(option->description),
                                          QLatin1String(option->value_name));
        return options << json << lang << help << version;
    }
};

// "device" of "--device=DIR", "-device" or "--device".
QString bare_name(const QString& argument)
{
    QString name = argument.section(QLatin1Char('='), 0, 0);
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

// Whether `argument` is `option` given with a value of its own ("--device=DIR"), or without
// one; `-name` counts as `--name`.
bool names_option(const QString& argument, const QCommandLineOption& option, bool with_value)
{
    return argument.startsWith(QLatin1Char('-'))
        && argument.contains(QLatin1Char('=')) == with_value
        && option.names().contains(bare_name(argument));
}

// The first unknown option as the user typed it: the parser names it without its dashes.
QString unknown_option(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QString name = parser.unknownOptionNames().value(0);
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1Char('-')) && bare_name(argument) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    return name;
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

// Checks the operands, the switches and the values given against what the job takes.
void check_job(Invocation& call, const QString& name, QStringList operands,
               const std::vector<const JobSwitch*>& given,
               const std::vector<const JobValue*>& given_values)
{
    call.job = find_job_kind(name);
    if (!call.job) {
        call.error = [name] { return ArgumentsText::tr("unknown command '%1'").arg(name); };
        return;
    }
    const QString operand = operand_of(*call.job);
    const bool instead_of_file
        = std::any_of(given_values.begin(), given_values.end(),
                      [](const JobValue* option) { return option->instead_of_file; });
    const int wanted = operand.isEmpty() || instead_of_file ? 0 : 1;
    const auto refused = std::find_if(given.begin(), given.end(), [&call](const JobSwitch* option) {
        return !takes_switch(*call.job, *option);
    });
    const auto refused_value
        = std::find_if(given_values.begin(), given_values.end(), [&call](const JobValue* option) {
              return !takes_value(*call.job, *option);
          });
    if (refused_value != given_values.end()) {
        const QString option = dashed(**refused_value);
        call.error = [name, option] {
            return ArgumentsText::tr("'%1' does not take %2").arg(name, option);
        };
    } else if (operands.size() < wanted) {
        call.error = [name, operand] {
            return ArgumentsText::tr("'%1' needs a %2 argument").arg(name, operand);
        };
    } else if (operands.size() > wanted) {
        const QString extra = operands.at(wanted);
        call.error = [extra] { return ArgumentsText::tr("unexpected argument '%1'").arg(extra); };
    } else if (refused != given.end()) {
        const QString option = dashed(**refused);
        call.error = [name, option] {
            return ArgumentsText::tr("'%1' does not take %2").arg(name, option);
        };
    } else if (wanted == 1) {
        call.request.file = operands.first();
    }
    if (call.error)
        call.job = nullptr;
}

// Why the parser refused the line: an option it does not know, an option's value missing
// (which only the last argument can lack), or a value given to a switch, which takes none.
std::function<QString()> parse_error(const QCommandLineParser& parser, const Options& known,
                                     const QStringList& arguments)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString typed = unknown_option(parser, arguments);
        return [typed] { return ArgumentsText::tr("unknown option '%1'").arg(typed); };
    }
    if (names_option(arguments.constLast(), known.lang, false))
        return [] { return ArgumentsText::tr("option '--lang' needs a language"); };
    if (names_option(arguments.constLast(), known.device, false))
        return [] { return ArgumentsText::tr("option '--device' needs a directory"); };
    for (const QCommandLineOption& option : known.all())
        if (!option.valueName().isEmpty() && names_option(arguments.constLast(), option, false)) {
            const QString typed = QStringLiteral("--") + option.names().constLast();
            const QString value = option.valueName();
            //: %2 names the value, such as TEXT or N.
            return [typed, value] {
                return ArgumentsText::tr("option '%1' needs a value, %2").arg(typed, value);
            };
        }
    for (const QString& argument : arguments)
        for (const QCommandLineOption& option : known.all())
            if (option.valueName().isEmpty() && names_option(argument, option, true)) {
                const QString typed = argument.section(QLatin1Char('='), 0, 0);
                return
                    [typed] { return ArgumentsText::tr("option '%1' takes no value").arg(typed); };
            }
    // No other refusal is known; the parser's own words, then.
    const QString refusal = parser.errorText();
    return [refusal] { return refusal; };
}

}  // namespace

Invocation parse_arguments(const QStringList& arguments)
{
    Invocation call;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options known;
    parser.addOptions(known.all());
    // The parser takes the program name first.
    const bool parsed = parser.parse(QStringList{QStringLiteral("harvell-cli")} + arguments);
    // Also from a line that is wrong: its error is shown in that language.
    call.language = parser.value(known.lang);
    if (!parsed) {
        call.error = parse_error(parser, known, arguments);
        return call;
    }
    call.json = parser.isSet(known.json);
    call.help = parser.isSet(known.help);
    call.version = parser.isSet(known.version);
    if (call.help || call.version)
        return call;

    std::vector<const JobSwitch*> given;
    for (const JobSwitch* option : known.switches)
        if (parser.isSet(QLatin1String(option->name)))
            given.push_back(option);
    for (const JobSwitch* first : given)
        for (const JobSwitch* second : given)
            if (first->field == second->field && first->value != second->value) {
                const QString one = dashed(*first);
                const QString other = dashed(*second);
                call.error = [one, other] {
                    //: %1 and %2 are two options given together, such as --check and --no-check.
                    return ArgumentsText::tr("%1 and %2 contradict each other").arg(one, other);
                };
                return call;
            }
    for (const JobSwitch* option : given)
        call.request.*(option->field) = option->value;
    std::vector<const JobValue*> given_values;
    for (const JobValue* option : known.values) {
        if (!parser.isSet(QLatin1String(option->name)))
            continue;
        const QString value = parser.value(QLatin1String(option->name));
        bool whole = false;
        if (option->number && (value.toInt(&whole) < 1 || !whole)) {
            const QString typed = dashed(*option);
            call.error = [typed, value] {
                return ArgumentsText::tr("option '%1' takes a number from 1, not '%2'")
                    .arg(typed, value);
            };
            return call;
        }
        call.request.*(option->field) = value;
        given_values.push_back(option);
    }

    if (parser.isSet(known.device)) {
        call.device_dir = parser.value(known.device);
        if (call.device_dir.isEmpty()) {
            call.error = [] { return ArgumentsText::tr("option '--device' needs a directory"); };
            return call;
        }
    }
    QStringList words = parser.positionalArguments();  // the verb and its operands
    if (words.isEmpty()) {
        call.error = [] { return ArgumentsText::tr("no command given"); };
        return call;
    }
    const QString name = words.takeFirst();
    check_job(call, name, words, given, given_values);
    return call;
}

QString usage_text()
{
    auto command_of = [](const JobKind& job) {
        const QString operand = operand_of(job);
        return QLatin1String(job.verb)
            + (operand.isEmpty() ? QString() : QLatin1Char(' ') + operand);
    };
    // The switches that change what the job does by default.
    auto switches_of = [](const JobKind& job) {
        QString shown;
        for (const JobSwitch& option : job.switches)
            if (JobRequest().*(option.field) != option.value)
                shown += QStringLiteral(" [%1]").arg(dashed(option));
        for (const JobValue& option : job.values)
            if (!option.instead_of_file)
                shown += QStringLiteral(" [%1 %2]")
                             .arg(dashed(option), QLatin1String(option.value_name));
        return shown;
    };
    auto option_of = [](const QCommandLineOption& option) {
        QString names = QStringLiteral("--") + option.names().constLast();
        if (!option.valueName().isEmpty())
            names += QLatin1Char(' ') + option.valueName();
        return names;
    };
    const QList<QCommandLineOption> known = Options().all();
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
        usage += QStringLiteral("%1 harvell-cli [--device DIR] %2%3\n")
                     .arg(usage.isEmpty() ? first : next, command_of(job), switches_of(job));
        // An option that stands for the file: a usage line of its own.
        for (const JobValue& option : job.values)
            if (option.instead_of_file)
                usage += QStringLiteral("%1 harvell-cli [--device DIR] %2 %3 %4%5\n")
                             .arg(next, QLatin1String(job.verb), dashed(option),
                                  QLatin1String(option.value_name), switches_of(job));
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
        + paragraph(ArgumentsText::tr("Exit status: 0 success, 1 failure (info: no reader, no "
                                      "cartridge, or one that could not be read; identify: FILE "
                                      "could not be read) or standard output that could not be "
                                      "written, 2 wrong usage."));
}

}  // namespace harvell::cli
