#include "cli/arguments.h"

namespace harvell::cli {

namespace {

struct VerbShape {
    const char* name;
    bool takes_file;
    bool accepts_check;
};

// The verbs this tool knows and what each takes. A new verb also needs its entry function
// in main.cpp and its lines in the usage text.
constexpr VerbShape verbs[] = {
    {"info", false, false},
    {"dump", true, false},
    {"flash", true, true},
};

const VerbShape* find_verb(const QString& name)
{
    for (const VerbShape& verb : verbs) {
        if (name == QLatin1String(verb.name))
            return &verb;
    }
    return nullptr;
}

// Checks the operands and options against what the verb takes.
void check_verb(Invocation& call, const QStringList& operands)
{
    const VerbShape* verb = find_verb(call.verb);
    if (!verb) {
        call.error = QStringLiteral("unknown command '%1'").arg(call.verb);
        return;
    }
    const int wanted = verb->takes_file ? 1 : 0;
    if (operands.size() < wanted) {
        call.error = QStringLiteral("'%1' needs a FILE argument").arg(call.verb);
        return;
    }
    if (operands.size() > wanted) {
        call.error = QStringLiteral("unexpected argument '%1'").arg(operands.at(wanted));
        return;
    }
    if (call.check && !verb->accepts_check) {
        call.error = QStringLiteral("'%1' does not take --check").arg(call.verb);
        return;
    }
    if (wanted == 1)
        call.file = operands.first();
}

}  // namespace

Invocation parse_arguments(const QStringList& arguments)
{
    Invocation call;
    QStringList words;  // the verb and its operands
    bool options_done = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (options_done || !argument.startsWith(QLatin1Char('-'))
            || argument == QLatin1String("-")) {
            words << argument;
        } else if (argument == QLatin1String("--")) {
            options_done = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            call.help = true;
        } else if (argument == QLatin1String("--version")) {
            call.version = true;
        } else if (argument == QLatin1String("--check")) {
            call.check = true;
        } else if (argument == QLatin1String("--device")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                call.error = QStringLiteral("option '--device' needs a directory");
                return call;
            }
            call.device_dir = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--device="))) {
            call.device_dir = argument.mid(int(qstrlen("--device=")));
            if (call.device_dir.isEmpty()) {
                call.error = QStringLiteral("option '--device' needs a directory");
                return call;
            }
        } else {
            call.error = QStringLiteral("unknown option '%1'").arg(argument);
            return call;
        }
    }
    if (call.help || call.version)
        return call;
    if (words.isEmpty()) {
        call.error = QStringLiteral("no command given");
        return call;
    }
    call.verb = words.takeFirst();
    check_verb(call, words);
    return call;
}

QString usage_text()
{
    return QStringLiteral(
        "Usage: harvell-cli [--device DIR] info\n"
        "       harvell-cli [--device DIR] dump FILE\n"
        "       harvell-cli [--device DIR] flash FILE [--check]\n"
        "       harvell-cli --help | --version\n"
        "\n"
        "Commands:\n"
        "  info          show the reader, the flash cartridge type and the game in it\n"
        "  dump FILE     copy the cartridge in the reader into the ROM file FILE\n"
        "  flash FILE    write the ROM file FILE (at most 4 MiB) onto the flash cartridge\n"
        "\n"
        "Options:\n"
        "  --device DIR  the reader's drive is mounted at DIR: no drive scan, no label test\n"
        "                (the reader's firmware string is still checked)\n"
        "  --check       flash: read the cartridge back afterwards and compare it with FILE\n"
        "  --help        show this text\n"
        "  --version     show the version\n"
        "\n"
        "Without --device the reader is found as the window finds it; HARVELL_DRIVES lists\n"
        "directories to examine first.\n"
        "Exit status: 0 success, 1 failure (info: no reader found), 2 wrong usage.\n");
}

}  // namespace harvell::cli
