// The command line of harvell-cli and the text it shows, without a reader.
#include "cli/arguments.h"
#include "cli/json_output.h"
#include "cli/progress_bar.h"
#include "i18n/language.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using harvell::cli::format_progress;
using harvell::cli::Invocation;
using harvell::cli::parse_arguments;

// Feeds argument lists to parse_arguments and checks the Invocation that comes back: the chosen
// job, the request's values, the language and the error text. Other slots check the JSON line, the
// usage text and the progress line as exact strings or by rules such as ASCII and width. Slots
// with a _data partner run once per table row. The usage and switch tests walk job_kinds(), so a
// new row in that table is tested here without a new case, but the fixed start of the usage text
// has to be kept in step by hand.
class CliTextTest : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void check_is_on_unless_switched_off_data();
    void check_is_on_unless_switched_off();
    void full_only_when_asked();
    void dump_options_and_json();
    void json_lines_are_ascii();
    void language_data();
    void language();
    void errors_in_the_language_installed_when_shown();
    void usage_lists_every_verb();
    void each_rows_switches_are_its_options();
    void values_reach_the_request();
    void progress_data();
    void progress();
};

void CliTextTest::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("error");

    // A null QString stands for "not given". QString's comparison treats null and empty as equal,
    // so these rows do not tell the two apart.
    const QString none;
    QTest::newRow("info") << QStringList{"info"} << "info" << none << none << false << false
                          << none;
    QTest::newRow("dump FILE") << QStringList{"dump", "a.ngp"} << "dump"
                               << "a.ngp" << none << false << false << none;
    // This row and the next hold the same request with the option placed first and last, once with
    // a separate value and once with "=". Both must give the same verb, file and directory.
    QTest::newRow("device before verb")
        << QStringList{"--device", "/mnt/NGP", "dump", "a.ngp"} << "dump"
        << "a.ngp"
        << "/mnt/NGP" << false << false << none;
    QTest::newRow("device= after operand")
        << QStringList{"dump", "a.ngp", "--device=/mnt/NGP"} << "dump"
        << "a.ngp"
        << "/mnt/NGP" << false << false << none;
    // After "--" a leading dash no longer marks an option, which is how a file named -odd.ngp can
    // be given at all.
    QTest::newRow("file after --") << QStringList{"dump", "--", "-odd.ngp"} << "dump"
                                   << "-odd.ngp" << none << false << false << none;
    QTest::newRow("help") << QStringList{"--help"} << none << none << none << true << false << none;
    // Help wins over the verb: no job is reported, and dump's missing FILE is not an error here.
    QTest::newRow("help with verb")
        << QStringList{"dump", "-h"} << none << none << none << true << false << none;
    QTest::newRow("version") << QStringList{"--version"} << none << none << none << false << true
                             << none;
    QTest::newRow("nothing") << QStringList{} << none << none << none << false << false
                             << "no command given";
    QTest::newRow("dump without file") << QStringList{"dump"} << "dump" << none << none << false
                                       << false << "'dump' needs a FILE argument";
    QTest::newRow("info with file") << QStringList{"info", "x"} << "info" << none << none << false
                                    << false << "unexpected argument 'x'";
    QTest::newRow("dump two files") << QStringList{"dump", "a", "b"} << "dump" << none << none
                                    << false << false << "unexpected argument 'b'";
    QTest::newRow("unknown verb") << QStringList{"erase"} << "erase" << none << none << false
                                  << false << "unknown command 'erase'";
    QTest::newRow("unknown option") << QStringList{"info", "--fast"} << none << none << none
                                    << false << false << "unknown option '--fast'";
    QTest::newRow("device without dir") << QStringList{"info", "--device"} << none << none << none
                                        << false << false << "option '--device' needs a directory";
    // An empty value after "=" counts as missing. The next argument, info, is not taken in its
    // place.
    QTest::newRow("empty device=") << QStringList{"--device=", "info"} << none << none << none
                                   << false << false << "option '--device' needs a directory";
    QTest::newRow("identify FILE") << QStringList{"identify", "a.ngc"} << "identify"
                                   << "a.ngc" << none << false << false << none;
    QTest::newRow("identify without file") << QStringList{"identify"} << "identify" << none << none
                                           << false << false << "'identify' needs a FILE argument";
    QTest::newRow("check on dump") << QStringList{"dump", "a", "--check"} << "dump" << none << none
                                   << false << false << "'dump' does not take --check";
    // One dash is accepted as well as two, but the message names the option with two, however it
    // was typed.
    QTest::newRow("no check on info") << QStringList{"info", "-no-check"} << "info" << none << none
                                      << false << false << "'info' does not take --no-check";
    // flash takes either switch by itself, so the error comes from the pair. Neither the first nor
    // the last one silently wins.
    QTest::newRow("check and no check")
        << QStringList{"flash", "a", "--check", "--no-check"} << "flash" << none << none << false
        << false << "--check and --no-check contradict each other";
    QTest::newRow("full on dump") << QStringList{"dump", "a", "--full"} << "dump" << none << none
                                  << false << false << "'dump' does not take --full";
    QTest::newRow("a value for a switch")
        << QStringList{"flash", "a", "--full=yes"} << "flash" << none << none << false << false
        << "option '--full' takes no value";
    QTest::newRow("lang without language") << QStringList{"info", "-lang"} << none << none << none
                                           << false << false << "option '--lang' needs a language";
    // The copy number stands in for the FILE operand, so save-restore does not complain that its
    // file is missing.
    QTest::newRow("a copy of the vault instead of a file")
        << QStringList{"save-restore", "--vault", "2"} << "save-restore" << none << none << false
        << false << none;
    // With --vault the verb has no room for an operand. The file is refused even though it comes
    // before the option on the line, so the check cannot be made while the operand is being read.
    QTest::newRow("a copy of the vault and a file")
        << QStringList{"save-restore", "a.ngf", "--vault=2"} << none << none << none << false
        << false << "unexpected argument 'a.ngf'";
    // Copies count from 1, so 0 is refused like a word that is no number, and the message quotes
    // the value as it was typed.
    QTest::newRow("copy 0 of the vault")
        << QStringList{"save-restore", "--vault", "0"} << none << none << none << false << false
        << "option '--vault' takes a number from 1, not '0'";
    QTest::newRow("a copy of the vault that is no number")
        << QStringList{"save-restore", "--vault", "newest"} << none << none << none << false
        << false << "option '--vault' takes a number from 1, not 'newest'";
    QTest::newRow("the vault's copy without its number")
        << QStringList{"save-restore", "--vault"} << none << none << none << false << false
        << "option '--vault' needs a value, N";
    QTest::newRow("a copy of the vault for a backup")
        << QStringList{"save-backup", "--vault", "1"} << none << none << none << false << false
        << "'save-backup' does not take --vault";
    QTest::newRow("the vault's listing of one game")
        << QStringList{"vault", "--game", "Tennis"} << "vault" << none << none << false << false
        << none;
    // A known option on a verb that does not have it gets this message, not "unknown option",
    // which is kept for names such as --fast.
    QTest::newRow("a game for a dump") << QStringList{"dump", "a", "--game", "x"} << none << none
                                       << none << false << false << "'dump' does not take --game";
}

void CliTextTest::values_reach_the_request()
{
    const Invocation restore = parse_arguments({"save-restore", "--vault", "3", "--other-game"});
    QCOMPARE(restore.error_text(), QString());
    // The copy number is kept in the request as text, so it is compared with "3" and not with 3.
    QCOMPARE(restore.request.vault_copy, QString("3"));
    QCOMPARE(restore.request.other_game, true);
    // The same verb without the switch shows that other_game starts as false and that the true
    // above came from the command line.
    QCOMPARE(parse_arguments({"save-restore", "a.ngf"}).request.other_game, false);
    const Invocation listing = parse_arguments({"vault", "--game=Pocket Tennis"});
    QCOMPARE(listing.request.game, QString("Pocket Tennis"));
}

void CliTextTest::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, verb);
    QFETCH(QString, file);
    QFETCH(QString, device);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, error);

    const Invocation call = parse_arguments(args);
    QCOMPARE(call.error_text(), error);
    // When an error is expected, the text is the whole test. The verb, file and other columns of
    // such a row are not compared, so they say nothing about what the Invocation holds after a
    // failure.
    if (!error.isEmpty())
        return;
    // job is a pointer that is null when no verb was chosen, as with --help, so it is tested
    // before its verb is read and becomes an empty string for the comparison.
    QCOMPARE(call.job ? QString::fromLatin1(call.job->verb) : QString(), verb);
    QCOMPARE(call.request.file, file);
    QCOMPARE(call.device_dir, device);
    QCOMPARE(call.help, help);
    QCOMPARE(call.version, version);
}

void CliTextTest::check_is_on_unless_switched_off_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("check");
    QTest::newRow("plain") << QStringList{"flash", "a.ngp"} << true;
    QTest::newRow("--check") << QStringList{"flash", "a.ngp", "--check"} << true;
    // The single dash and the place before the verb are tested together: the switch is read before
    // it is known which job it belongs to.
    QTest::newRow("-check, as the window takes it")
        << QStringList{"-check", "flash", "a.ngp"} << true;
    QTest::newRow("--no-check") << QStringList{"flash", "--no-check", "a.ngp"} << false;
}

void CliTextTest::check_is_on_unless_switched_off()
{
    QFETCH(QStringList, args);
    QFETCH(bool, check);
    const Invocation call = parse_arguments(args);
    QCOMPARE(call.error_text(), QString());
    QCOMPARE(call.request.check, check);
}

// A flash reads the cartridge first and rewrites what differs unless --full asks for every
// sector.
void CliTextTest::full_only_when_asked()
{
    QCOMPARE(parse_arguments({"flash", "a.ngp"}).request.full, false);
    // The two switches stand on both sides of the file and set separate fields: full becomes true
    // while check becomes false.
    const Invocation call = parse_arguments({"flash", "--full", "a.ngp", "--no-check"});
    QCOMPARE(call.error_text(), QString());
    QCOMPARE(call.request.full, true);
    QCOMPARE(call.request.check, false);
}

// --report and --clean belong to dump; --json to every verb.
void CliTextTest::dump_options_and_json()
{
    const Invocation plain = parse_arguments({"dump", "a.ngp"});
    // The defaults are checked first, so that the trues below can only come from the switches.
    QVERIFY(!plain.request.report && !plain.request.clean && !plain.json);
    const Invocation both = parse_arguments({"dump", "--report", "a.ngp", "--clean", "--json"});
    QCOMPARE(both.error_text(), QString());
    QVERIFY(both.request.report && both.request.clean && both.json);
    QCOMPARE(parse_arguments({"vault", "--json"}).error_text(), QString());
    QCOMPARE(parse_arguments({"flash", "a.ngp", "--report"}).error_text(),
             QStringLiteral("'flash' does not take --report"));
    QCOMPARE(parse_arguments({"info", "--clean"}).error_text(),
             QStringLiteral("'info' does not take --clean"));
}

// A line with Japanese, a surrogate pair and control characters comes out as ASCII JSON that
// reads back as the same text.
void CliTextTest::json_lines_are_ascii()
{
    const QString text = QString::fromUtf8("タイトル: \x0A \U0001F600 \x7F \"q\" \\");
    const QString line = harvell::cli::json_line(harvell::cli::line_json(text));
    // The range 0x20 to 0x7E shuts out line breaks too, so one record stays on one line. It is
    // stricter than JSON, which lets DEL (0x7F) stand unescaped inside a string.
    QVERIFY(std::all_of(line.begin(), line.end(),
                        [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }));
    // toLatin1 loses nothing because the check above has shown each character to be below 0x7F.
    const QJsonDocument back = QJsonDocument::fromJson(line.toLatin1());
    QCOMPARE(back.object().value("line").toString(), text);
}

// --lang in every form, read with the rest of the line, also from a line that is wrong.
void CliTextTest::language_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("language");
    QTest::newRow("none") << QStringList{"info"} << QString();
    QTest::newRow("--lang ja") << QStringList{"--lang", "ja", "info"} << "ja";
    QTest::newRow("--lang=en after the verb") << QStringList{"info", "--lang=en"} << "en";
    QTest::newRow("-lang ja") << QStringList{"-lang", "ja", "--help"} << "ja";
    // The language is found although --quick, which comes before it, is already an error. Parsing
    // must go on after the first fault, or the message about it could not be shown in the language
    // asked for.
    QTest::newRow("with an unknown option")
        << QStringList{"info", "--quick", "--lang", "ja"} << "ja";
    QTest::newRow("with an unknown command") << QStringList{"--lang", "ja", "erase"} << "ja";
    // Behind "--" the same text is a file name for dump, so no language is set.
    QTest::newRow("after --, an operand") << QStringList{"dump", "--", "--lang=ja"} << QString();
}

void CliTextTest::language()
{
    QFETCH(QStringList, args);
    QFETCH(QString, language);
    QCOMPARE(parse_arguments(args).language, language);
}

// The line is read before the language it asks for is installed; its error is made in that
// language when it is shown.
void CliTextTest::errors_in_the_language_installed_when_shown()
{
    const Invocation call = parse_arguments({"--lang", "ja", "erase"});
    const QString english = call.error_text();
    QCOMPARE(english, QStringLiteral("unknown command 'erase'"));
    const harvell::Translation japanese(call.language);
    QCOMPARE(japanese.language(), QStringLiteral("ja"));
    // The same Invocation is asked again once the Japanese Translation exists. An Invocation that
    // stored its finished message while parsing would return the English text a second time and
    // fail below.
    const QString shown = call.error_text();
    // The wording has to change, but the quoted argument must come through as typed. The Japanese
    // sentence itself is not fixed here, so a translator can reword it.
    QVERIFY2(shown != english && shown.contains(QLatin1String("'erase'")), qPrintable(shown));
}

// The usage text comes from the job table: every verb with its operand and --check where it
// takes it, and within 80 columns.
void CliTextTest::usage_lists_every_verb()
{
    const QString usage = harvell::cli::usage_text();
    // The verbs must come in this order. save-restore has two lines because a file and a copy of
    // the vault exclude each other.
    QVERIFY(usage.startsWith("Usage: harvell-cli [--device DIR] info\n"
                             "   or: harvell-cli [--device DIR] dump FILE [--report] [--clean]\n"
                             "   or: harvell-cli [--device DIR] flash FILE [--no-check] [--full]\n"
                             "   or: harvell-cli [--device DIR] identify FILE\n"
                             "   or: harvell-cli [--device DIR] save-backup FILE.ngf\n"
                             "   or: harvell-cli [--device DIR] save-restore FILE.ngf "
                             "[--other-game]\n"
                             "   or: harvell-cli [--device DIR] save-restore --vault N "
                             "[--other-game]\n"
                             "   or: harvell-cli [--device DIR] vault [--game TEXT]\n"
                             "   or: harvell-cli --help | --version\n"));
    // The line break and two spaces pick out the list of commands, not the "or:" lines above it.
    // The text after the verb is left open, so "FILE.ngf" satisfies " FILE" as well.
    for (const harvell::JobKind& job : harvell::job_kinds())
        QVERIFY2(usage.contains(
                     QStringLiteral("\n  %1").arg(QLatin1String(job.verb))
                     + (job.file != harvell::JobFile::none ? QStringLiteral(" FILE") : QString())),
                 job.verb);
    // size() counts UTF-16 units, not screen columns, so this bound suits the English text but
    // would not measure wide Japanese characters.
    for (const QString& line : usage.split('\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

// A switch in a job's row is an option of that verb, listed in the usage text, and refused by
// the verbs whose rows do not have it.
void CliTextTest::each_rows_switches_are_its_options()
{
    const QString usage = harvell::cli::usage_text();
    for (const harvell::JobKind& job : harvell::job_kinds()) {
        // A verb that needs a file gets the dummy "a". Without it the call could fail over the
        // missing operand and hide what the switch does.
        const QStringList operand
            = job.file == harvell::JobFile::none ? QStringList{} : QStringList{"a"};
        for (const harvell::JobSwitch& option : job.switches) {
            const QString name = QStringLiteral("--") + QLatin1String(option.name);
            // The space behind the name makes the match end there, so an option whose name merely
            // begins with the same letters does not count.
            QVERIFY2(usage.contains("\n  " + name + " "), qPrintable(name));
            const Invocation call = parse_arguments(QStringList{QLatin1String(job.verb)} + operand
                                                    + QStringList{name});
            QVERIFY2(call.error_text().isEmpty(), qPrintable(call.error_text()));
            // field is a pointer to a member of the request and value is what the switch stores
            // there. Comparing with value instead of true lets a row hold a switch that turns
            // something off.
            QCOMPARE(call.request.*(option.field), option.value);
            for (const harvell::JobKind& other : harvell::job_kinds()) {
                // Verbs that own a switch of this name are skipped, and the verb under test is
                // among them. qstrcmp compares the characters, since equal names in two rows need
                // not share one address.
                if (std::any_of(other.switches.begin(), other.switches.end(),
                                [&option](const harvell::JobSwitch& own) {
                                    return qstrcmp(own.name, option.name) == 0;
                                }))
                    continue;
                const QStringList other_operand
                    = other.file == harvell::JobFile::none ? QStringList{} : QStringList{"a"};
                // The other verb gets a valid operand too, so that the refusal can only concern
                // the switch: for --report and flash the line is "flash a --report".
                QCOMPARE(parse_arguments(QStringList{QLatin1String(other.verb)} + other_operand
                                         + QStringList{name})
                             .error_text(),
                         QStringLiteral("'%1' does not take %2").arg(other.verb, name));
            }
        }
    }
}

void CliTextTest::progress_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("start");
    // elapsed is in milliseconds: 0x200000 bytes in 2000 make the 1.0 MiB/s of the second row.
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("line");

    QTest::newRow("start") << qint64(0) << qint64(0x400000) << qint64(0) << qint64(0)
                           << "[------------------------------]   0%";
    QTest::newRow("half at 1 MiB/s")
        << qint64(0x200000) << qint64(0x400000) << qint64(0) << qint64(2000)
        << "[###############---------------]  50%  1.0 MiB/s  0:02 left";
    // 1 MiB in 16 s is 64 KiB/s, and the 3 MiB left need 3072 / 64 = 48 s. A quarter of the 30
    // cells is 7.5, which is rounded down to 7.
    QTest::newRow("slow, minutes left")
        << qint64(0x100000) << qint64(0x400000) << qint64(0) << qint64(16000)
        << "[#######-----------------------]  25%  64 KiB/s  0:48 left";
    // done may run past total: 2048 of 779 is held at 100% and 30 cells, so the bar cannot outgrow
    // its brackets.
    QTest::newRow("past the end is full") << qint64(2048) << qint64(779) << qint64(0) << qint64(10)
                                          << "[##############################] 100%";
    // 17 of 35 is 48.57%, cut to 48, and 14.57 cells, cut to 14. No rate or time left appears even
    // after 5 s, because such small counts are steps and not bytes.
    QTest::newRow("steps get no rate") << qint64(17) << qint64(35) << qint64(0) << qint64(5000)
                                       << "[##############----------------]  48%";
    // A total of 0 leaves nothing to divide by, so the line has dots and the word busy in place of
    // a percentage.
    QTest::newRow("nothing to count: busy") << qint64(0) << qint64(0) << qint64(0) << qint64(0)
                                            << "[..............................] busy";
}

void CliTextTest::progress()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, start);
    QFETCH(qint64, elapsed);
    QFETCH(QString, line);
    QCOMPARE(format_progress(done, total, start, elapsed), line);
}

// This main creates a QCoreApplication, so the tests have an application object but need no
// display.
QTEST_GUILESS_MAIN(CliTextTest)
#include "test_cli_text.moc"
