// harvell-cli as a user runs it: its output, its result line and its exit codes, against the
// emulated reader. Usage errors need no reader.
#include "cart_images.h"
#include "cli_process.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/job.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace harvell::test;

#define SKIP_WITHOUT_FUSE()                                                                        \
    if (!fuse_available())                                                                         \
    QSKIP("FUSE cannot be used here")

using Run = CliRun;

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
    void saves();
    void progress_bar_on_a_terminal();
    void interrupt_stops_the_dump();
    void reader_in_use_data();
    void reader_in_use();

private:
    QTemporaryDir dir_;
};

void CliTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QByteArray catalogued = make_image(32768, 0, 0x10, "3DENGINE");
    force_crc(catalogued, 1024, 0x3F0, 0x9D8F5B73);  // 32768 bytes in the catalogue
    QVERIFY(write_file(dir_.filePath("catalogued.ngp"), catalogued));
}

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
    QFile::remove(drive);
    QVERIFY(QFile::link(reader.root(), drive));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HARVELL_DRIVES", drive);
    const Run found = run_cli({"info"}, env);
    QCOMPARE(found.exit_code, 0);
    QCOMPARE(report_lines(found.out), QStringList{"Reader: NGP-EMU at " + drive} + expected);
    QCOMPARE(reader.stop(), 0);
}

void CliTest::info_without_reader()
{
    QTemporaryDir empty_drive;
    const Run run = run_cli({"--device", empty_drive.path(), "info"});
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(report_lines(run.out),
             (QStringList{"Can not found device.",
                          "Drive examined: " + empty_drive.path()
                              + " (status file V-DRIVER.DMP unreadable: No such file or "
                                "directory)."}));
}

// A reader with an empty slot: Info reports what it can and fails; Dump fails and writes nothing.
void CliTest::no_cartridge()
{
    SKIP_WITHOUT_FUSE();
    EmulatedReader reader({"--cart", "none", "--firmware", "NGP-EMU"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const Run info = run_cli({"--device", reader.root(), "info"});
    QCOMPARE(info.exit_code, 1);
    const QString reader_line = "Reader: NGP-EMU at " + reader.root();
    QCOMPARE(report_lines(info.out),
             (QStringList{reader_line, "--Device information--", "Device: NGP-EMU", "", "",
                          "Can not detected cartridge info", "", "No cartridge in the reader."}));

    const QString target = dir_.filePath("empty_slot.ngp");
    const Run dump = run_cli({"--device", reader.root(), "dump", target});
    QCOMPARE(dump.exit_code, 1);
    QCOMPARE(report_lines(dump.out),
             (QStringList{reader_line, "No cartridge in the reader.", ">Failure!"}));
    QVERIFY(!QFileInfo::exists(target));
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
    QCOMPARE(read_file(target), read_file(dir_.filePath("catalogued.ngp")));
    QCOMPARE(reader.stop(), 0);
}

void CliTest::dump_failure()
{
    SKIP_WITHOUT_FUSE();
    // Reads come back short from the dump's read at 0x2000 on: what the probe and the two
    // blocks before take, as a clean dump of the cartridge shows it.
    const QStringList cartridge = {"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")};
    std::uint64_t before = 0;
    {
        EmulatedReader clean(cartridge);
        QVERIFY2(clean.mounted(), qPrintable(clean.error()));
        QCOMPARE(run_cli({"dump", dir_.filePath("clean.ngp"), "--device", clean.root()}).exit_code,
                 0);
        for (const QString& event : clean.log()) {
            const LogLine line = LogLine::parse(event.toStdString());
            if (line.kind != "read" || line.get("file") != "DUMP.ROM")
                continue;
            if (line.number("offset") == 0x2000)
                break;
            before += line.number("got");
        }
    }
    EmulatedReader reader(cartridge + QStringList{"--short-read-after", QString::number(before)});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const QString target = dir_.filePath("kept.ngp");
    QVERIFY(write_file(target, "kept"));
    const Run run = run_cli({"dump", target, "--device", reader.root()});
    QCOMPARE(run.exit_code, 1);
    const QStringList lines = report_lines(run.out);
    QVERIFY2(lines.size() == 4, qPrintable(lines.join('|')));
    QCOMPARE(lines.at(0), "Reader: NGP EMULATOR 1.0 at " + reader.root());
    QVERIFY(lines.at(2).startsWith("Can not read the cartridge at address 0x002000 ("));
    QCOMPARE(lines.at(3), QStringLiteral(">Failure!"));
    QCOMPARE(read_file(target), QByteArray("kept"));

    QTemporaryDir empty_drive;
    const Run no_reader = run_cli({"dump", target, "--device", empty_drive.path()});
    QCOMPARE(no_reader.exit_code, 1);
    const QStringList no_reader_lines = report_lines(no_reader.out);
    QCOMPARE(no_reader_lines.size(), 3);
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
    QCOMPARE(
        report_lines(backup.out),
        (QStringList{reader_line, blocks, "Saves backed up to " + ngf + " (16 KiB).", ">Success!"}));
    QCOMPARE(read_file(ngf).size(), 8 + 8 + 0x4000);

    const Run restore = run_cli({"save-restore", ngf, "--device", reader.root()});
    QCOMPARE(restore.exit_code, 0);
    QCOMPARE(
        report_lines(restore.out),
        (QStringList{reader_line, blocks,
                     "0 of 1 save blocks rewritten (0 erased, 0 programmed only), 1 left as they "
                     "were.",
                     "Saves restored from " + ngf + " into the blocks at 0x0FC000.", ">Success!"}));

    const QString rom = dir_.filePath("catalogued.ngp");
    const Run refused = run_cli({"save-restore", rom, "--device", reader.root()});
    QCOMPARE(refused.exit_code, 1);
    QCOMPARE(report_lines(refused.out),
             (QStringList{rom
                              + " is not a save file: it starts with 20 4C, not 53 00; nothing "
                                "was written.",
                          ">Failure!"}));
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
    const QString command = QStringLiteral("'%1' --device '%2' dump '%3'")
                                .arg(QStringLiteral(HARVELL_CLI), reader.root(), target);
    QProcess process;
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
    while (!out.contains("Cartridge size") && !deadline.hasExpired()
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    QVERIFY2(out.contains("Cartridge size not known"), qPrintable(out));
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    out += QString::fromLocal8Bit(process.readAllStandardOutput());

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(report_lines(out),
             (QStringList{"Reader: NGP EMULATOR 1.0 at " + reader.root(),
                          "Cartridge size not known: reading the whole 4096 KiB.",
                          "Stopped; no file was written.", ">Failure!"}));
    QCOMPARE(read_file(target), QByteArray("kept"));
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
    QTest::newRow("info") << QStringList{"info"} << QStringList{};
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
    QCOMPARE(reader.log().filter(QRegularExpression("^cmd ")), QStringList{});
    QVERIFY(!QFile::exists(dir_.filePath("refused.ngp")));
    window_job.reset();  // an open file keeps the mount busy
    QCOMPARE(reader.stop(), 0);
}

int main(int argc, char** argv)
{
    harvell::test::use_own_data_folder();
    QCoreApplication app(argc, argv);
    CliTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cli.moc"
