// harvell-cli as a user runs it: its output, its result line and its exit codes, against the
// emulated reader. Usage errors need no reader.
#include "cart/identify.h"
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "cli_process.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/files/save_vault.h"
#include "jobs/job.h"
#include "jobs/text/game_report.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

using namespace harvell::test;

// QSKIP returns from the function it stands in, so this must be a macro used directly in a test's
// body; inside a helper function it would leave only the helper and the test would run on. Each
// test puts it before its first EmulatedReader, because the emulated reader is a FUSE mount.
#define SKIP_WITHOUT_FUSE()                                                                        \
    if (!fuse_available())                                                                         \
    QSKIP("FUSE cannot be used here")

using Run = CliRun;

// Each slot starts the real harvell-cli binary and compares its output and exit code with what a
// user would see, usually against an EmulatedReader mounted for that slot. QtTest calls
// initTestCase first and then the slots in the order declared here; a slot named like another plus
// _data fills the table whose rows the other fetches. The slots share the files in dir_ and the
// save vault, so file names and order matter. Tests end with reader.stop(), which must return 0
// and needs every program using the mount to be finished.
class CliTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void usage_data();
    void usage();
    void help_and_version();
    void info();
    void info_without_reader();
    void no_cartridge();
    void dump();
    void dump_failure();
    void header_bytes_shown_escaped();
    void json_for_every_verb();
    void saves();
    // Expects an empty vault when it starts, so no slot declared above it may leave a copy of
    // saves there. json_for_every_verb flashes and restores before it, but on a cartridge that
    // holds no saves worth a copy.
    void vault();
    void progress_bar_on_a_terminal();
    void interrupt_stops_the_dump();
    void reader_in_use_data();
    void reader_in_use();
    void unwritable_output_data();
    void unwritable_output();
    void file_size_limit_data();
    void file_size_limit();

private:
    // Lives as long as the test object and is deleted with it. catalogued.ngp is the shared input
    // and is only read after initTestCase; outputs go under a name of their own per test, so a
    // file left by one test can't satisfy another.
    QTemporaryDir dir_;
};

// Makes the image most tests use. If a check fails here, QtTest runs none of the other slots, so
// they may take the file for granted.
void CliTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QByteArray catalogued = make_image(32768, 0, 0x10, "3DENGINE");
    // The forced CRC-32 is what makes the catalogue recognise the image and give its size. Without
    // it dump() would not get its "32 KiB, from the game catalogue" line, and the tool would read
    // the whole 4096 KiB, as it does for the unknown image in interrupt_stops_the_dump.
    force_crc(catalogued, 1024, 0x3F0, 0x9D8F5B73);  // 32768 bytes in the catalogue
    QVERIFY(write_file(dir_.filePath("catalogued.ngp"), catalogued));
}

// One row for each way a command line can be wrong: no command, a missing file argument for two
// verbs, an unknown option and an unknown command. The message is the first line of standard error
// only; usage() checks the line after it.
void CliTest::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "harvell-cli: no command given";
    QTest::newRow("dump without file")
        << QStringList{"dump"} << "harvell-cli: 'dump' needs a FILE argument";
    QTest::newRow("save-restore without file")
        << QStringList{"save-restore"} << "harvell-cli: 'save-restore' needs a FILE.ngf argument";
    QTest::newRow("unknown option")
        << QStringList{"info", "--quick"} << "harvell-cli: unknown option '--quick'";
    QTest::newRow("unknown command")
        << QStringList{"erase"} << "harvell-cli: unknown command 'erase'";
}

// Exit code 2 is kept for command lines that can't be run, while a job that ran and failed gives
// 1. Standard output must stay empty, so that a script reading it never takes the usage text for a
// result.
void CliTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = run_cli(arguments);
    QCOMPARE(run.exit_code, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), message);
    QVERIFY(run.err.section(QLatin1Char('\n'), 1, 1).startsWith("Usage: harvell-cli"));
}

void CliTest::help_and_version()
{
    // Help that was asked for goes to standard output with exit code 0, the opposite of the usage
    // text after a mistake, which goes to standard error with 2.
    const Run help = run_cli({"--help"});
    QCOMPARE(help.exit_code, 0);
    QVERIFY(help.out.startsWith("Usage: harvell-cli"));
    QCOMPARE(help.err, QString());
    const Run version = run_cli({"--version"});
    QCOMPARE(version.exit_code, 0);
    QCOMPARE(version.out, QStringLiteral("harvell-cli " HARVELL_VERSION "\n"));
}

void CliTest::info()
{
    SKIP_WITHOUT_FUSE();
    EmulatedReader reader({"--cart", "flash", "--type", "0x83", "--firmware", "NGP-EMU", "--rom",
                           HARVELL_ROM_FIXTURES "/sample_scroll_cc900.ngp"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    // The lines after the one naming the reader, which differs between the two runs below. The
    // save blocks are the top four of each 2 MiB chip and follow on without a gap: 0x1F0000 + 32
    // KiB = 0x1F8000, + 8 KiB = 0x1FA000, + 8 KiB = 0x1FC000, + 16 KiB = 0x200000, the chip's end.
    // The second four are the same addresses plus 0x200000. A successful info has no result line.
    const QStringList expected
        = {"--Device information--",
           "Device: NGP-EMU",
           "",
           "--Flash cart information--",
           "Flash type: Varnok V1.",
           "Flash size: 32mbit.",
           "",
           "--Game cart information--",
           "Title: SAMPLESCROLL",
           "System: Color",
           "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 16 KiB, "
           "0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB"};

    const Run named = run_cli({"info", "--device", reader.root()});
    QCOMPARE(named.exit_code, 0);
    QCOMPARE(report_lines(named.out),
             QStringList{"Reader: NGP-EMU at " + reader.root()} + expected);
    QCOMPARE(named.err, QString());

    // Found by discovery, the way the window finds it.
    const QString drive = dir_.filePath("NGP");
    // QFile::link fails when the name already exists, so a leftover link has to go first.
    QFile::remove(drive);
    QVERIFY(QFile::link(reader.root(), drive));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child gets this variable, since env is a copy of this process's environment. The
    // drive is a symbolic link to the mount, and the tool must report the path it was given, not
    // the one the link leads to.
    env.insert("HARVELL_DRIVES", drive);
    const Run found = run_cli({"info"}, env);
    QCOMPARE(found.exit_code, 0);
    QCOMPARE(report_lines(found.out), QStringList{"Reader: NGP-EMU at " + drive} + expected);
    QCOMPARE(reader.stop(), 0);
}

// Needs no FUSE: an empty folder stands for a drive without a reader. The option comes before the
// verb here and after it in info(), so both orders are covered.
void CliTest::info_without_reader()
{
    QTemporaryDir empty_drive;
    const Run run = run_cli({"--device", empty_drive.path(), "info"});
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(report_lines(run.out),
             (QStringList{"Can not found device.",
                          "Drive examined: " + empty_drive.path()
                              + " (status file V-DRIVER.DMP unreadable: No such file or "
                                "directory).",
                          ">Failure!"}));
}

// A reader with an empty slot: Info reports what it can and fails, as a job does; Dump fails and
// writes nothing.
void CliTest::no_cartridge()
{
    SKIP_WITHOUT_FUSE();
    EmulatedReader reader({"--cart", "none", "--firmware", "NGP-EMU"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const Run info = run_cli({"--device", reader.root(), "info"});
    QCOMPARE(info.exit_code, 1);
    const QString reader_line = "Reader: NGP-EMU at " + reader.root();
    // Info prints the part of its report that needs no cartridge, blank lines included, before the
    // reason and the result line. Dump, below, goes from the reader's line straight to the reason.
    QCOMPARE(report_lines(info.out),
             (QStringList{reader_line, "--Device information--", "Device: NGP-EMU", "", "",
                          "Can not detected cartridge info", "", "No cartridge in the reader.",
                          ">Failure!"}));

    const QString target = dir_.filePath("empty_slot.ngp");
    const Run dump = run_cli({"--device", reader.root(), "dump", target});
    QCOMPARE(dump.exit_code, 1);
    QCOMPARE(report_lines(dump.out),
             (QStringList{reader_line, "No cartridge in the reader.", ">Failure!"}));
    QVERIFY(!QFileInfo::exists(target));
    // The trailing * also finds a partial or temporary file whose name starts with the target's,
    // which the check for the exact name above would miss.
    QCOMPARE(QDir(dir_.path()).entryList({"empty_slot.ngp*"}, QDir::AllEntries), QStringList{});
    QCOMPARE(reader.stop(), 0);
}

void CliTest::dump()
{
    SKIP_WITHOUT_FUSE();
    EmulatedReader reader({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString target = dir_.filePath("cli.ngp");
    const Run run = run_cli({"--device", reader.root(), "dump", target});
    QCOMPARE(run.exit_code, 0);
    const QStringList lines = report_lines(run.out);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), "Reader: NGP EMULATOR 1.0 at " + reader.root());
    QCOMPARE(lines.at(1), QStringLiteral("Cartridge size: 32 KiB, from the game catalogue."));
    QCOMPARE(lines.at(2), QStringLiteral("Dump rom success!"));
    QVERIFY(lines.at(3).startsWith("CRC-32 "));
    QCOMPARE(lines.at(5), QStringLiteral("MAME software list: no entry"));
    QCOMPARE(lines.at(7), "Saved as " + target);  // the CLI names the file it saved
    QCOMPARE(lines.at(8), QStringLiteral(">Success!"));
    QCOMPARE(run.err, QString());  // no progress bar when standard error is no terminal
    // Equality with the source also proves the length: the dump stopped at the catalogue's 32 KiB
    // and did not save what the reader returns beyond it.
    QCOMPARE(read_file(target), read_file(dir_.filePath("catalogued.ngp")));
    QCOMPARE(reader.stop(), 0);
}

// A header title that would forge a result line and send terminal codes, on a game id the
// catalogue gives another game: info and dump show it escaped, beside the catalogue's name.
void CliTest::header_bytes_shown_escaped()
{
    SKIP_WITHOUT_FUSE();
    const QString rom = dir_.filePath("forged_title.ngp");
    // The title is 12 characters, as long as SAMPLESCROLL in info(): a line break, the 9 of
    // >Success!, another line break and ESC. Printed raw, it would put a result line of its own
    // into the output.
    QVERIFY(write_file(rom, make_image(0x80000, 5, 0x10, "\n>Success!\n\x1B")));
    // The firmware name carries ESC ]0;x BEL, the sequence that sets a terminal's window title.
    // The reader's own text must therefore be escaped just as the cartridge's is.
    EmulatedReader reader({"--cart", "rom", "--rom", rom, "--firmware", "NGP\x1B]0;x\x07"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    // The backslashes are doubled because the tool must print the four characters \x0A, not a line
    // break.
    const QString shown = "\\x0A>Success!\\x0A\\x1B";
    const QString by_id = "The name is taken from game id 5 alone, which no CRC-32 confirms; the "
                          "header's title is \""
        + shown + "\".";

    const Run info = run_cli({"--device", reader.root(), "info"});
    QCOMPARE(info.exit_code, 0);
    const QStringList info_lines = report_lines(info.out);
    QVERIFY2(info_lines.contains("Description: Shougi no Tatsujin (Jpn)"), qPrintable(info.out));
    QVERIFY(info_lines.contains(by_id));
    QVERIFY(info_lines.contains("Device: NGP\\x1B]0;x\\x07"));

    const QString target = dir_.filePath("forged.ngp");
    const Run dump = run_cli({"--device", reader.root(), "dump", "--report", target});
    QCOMPARE(dump.exit_code, 0);
    QVERIFY(report_lines(dump.out).contains(by_id));
    // With --report the dump writes its report beside the image, under the image's full name plus
    // .txt, here forged.ngp.txt.
    const QString report = QString::fromUtf8(read_file(target + ".txt"));
    QVERIFY(report.contains("\nTitle: " + shown + "\n"));

    // Splitting at line breaks first makes the filter count whole lines, so the escaped title,
    // which contains >Success! in the middle of a line, does not match. A raw title would raise
    // the dump's count from 1 to 2. Info and the report have no result line at all, hence 0 for
    // them.
    for (const QString& out : {info.out, dump.out, report}) {
        QVERIFY2(!out.contains(QChar(0x1B)) && !out.contains(QChar(0x07)), qPrintable(out));
        QCOMPARE(out.split('\n').filter(QRegularExpression("^>Success!$")).size(),
                 out == dump.out ? 1 : 0);  // the dump's own result line only
    }
    QCOMPARE(reader.stop(), 0);
}

// --json: each line of every verb is one JSON object, the job's lines first, its result last;
// the exit status is as without it, and no result line is printed.
void CliTest::json_for_every_verb()
{
    SKIP_WITHOUT_FUSE();
    const QString rom = dir_.filePath("catalogued.ngp");
    EmulatedReader reader({"--cart", "flash", "--rom", rom});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString dumped = dir_.filePath("json dump.ngp");
    const QString saves = dir_.filePath("json.ngf");
    // The order matters: save-restore reads the json.ngf that save-backup has just written. The
    // last entry names a file that does not exist and is the one verb expected to fail.
    const QList<QStringList> verbs = {{"info"},
                                      {"dump", dumped},
                                      {"flash", rom},
                                      {"identify", rom},
                                      {"save-backup", saves},
                                      {"save-restore", saves},
                                      {"vault"},
                                      {"identify", dir_.filePath("missing.ngp")}};
    for (const QStringList& verb : verbs) {
        const Run run = run_cli(QStringList{"--json", "--device", reader.root()} + verb);
        // Rules out 2, the exit code of a wrong command line, and -1 from run_cli for a program
        // that crashed or hung, before its output is parsed.
        QVERIFY2(run.exit_code == 0 || run.exit_code == 1, qPrintable(verb.join(' ')));
        QList<QJsonObject> objects;
        for (const QString& line : report_lines(run.out)) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(),
                     qPrintable(verb.join(' ') + ": " + line));
            objects << document.object();
        }
        // At least one line object and the result object. The check also guards last() below,
        // which must not be called on an empty list.
        QVERIFY2(objects.size() >= 2, qPrintable(run.out));
        for (const QJsonObject& object : objects.mid(0, objects.size() - 1)) {
            QCOMPARE(object.keys(), QStringList{"line"});
            QVERIFY(object.value("line").isString());
            QVERIFY(!object.value("line").toString().startsWith(">"));
        }
        // A missing "result" key, or one that is no object, turns into an empty object here, so
        // the check for emptiness catches both.
        const QJsonObject result = objects.last().value("result").toObject();
        QVERIFY2(!result.isEmpty(), qPrintable(run.out));
        // The result and the exit status are two reports of one outcome and must agree, for the
        // failing verb as well: succeeded is false exactly when the exit code is 1.
        QCOMPARE(result.value("succeeded").toBool(), run.exit_code == 0);
        QCOMPARE(run.exit_code, verb.last() == dir_.filePath("missing.ngp") ? 1 : 0);

        if (verb.first() == "info") {
            QCOMPARE(result.value("map").toArray().size(), 2);  // the flash cartridge's chips
            QVERIFY(result.value("map").toArray().first().toObject().value("blocks").isArray());
        }
        // value(1) gives an empty string for the verbs without an argument, info and vault, where
        // at(1) would abort. The bytes are used only for dump and identify, whose argument is the
        // image itself, so the hashes are computed here independently of the tool.
        const QByteArray file = read_file(verb.value(1));
        if (verb.first() == "dump") {
            QCOMPARE(result.value("saved_file").toString(), dumped);
            const QJsonObject image = result.value("image").toObject();
            QCOMPARE(image.value("size").toInt(), file.size());
            QCOMPARE(image.value("sha256").toString(),
                     QString::fromLatin1(
                         QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()));
            QCOMPARE(image.value("verdicts").toArray().size(), 2);
            QVERIFY(result.value("report").toString().startsWith("Harvell dump report\n"));
        }
        if (verb.first() == "identify" && run.exit_code == 0)
            QCOMPARE(result.value("image").toObject().value("md5").toString(),
                     QString::fromLatin1(
                         QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex()));
    }
    QCOMPARE(reader.stop(), 0);
}

// Makes a dump fail in the middle and checks that the file already under the target's name
// survives. It takes two readers: a first one, without the failure, measures how many bytes are
// read before address 0x2000, and a second one starts its short reads after exactly that many.
// Both get the same cartridge arguments, so that the same reads happen up to that point.
void CliTest::dump_failure()
{
    SKIP_WITHOUT_FUSE();
    // Reads come back short from the dump's read at 0x2000 on: what the probe and the two
    // blocks before take, as a clean dump of the cartridge shows it.
    const QStringList cartridge = {"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")};
    std::uint64_t before = 0;
    {
        // The inner scope ends this reader before the second one is mounted; only the count goes
        // on.
        EmulatedReader clean(cartridge);
        QVERIFY2(clean.mounted(), qPrintable(clean.error()));
        QCOMPARE(run_cli({"dump", dir_.filePath("clean.ngp"), "--device", clean.root()}).exit_code,
                 0);
        for (const QString& event : clean.log()) {
            const LogLine line = LogLine::parse(event.toStdString());
            if (line.kind != "read" || line.get("file") != "DUMP.ROM")
                continue;
            // The sum stops at the first read at 0x2000, so it holds the probe's bytes and the
            // dump's blocks below that address. This relies on the probe itself not reading at
            // 0x2000; if it ever does, the count comes out too small and the failure moves to an
            // earlier address.
            if (line.number("offset") == 0x2000)
                break;
            before += line.number("got");
        }
    }
    EmulatedReader reader(cartridge + QStringList{"--short-read-after", QString::number(before)});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString target = dir_.filePath("kept.ngp");
    // Four bytes no dump could produce, so the comparison after the run shows whether the old file
    // was replaced, cut short or left alone.
    QVERIFY(write_file(target, "kept"));
    const Run run = run_cli({"dump", target, "--device", reader.root()});
    QCOMPARE(run.exit_code, 1);
    const QStringList lines = report_lines(run.out);
    QVERIFY2(lines.size() == 4, qPrintable(lines.join('|')));
    QCOMPARE(lines.at(0), "Reader: NGP EMULATOR 1.0 at " + reader.root());
    // Only the start is compared: the address shows that the failure came where it was planned,
    // and the reason in brackets is left open.
    QVERIFY(lines.at(2).startsWith("Can not read the cartridge at address 0x002000 ("));
    QCOMPARE(lines.at(3), QStringLiteral(">Failure!"));
    QCOMPARE(read_file(target), QByteArray("kept"));

    QTemporaryDir empty_drive;
    const Run no_reader = run_cli({"dump", target, "--device", empty_drive.path()});
    QCOMPARE(no_reader.exit_code, 1);
    const QStringList no_reader_lines = report_lines(no_reader.out);
    QCOMPARE(no_reader_lines.size(), 3);
    // Info words the same failure as "Can not found device."; the two texts are separate and each
    // is fixed by its own test.
    QCOMPARE(no_reader_lines.at(0), QStringLiteral("Can not open device."));
    QVERIFY(no_reader_lines.at(1).startsWith("Drive examined: " + empty_drive.path() + " ("));
    QCOMPARE(no_reader_lines.at(2), QStringLiteral(">Failure!"));
}

// A backup and its restore with their lines and exit codes; a file that is no save file is
// refused with exit code 1 before the reader is looked for.
void CliTest::saves()
{
    SKIP_WITHOUT_FUSE();
    EmulatedReader reader({"--cart", "official", "--id", "98:2C", "--protect", "0-FA000", "--rom",
                           dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString ngf = dir_.filePath("cli.ngf");
    const QString blocks = "Save blocks: 0x0FC000 16 KiB";
    const QString reader_line = "Reader: NGP EMULATOR 1.0 at " + reader.root();
    const Run backup = run_cli({"--device", reader.root(), "save-backup", ngf});
    QCOMPARE(backup.exit_code, 0);
    const QString nothing_yet = "The save blocks are all erased: the game has saved nothing yet. "
                                "The file is written all the same.";
    QCOMPARE(report_lines(backup.out),
             (QStringList{reader_line, blocks, nothing_yet,
                          "Saves backed up to " + ngf + " (16 KiB).", ">Success!"}));
    // The 8-byte file header, one 8-byte block header and the block's 0x4000 bytes: 16400 in all.
    // A cartridge with two save blocks would have a second block header in the file.
    QCOMPARE(read_file(ngf).size(), 8 + 8 + 0x4000);

    const Run restore = run_cli({"save-restore", ngf, "--device", reader.root()});
    QCOMPARE(restore.exit_code, 0);
    // The file was taken from this cartridge a moment ago, so its one block already holds the same
    // bytes and is neither erased nor programmed. The restore succeeds all the same.
    QCOMPARE(
        report_lines(restore.out),
        (QStringList{reader_line, blocks,
                     "0 of 1 save blocks rewritten (0 erased, 0 programmed only), 1 left as they "
                     "were.",
                     "Saves restored from " + ngf + " into the blocks at 0x0FC000.", ">Success!"}));

    const QString rom = dir_.filePath("catalogued.ngp");
    const Run refused = run_cli({"save-restore", rom, "--device", reader.root()});
    QCOMPARE(refused.exit_code, 1);
    // The two bytes quoted are the image's own first ones, a blank and an L. There is no line
    // naming the reader, although one was given with --device.
    QCOMPARE(report_lines(refused.out),
             (QStringList{rom
                              + " is not a save file: it starts with 20 4C, not 53 00; nothing "
                                "was written.",
                          ">Failure!"}));
    QCOMPARE(reader.stop(), 0);
}

// The vault from the command line: its listing, one copy a line with tab-separated fields
// (paths hold blanks), one game's copies, a copy restored by its number, another game's copy
// refused (exit status 1) unless --other-game; and a backup named without a suffix gets .ngf.
void CliTest::vault()
{
    SKIP_WITHOUT_FUSE();
    const QString rom = dir_.filePath("catalogued.ngp");
    EmulatedReader reader(
        {"--cart", "official", "--id", "98:2C", "--protect", "0-FA000", "--rom", rom});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    // Does two jobs: it proves that the vault starts empty, and its one line tells the test where
    // the vault's folder is, so that copies can be put there directly.
    const Run empty = run_cli({"vault"});
    QCOMPARE(empty.exit_code, 0);
    const QStringList heading = report_lines(empty.out);
    QCOMPARE(heading.size(), 1);
    // Takes the text before " holds no saves yet." and drops the 13 characters of "The vault at ",
    // which leaves the path. A change to either part of that sentence breaks everything below.
    const QString folder
        = heading[0].section(" holds no saves yet.", 0, 0).mid(13);  // "The vault at "

    // The cartridge's game's copy, then a newer one of another game.
    const QByteArray image = read_file(rom);
    harvell::CartInfo info;
    // The copy must be filed under the game the tool will find in the cartridge, so the identity
    // comes from the same image the reader serves.
    QVERIFY(harvell::identify_cart(reinterpret_cast<const std::uint8_t*>(image.constData()), info));
    // A fixed time, so that the order of the two copies does not depend on how fast the test runs.
    // The other game's copy is 60 seconds newer and is therefore number 1 in the listing; the
    // cartridge's own is number 2.
    const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    const std::vector<std::uint8_t> ngf = harvell::build_ngf({harvell::SaveRecord{
        harvell::console_address(0xFC000), std::vector<std::uint8_t>(64, 0x5A)}});
    const QByteArray saves(reinterpret_cast<const char*>(ngf.data()), int(ngf.size()));
    const harvell::SaveVault vault(folder);
    const QString own = vault
                            .keep({harvell::save_game_of(info),
                                   noon,
                                   harvell::MadeBy::flash,
                                   "/roms/a.ngp",
                                   {0xFC000}},
                                  saves)
                            .path;
    const QString other = vault
                              .keep({harvell::SaveGame{"OTHERGAME", 0x4321, QString()},
                                     noon.addSecs(60),
                                     harvell::MadeBy::restore,
                                     "/b.ngf",
                                     {0xFC000}},
                                    saves)
                              .path;
    const Run listed = run_cli({"vault"});
    QCOMPARE(listed.exit_code, 0);
    const QStringList lines = report_lines(listed.out);
    // A heading and the two copies, newest first. Of the six fields the test compares the number,
    // the game, where the copy came from and the path, at 0, 2, 3 and 5.
    QCOMPARE(lines.size(), 3);
    const QStringList newest = lines[1].split('\t');
    QCOMPARE(newest.size(), 6);
    QCOMPARE(newest[0], QString("1"));
    QCOMPARE(newest[2], QString("OTHERGAME"));
    QCOMPARE(newest[3], QString("a restore of /b.ngf"));
    QCOMPARE(newest[5], other);
    QCOMPARE(lines[2].split('\t').value(5), own);
    // The name is given in lower case and must still match OTHERGAME. Comparing the whole line
    // also shows that the copy is listed exactly as in the full listing, number included, so the
    // number stays usable with save-restore --vault.
    const Run one_game = run_cli({"vault", "--game", "othergame"});
    QCOMPARE(report_lines(one_game.out).mid(1), QStringList{lines[1]});

    const QString reader_line = "Reader: NGP EMULATOR 1.0 at " + reader.root();
    const Run refused = run_cli({"--device", reader.root(), "save-restore", "--vault", "1"});
    QCOMPARE(refused.exit_code, 1);
    const QStringList refusal = report_lines(refused.out);
    // The refusal starts at the fourth line, after the lines for the chosen copy, the reader and
    // one more that is not compared. It names both games, so the user sees why the copy does not
    // fit.
    QCOMPARE(
        refusal.mid(3),
        (QStringList{other + " holds the saves of OTHERGAME, but the cartridge holds "
                         + harvell::game_name(info) + "; nothing was written.",
                     "With --other-game, save-restore restores it all the same.", ">Failure!"}));
    QVERIFY2(refusal[0].startsWith("Copy 1 of the vault: " + other), qPrintable(refusal[0]));
    QCOMPARE(refusal[1], reader_line);
    const Run anyway
        = run_cli({"--device", reader.root(), "save-restore", "--vault", "1", "--other-game"});
    QCOMPARE(anyway.exit_code, 0);
    // The restore before erased no block that held saves: the vault holds the same two copies.
    const Run own_copy = run_cli({"--device", reader.root(), "save-restore", "--vault=2"});
    QCOMPARE(own_copy.exit_code, 0);
    QVERIFY2(report_lines(own_copy.out).first().startsWith("Copy 2 of the vault: " + own),
             qPrintable(own_copy.out));

    const QString name = dir_.filePath("no suffix");
    const Run backup = run_cli({"--device", reader.root(), "save-backup", name});
    QCOMPARE(backup.exit_code, 0);
    QVERIFY(QFileInfo::exists(name + ".ngf") && !QFileInfo::exists(name));
    QCOMPARE(reader.stop(), 0);
}

void CliTest::progress_bar_on_a_terminal()
{
    SKIP_WITHOUT_FUSE();
    // script(1) gives the tool a terminal of its own.
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    EmulatedReader reader({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString target = dir_.filePath("terminal.ngp");
    // script hands this string to a shell, so the paths are quoted for blanks. The arg() call with
    // three values fills all the places at once; chained calls would also replace a %1 that
    // happened to be in a path.
    const QString command = QStringLiteral("'%1' --device '%2' dump '%3'")
                                .arg(QStringLiteral(HARVELL_CLI), reader.root(), target);
    QProcess process;
    // -e makes script exit with the command's status, without which the check below would prove
    // nothing; -q drops script's own messages, and /dev/null takes the recording it would
    // otherwise leave in a file. The terminal joins standard output and standard error, so the bar
    // and the job's lines arrive in one stream.
    process.start(script, {"-q", "-e", "-c", command, "/dev/null"});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    const QString screen = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(screen.contains("[##############################] 100%"), qPrintable(screen));
    QVERIFY(screen.contains(">Success!"));
}

void CliTest::interrupt_stops_the_dump()
{
    SKIP_WITHOUT_FUSE();
    // 4 MiB at the reader's real pace: the dump is still reading when Ctrl-C comes.
    QVERIFY(write_file(dir_.filePath("unknown.ngp"), make_image(0x100000, 0, 0x10, "UNKNOWN")));
    EmulatedReader reader({"--cart", "rom", "--rom", dir_.filePath("unknown.ngp"), "--throttle"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString target = dir_.filePath("interrupted.ngp");
    QVERIFY(write_file(target, "kept"));

    QProcess process;
    process.start(QStringLiteral(HARVELL_CLI), {"--device", reader.root(), "dump", target});
    QVERIFY(process.waitForStarted());
    QString out;
    QDeadlineTimer deadline(60000);
    // Waits for the line about the size instead of a fixed time. It shows that the dump is under
    // way; a signal sent too early, before the program handles SIGINT, would simply kill it. The
    // loop also ends when the program exits or the 60 seconds run out, and the check below then
    // fails with the output so far.
    while (!out.contains("Cartridge size") && !deadline.hasExpired()
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    QVERIFY2(out.contains("Cartridge size not known"), qPrintable(out));
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    // Appended, because reading takes the bytes out of the process's buffer: what the loop above
    // has read does not come again.
    out += QString::fromLocal8Bit(process.readAllStandardOutput());

    // A program killed by the signal would count as a crash here. A normal exit with code 1 shows
    // that it caught the signal and ended the job itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(report_lines(out),
             (QStringList{"Reader: NGP EMULATOR 1.0 at " + reader.root(),
                          "Cartridge size not known: reading the whole 4096 KiB.",
                          "Stopped; no file was written.", ">Failure!"}));
    QCOMPARE(read_file(target), QByteArray("kept"));
    // The dot before the * leaves out the target itself, which must exist, and finds only files
    // named after it, such as a partial dump left behind.
    QCOMPARE(QDir(dir_.path()).entryList({"interrupted.ngp.*"}, QDir::Files), QStringList{});
    // Heard at once, on the terminal's side, with the way out when the reader does not answer.
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.startsWith(harvell::Job::stop_heard_line()
                            + " A second Ctrl-C ends the program "
                              "at once.\n"),
             qPrintable(err));
}

void CliTest::reader_in_use_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("lines_after");  // after the refusal
    QTest::newRow("info") << QStringList{"info"} << QStringList{">Failure!"};
    // The name must stay the one reader_in_use() looks for afterwards, or its check that no file
    // was written would pass without testing anything.
    QTest::newRow("dump") << QStringList{"dump", dir_.filePath("refused.ngp")}
                          << QStringList{">Failure!"};
    QTest::newRow("flash") << QStringList{"flash", dir_.filePath("catalogued.ngp")}
                           << QStringList{">Failure!"};
}

// This process holds the reader's lock, as a window running a job would: harvell-cli refuses
// with the line naming this process, exits 1, sends the reader no command and writes no file.
void CliTest::reader_in_use()
{
    SKIP_WITHOUT_FUSE();
    QFETCH(QStringList, command);
    QFETCH(QStringList, lines_after);
    EmulatedReader reader({"--cart", "flash", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    auto window_job = hold_reader(reader.root().toStdString());
    QVERIFY(window_job);

    const Run run = run_cli(QStringList{"--device", reader.root()} + command);
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(report_lines(run.out),
             QStringList{QString("The reader is in use by another Harvell (process %1).")
                             .arg(QCoreApplication::applicationPid())}
                 + lines_after);
    // The reader's log covers everything since it was mounted, so an empty filter shows that the
    // refusal came before any command, not merely before the job's main work.
    QCOMPARE(reader.log().filter(QRegularExpression("^cmd ")), QStringList{});
    QVERIFY(!QFile::exists(dir_.filePath("refused.ngp")));
    window_job.reset();  // an open file keeps the mount busy
    QCOMPARE(reader.stop(), 0);
}

namespace {

// Where a shell puts harvell-cli's standard output before it starts the program.
enum class Stdout {
    full_disk,          // /dev/full: every write fails with ENOSPC
    pipe_nobody_reads,  // a FIFO whose only reader closed before the program started
};

// Runs harvell-cli under `sh -c SETUP`, which then execs it with `arguments`: the shell sets up
// what the test needs (a limit, a redirection) in the program's own process.
CliRun run_cli_after(const QString& setup, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{"-c", setup + QStringLiteral(" && exec \"$0\" \"$@\""),
                              QStringLiteral(HARVELL_CLI)}
                      + arguments);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;  // a death by a signal too: -1
    run.exit_code = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

}  // namespace

// Lets QtTest store the enum in a data column, for addColumn and QFETCH. It must stand at global
// scope, after the enum and before its first use in a column, which is why the unnamed namespace
// is closed above it.
Q_DECLARE_METATYPE(Stdout)

void CliTest::unwritable_output_data()
{
    QTest::addColumn<QStringList>("command");  // after --device READER
    QTest::addColumn<Stdout>("out");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("dumped");  // a file the job must have saved whole; empty: none
    const QString full = "No space left on device";
    QTest::newRow("info, full disk") << QStringList{"info"} << Stdout::full_disk << full << "";
    QTest::newRow("help, full disk") << QStringList{"--help"} << Stdout::full_disk << full << "";
    QTest::newRow("version, full disk")
        << QStringList{"--version"} << Stdout::full_disk << full << "";
    // The job fails here as well, because the folder does not exist. Standard error must still
    // hold only the one message about standard output.
    QTest::newRow("failed dump, full disk")
        << QStringList{"dump", dir_.filePath("no such folder/x.ngp")} << Stdout::full_disk << full
        << "";
    const QString piped = dir_.filePath("piped.ngp");
    QTest::newRow("dump, pipe nobody reads")
        << QStringList{"dump", piped} << Stdout::pipe_nobody_reads << "Broken pipe" << piped;
    QTest::newRow("info, pipe nobody reads")
        << QStringList{"info"} << Stdout::pipe_nobody_reads << "Broken pipe"
        << "";
}

// Standard output that takes nothing: the job still runs to its end (a dump saves its file
// whole), the run fails and says why on standard error, in the system's words.
void CliTest::unwritable_output()
{
    SKIP_WITHOUT_FUSE();
    QFETCH(QStringList, command);
    QFETCH(Stdout, out);
    QFETCH(QString, reason);
    QFETCH(QString, dumped);
    EmulatedReader reader({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString fifo = dir_.filePath("stdout.fifo");
    // Every row uses the same name, and mkfifo fails when it already exists.
    QFile::remove(fifo);
    if (out == Stdout::pipe_nobody_reads)
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Read and write, the FIFO opens at once; opened again for writing, the reader closed.
    const QString setup = out == Stdout::full_disk
        ? QStringLiteral("exec >/dev/full")
        : QStringLiteral("exec 3<>'%1' >'%1' 3<&-").arg(fifo);
    // A file left from an earlier run would let the comparison below pass although this dump saved
    // nothing.
    if (!dumped.isEmpty())
        QFile::remove(dumped);

    const Run run = run_cli_after(setup, QStringList{"--device", reader.root()} + command);
    // Even --help and --version, which normally give 0, must fail when their text can't be
    // written. For the pipe rows the 1 also shows that SIGPIPE did not kill the program, since
    // run_cli_after would then return -1.
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(run.err, "harvell-cli: can not write standard output: " + reason + "\n");
    if (!dumped.isEmpty())
        QCOMPARE(read_file(dumped), read_file(dir_.filePath("catalogued.ngp")));
    QCOMPARE(reader.stop(), 0);
}

// The two rows fail while writing different files, an image and a save file. Their lines differ: a
// failed dump says so with "Dump rom fail!" before the reason, and save-backup has no such line.
void CliTest::file_size_limit_data()
{
    QTest::addColumn<QStringList>("cart");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");  // between the reader's line and the last two
    QTest::newRow("dump") << QStringList{"--cart", "rom"} << "dump"
                          << "limited.ngp"
                          << QStringList{"Cartridge size: 32 KiB, from the game catalogue.",
                                         "Dump rom fail!"};
    QTest::newRow("save-backup") << QStringList{"--cart", "official",  "--id",
                                                "98:2C",  "--protect", "0-FA000"}
                                 << "save-backup"
                                 << "limited.ngf"
                                 << QStringList{"Save blocks: 0x0FC000 16 KiB",
                                                "The save blocks are all erased: the game has "
                                                "saved nothing yet. The file is written all the "
                                                "same."};
}

// A file larger than the file-size limit (ulimit -f) fails its job with the system's reason; the
// program is not killed by SIGXFSZ, no partial file is left and the earlier file is kept.
void CliTest::file_size_limit()
{
    SKIP_WITHOUT_FUSE();
    QFETCH(QStringList, cart);
    QFETCH(QString, verb);
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    EmulatedReader reader(cart + QStringList{"--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    // A folder of its own instead of dir_, so that the listing at the end can demand that the
    // earlier file is the only entry.
    QTemporaryDir folder;
    const QString target = folder.filePath(name);
    QVERIFY(write_file(target, "kept"));

    // 12 blocks: 6 KiB for dash, 12 KiB for bash; either less than the file, more than a command.
    const Run run = run_cli_after("ulimit -f 12", {"--device", reader.root(), verb, target});
    // Both files are over the limit whichever shell is used: the dump has 32768 bytes and the save
    // file 16400, against 12 x 1024 = 12288 at most. The emulated reader was started outside that
    // shell, so the limit does not apply to it.
    QCOMPARE(run.exit_code, 1);
    const QStringList expected = QStringList{"Reader: NGP EMULATOR 1.0 at " + reader.root()} + lines
        + QStringList{"Can not save " + target + ": File too large", ">Failure!"};
    QCOMPARE(report_lines(run.out), expected);
    QCOMPARE(read_file(target), QByteArray("kept"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{name});
    QCOMPARE(reader.stop(), 0);
}

// The data folder is set up first, before any test can start harvell-cli, because the vault tests
// need a vault that holds none of the user's own saves. qExec returns the number of failed tests,
// so the exit status is 0 only when none failed.
int main(int argc, char** argv)
{
    harvell::test::use_own_data_folder();
    QCoreApplication app(argc, argv);
    CliTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cli.moc"
