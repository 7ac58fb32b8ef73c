// harvell-cli flash as a user runs it, against the emulated reader: real images flashed and
// dumped back, the read-back check, refusals with their exit codes, a key that cannot be read,
// Ctrl-C mid-erase and mid-check, the progress bar on a terminal, and an output that is closed
// half-way.
#include "cart_images.h"
#include "cli_process.h"
#include "emulated_reader.h"
#include "emulator_mount.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

using namespace harvell::test;

namespace {

constexpr int mib = 0x100000;

QString fixture(const char* name)
{
    return QStringLiteral(HARVELL_ROM_FIXTURES "/") + QLatin1String(name);
}

std::vector<std::string> to_std(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

QString reader_line(const EmulatorMount& reader)
{
    return "Reader: NGP EMULATOR 1.0 at " + QString::fromStdString(reader.root());
}

// The lines of a full flash (--full) run on `reader`, an erased cartridge, that was not stopped,
// seconds replaced by "N". Past 1 MiB the erase takes chip 0's top blocks, where saves are kept.
QStringList flash_lines(const EmulatorMount& reader, const QString& file, int size)
{
    const QString size_line = size % 1024 == 0 ? QString("SIZE: %1KB").arg(size / 1024)
                                               : QString("SIZE: %1B").arg(size);
    QStringList lines{reader_line(reader), "Flashing cartridge,please wait ...", "FILE: " + file,
                      size_line};
    if (size > mib)
        lines << "The save blocks about to be erased hold no saves: no copy was needed.";
    return lines << "Cartridge is not empty,please wait erase..."
                 << "Erase finish. Time: Ns"
                 << "Flash finished. Time: Ns";
}

QStringList timeless(QStringList lines)
{
    static const QRegularExpression seconds(QStringLiteral("Time: \\d+s$"));
    for (QString& line : lines)
        line.replace(seconds, QStringLiteral("Time: Ns"));
    return lines;
}

}  // namespace

class FlashCliTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void round_trip_data();
    void round_trip();
    void check_data();
    void check();
    void refusals_data();
    void refusals();
    void key_not_read();
    void usage();
    void interrupt_stops_the_erase();
    void interrupt_stops_the_check();
    void interrupted_bar_stays_where_it_was();
    void closed_output_does_not_end_the_flash();

private:
    static constexpr const char* markup_name = "game <b>v2 &amp; <hr>co.ngc";
    QTemporaryDir dir_;
};

void FlashCliTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(write_file(dir_.filePath("full.ngp"), make_image(4 * mib, 0x4321, 0x10, "FULL")));
    QVERIFY(write_file(dir_.filePath("small.ngc"), make_image(40000, 0x4322, 0x10, "SMALL")));
    QVERIFY(write_file(dir_.filePath(markup_name), make_image(40000, 0x4323, 0x10, "MARKUP")));
}

// Flashed, then dumped by the tool itself: the cartridge holds the plain image, header
// included (the emulator deciphers the header with its own cipher and a fresh key each run).
void FlashCliTest::round_trip_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"asteroids_neo.ngp", "ngpcraft_cpu_calib_v6.ngc", "pdroms401.ngp",
                             "sample_scroll_cc900.ngp"})
        QTest::newRow(name) << fixture(name);
    QTest::newRow("4 MiB") << dir_.filePath("full.ngp");
    // Job lines are plain text: the FILE line shows the name as it is, tags and entities too.
    QTest::newRow("markup in the file name") << dir_.filePath(markup_name);
}

void FlashCliTest::round_trip()
{
    QFETCH(QString, file);
    const QByteArray image = read_file(file);
    QVERIFY(!image.isEmpty());

    EmulatorMount reader({"--cart", "flash"});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const QString root = QString::fromStdString(reader.root());

    // The cartridge is erased: the flash programs what the file holds without an erase.
    const CliRun flashed = run_cli({"--device", root, "flash", file});
    QCOMPARE(flashed.exit_code, 0);
    const QStringList lines = timeless(report_lines(flashed.out));
    const QStringList read_first = flash_lines(reader, file, image.size()).mid(0, 4)
        << "Reading the cartridge to compare it with the file, please wait..."
        << "Cartridge read and compared with the file. Time: Ns";
    QCOMPARE(lines.mid(0, 6), read_first);
    QVERIFY(!lines.contains("Cartridge is not empty,please wait erase..."));
    const std::vector<LogLine> flashed_log = reader.log();
    static const QRegularExpression programmed(
        QStringLiteral("^\\d+ of \\d+ sectors rewritten \\(0 erased, \\d+ programmed only\\), "
                       "\\d+ left as they were\\.$"));
    QCOMPARE(lines.filter(programmed).size(), 1);
    // Every 64 KiB sector the file reaches was programmed, so each is read back.
    const int sectors_kib = (int(image.size()) + 0xFFFF) / 0x10000 * 64;
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList{"check data,please wait.",
                          QString("Verified: the cartridge holds the file (%1 KiB compared).")
                              .arg(sectors_kib),
                          ">Success!"}));

    const QString dumped_file = dir_.filePath("dumped.ngp");
    const CliRun dumped = run_cli({"--device", root, "dump", dumped_file});
    QCOMPARE(dumped.exit_code, 0);
    const QByteArray cartridge = read_file(dumped_file);
    QVERIFY(cartridge.size() >= image.size());
    QVERIFY2(cartridge.left(image.size()) == image, "the dump differs from the flashed image");
    QCOMPARE(cartridge.mid(image.size()).count(char(0xFF)), cartridge.size() - image.size());

    // Flashed again: the cartridge already holds the file, and nothing is erased or written.
    const std::size_t commands = reader.log("cmd").size();
    const CliRun again = run_cli({"--device", root, "flash", file});
    QCOMPARE(again.exit_code, 0);
    QCOMPARE(timeless(report_lines(again.out)),
             QStringList(read_first)
                 << "The cartridge already holds the file: nothing was erased or written."
                 << ">Success!");
    QCOMPARE(count_blocks(reader.log(), "0408"), count_blocks(flashed_log, "0408"));
    QVERIFY(reader.log("erase").empty());
    QVERIFY(reader.log("cmd").size() - commands < 40);  // the probe's, no erase or write
    QCOMPARE(reader.stop(), 0);
}

void FlashCliTest::check_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QStringList>("check_lines");
    QTest::addColumn<int>("exit_code");

    QTest::newRow("clean") << QStringList{}
                           << QStringList{"check data,please wait.",
                                          "Verified: the cartridge holds the file (40 KiB "
                                          "compared).",
                                          ">Success!"}
                           << 0;
    QTest::newRow("corrupted writes")
        << QStringList{"--corrupt-writes"}
        << QStringList{"check data,please wait.",
                       "39 KiB of the cartridge differ from the file, the first byte at 0x000000: "
                       "the cartridge does not hold the file: flash it again.",
                       ">Failure!"}
        << 1;
}

void FlashCliTest::check()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, check_lines);
    QFETCH(int, exit_code);

    EmulatorMount reader(to_std(QStringList{"--cart", "flash"} + faults));
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const QString file = dir_.filePath("small.ngc");
    const CliRun run = run_cli(
        {"flash", file, "--check", "--full", "--device", QString::fromStdString(reader.root())});
    QCOMPARE(run.exit_code, exit_code);
    QCOMPARE(timeless(report_lines(run.out)), flash_lines(reader, file, 40000) + check_lines);
    QCOMPARE(reader.stop(), 0);
}

void FlashCliTest::refusals_data()
{
    QTest::addColumn<bool>("reader_present");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");

    const QString too_big = dir_.filePath("too_big.ngp");
    QByteArray big = read_file(dir_.filePath("full.ngp"));
    big.append(char(0));
    write_file(too_big, big);
    const QString fifo = dir_.filePath("fifo.ngp");
    QFile::remove(fifo);
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    QTest::newRow("no reader") << false << dir_.filePath("small.ngc")
                               << QStringList{"Can not open device."};
    QTest::newRow("missing file") << true << dir_.filePath("missing.ngp")
                                  << QStringList{"open rom file error.",
                                                 "The file " + dir_.filePath("missing.ngp")
                                                     + " does not exist."};
    QTest::newRow("over 4 MiB") << true << too_big
                                << QStringList{"open rom file error.",
                                               "The ROM file is larger than 4194304 bytes, the "
                                               "most a cartridge holds. Nothing was erased or "
                                               "written."};
    // Opening a FIFO for reading waits for a writer: the tool would hang before saying anything.
    QTest::newRow("FIFO") << true << fifo
                          << QStringList{"open rom file error.",
                                         fifo
                                             + " is not a regular file (a device, a pipe or a "
                                               "socket)."};
}

void FlashCliTest::refusals()
{
    QFETCH(bool, reader_present);
    QFETCH(QString, file);
    QFETCH(QStringList, lines);

    QTemporaryDir no_reader;
    std::unique_ptr<EmulatorMount> reader;
    QString root = no_reader.path();
    if (reader_present) {
        reader = std::make_unique<EmulatorMount>(std::vector<std::string>{"--cart", "flash"});
        QVERIFY2(reader->mounted(), reader->error().c_str());
        root = QString::fromStdString(reader->root());
    }
    const CliRun run = run_cli({"--device", root, "flash", file});
    QCOMPARE(run.exit_code, 1);
    const QStringList printed = report_lines(run.out);
    if (reader) {
        // The file is refused before the reader is looked for: no Reader line.
        QCOMPARE(printed, lines << ">Failure!");
    } else {
        QCOMPARE(printed,
                 lines << "Drive examined: " + root
                         + " (status file V-DRIVER.DMP unreadable: No such file or "
                           "directory)."
                       << ">Failure!");
    }
    if (reader) {
        QVERIFY(reader->log("cmd").empty());
        QVERIFY(reader->log("read").empty());
        QCOMPARE(reader->stop(), 0);
    }
}

// The reader's key reply cannot be read: the tool stops after the erase of --full and exits
// with 1.
void FlashCliTest::key_not_read()
{
    EmulatorMount reader({"--cart", "flash", "--key-unreadable"});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const QString file = dir_.filePath("small.ngc");
    const CliRun run
        = run_cli({"--device", QString::fromStdString(reader.root()), "flash", "--full", file});
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(timeless(report_lines(run.out)),
             flash_lines(reader, file, 40000).mid(0, 6)
                 << "Can not read the key from the reader; the cartridge was erased but nothing "
                    "was written."
                 << ">Failure!");
    QCOMPARE(count_blocks(reader.log(), "04F0"), 1);
    QCOMPARE(count_blocks(reader.log(), "0408"), 0);
    QCOMPARE(reader.stop(), 0);
}

void FlashCliTest::usage()
{
    const CliRun no_file = run_cli({"flash", "--check"});
    QCOMPARE(no_file.exit_code, 2);
    QVERIFY(no_file.err.startsWith("harvell-cli: 'flash' needs a FILE argument\n"));
    const CliRun check_on_dump = run_cli({"dump", "x.ngp", "--check"});
    QCOMPARE(check_on_dump.exit_code, 2);
    QVERIFY(check_on_dump.err.startsWith("harvell-cli: 'dump' does not take --check\n"));
    const CliRun help = run_cli({"--help"});
    QVERIFY(help.out.contains("harvell-cli [--device DIR] flash FILE [--no-check] [--full]\n"));
    const CliRun full_on_dump = run_cli({"dump", "x.ngp", "--full"});
    QCOMPARE(full_on_dump.exit_code, 2);
    QVERIFY(full_on_dump.err.startsWith("harvell-cli: 'dump' does not take --full\n"));
}

// Ctrl-C asks the job to stop: the erase under way finishes, nothing is written, and the
// tool says ">Failure!" and exits with 1. The erased cartridge needs no erase but with --full.
void FlashCliTest::interrupt_stops_the_erase()
{
    // Each erase stays busy for a while, so the tool is still erasing when the signal comes.
    EmulatorMount reader({"--cart", "flash", "--busy-ms", "200"});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    QProcess tool;
    tool.start(QStringLiteral(HARVELL_CLI),
               {"--device", QString::fromStdString(reader.root()), "flash", "--full",
                dir_.filePath("full.ngp")});
    QVERIFY(tool.waitForStarted());
    QVERIFY(reader.wait_for_log([](const LogLine& line) { return line.kind == "erase"; }));
    ::kill(pid_t(tool.processId()), SIGINT);
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    const QStringList lines = report_lines(QString::fromLocal8Bit(tool.readAllStandardOutput()));
    QCOMPARE(lines,
             flash_lines(reader, dir_.filePath("full.ngp"), 4 * mib).mid(0, 6)
                 << "The cartridge is now partly erased: flash it again before use."
                 << ">Failure!");
    const std::vector<LogLine> log = reader.log();
    QVERIFY(reader.log("erase").size() < 70);
    QCOMPARE(count_blocks(log, "04F0"), 0);
    QCOMPARE(count_blocks(log, "0408"), 0);
    QCOMPARE(reader.stop(), 0);
}

// Ctrl-C while the cartridge is read back after --full: the check is not finished, so the
// flash is not a success.
void FlashCliTest::interrupt_stops_the_check()
{
    // At the reader's real pace the check of 4 MiB is still reading when the signal comes.
    EmulatorMount reader({"--cart", "flash", "--throttle"});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const QString file = dir_.filePath("full.ngp");
    QProcess tool;
    tool.start(
        QStringLiteral(HARVELL_CLI),
        {"--device", QString::fromStdString(reader.root()), "flash", file, "--check", "--full"});
    QVERIFY(tool.waitForStarted());
    // Only the check reads the cartridge from 128 KiB on below the top blocks (where saves are
    // kept, read before the erase) other than at a block's start (where the probe reads each
    // block's protection answer).
    QVERIFY(reader.wait_for_log(
        [](const LogLine& line) {
            const std::uint64_t offset = line.number("offset");
            return line.kind == "read" && line.get("file") == "DUMP.ROM" && offset >= 0x20000
                && offset < 0x1F0000 && offset % 0x2000 != 0;
        },
        120000));
    ::kill(pid_t(tool.processId()), SIGINT);
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    const QStringList lines
        = timeless(report_lines(QString::fromLocal8Bit(tool.readAllStandardOutput())));
    QCOMPARE(lines,
             flash_lines(reader, file, 4 * mib)
                 << "check data,please wait."
                 << "The check was stopped: the cartridge was not verified."
                 << ">Failure!");
    QCOMPARE(reader.stop(), 0);
}

// On a terminal, Ctrl-C mid-erase leaves the bar where the erase was: it never shows 100%.
void FlashCliTest::interrupted_bar_stays_where_it_was()
{
    // script(1) gives the tool a terminal of its own; ^C typed into it is Ctrl-C.
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    EmulatorMount reader({"--cart", "flash", "--busy-ms", "200"});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    // exec: the shell script(1) starts must not stay in between, or the ^C ends the shell too
    // (dash dies of it) and script reports that instead of the tool's exit code.
    const QString command
        = QStringLiteral("exec '%1' --device '%2' flash --full '%3'")
              .arg(QStringLiteral(HARVELL_CLI), QString::fromStdString(reader.root()),
                   dir_.filePath("full.ngp"));
    QProcess terminal;
    terminal.start(script, {"-q", "-e", "-c", command, "/dev/null"});
    QVERIFY(terminal.waitForStarted());
    QVERIFY(reader.wait_for_log([](const LogLine& line) { return line.kind == "erase"; }));
    terminal.write("\x03");
    QVERIFY(terminal.waitForFinished(120000));
    const QString screen = QString::fromLocal8Bit(terminal.readAllStandardOutput());
    QCOMPARE(terminal.exitCode(), 1);
    QVERIFY2(screen.contains("The cartridge is now partly erased"), qPrintable(screen));
    QVERIFY2(screen.contains(">Failure!"), qPrintable(screen));
    QVERIFY2(!screen.contains("100%"), qPrintable(screen));
    QCOMPARE(count_blocks(reader.log(), "0408"), 0);
    QCOMPARE(reader.stop(), 0);
}

// `harvell-cli flash FILE | head -3`: head leaves after three lines, and every later line goes
// to a pipe that nobody reads. The flash still runs to its end; the run fails, as its later lines
// were lost, and says why.
void FlashCliTest::closed_output_does_not_end_the_flash()
{
    const QString head = QStandardPaths::findExecutable("head");
    if (head.isEmpty())
        QSKIP("head(1) is not installed");
    const QString saved = dir_.filePath("piped.bin");
    // Each erase stays busy for a while, so head has left before the erase is done.
    EmulatorMount reader({"--cart", "flash", "--busy-ms", "50", "--save", saved.toStdString()});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const QString file = dir_.filePath("full.ngp");
    QProcess tool;
    QProcess reader_of_three;
    tool.setStandardOutputProcess(&reader_of_three);
    reader_of_three.start(head, {"-3"});
    tool.start(QStringLiteral(HARVELL_CLI),
               {"--device", QString::fromStdString(reader.root()), "flash", "--full", file});
    QVERIFY(tool.waitForStarted());
    QVERIFY(reader_of_three.waitForFinished(120000));
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardError()),
             QStringLiteral("harvell-cli: can not write standard output: Broken pipe\n"));
    QCOMPARE(report_lines(QString::fromLocal8Bit(reader_of_three.readAllStandardOutput())),
             flash_lines(reader, file, 4 * mib).mid(0, 3));
    QCOMPARE(reader.stop(), 0);
    QVERIFY2(read_file(saved) == read_file(file), "the cartridge does not hold the whole image");
}

HARVELL_EMULATOR_TEST_MAIN(FlashCliTest)
#include "test_flash_cli.moc"
