// harvell-cli identify FILE as a user runs it: no reader, the header report and the known-dump
// verdicts for ROM files, and one clear line with exit status 1 for a file it cannot read.
#include "cart/crc32.h"
#include "cart_images.h"
#include "cli_process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace harvell::test;

namespace {

// Sizes below are multiples of this: 2 * mib is reported as 2048 KiB, mib / 2 as 512 KiB, and 4 *
// mib as 4096 KiB, the largest file the tool accepts.
constexpr int mib = 0x100000;

// Builds the expected hash line from the bytes on disk, so no row has to hold hashes typed in by
// hand. The CRC comes from the program's own crc32(), the SHA-1 from Qt.
QString hash_line(const QByteArray& image)
{
    const std::uint32_t crc
        = harvell::crc32(image.size(), reinterpret_cast<const std::uint8_t*>(image.constData()));
    // The CRC is padded to eight digits and upper-cased on its own, before it goes into the
    // sentence: 0x1A2B gives "00001A2B". The SHA-1 keeps toHex()'s lower case.
    return QStringLiteral("CRC-32 %1, SHA-1 %2.")
        .arg(
            QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper(),
            QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex()));
}

// Expected as the last line when neither database knows the dump; the rows with a match end
// without it.
const QString played_hint = QStringLiteral(
    "A cartridge that has been played keeps its saves in its flash, so its dump can differ from "
    "the known one.");

}  // namespace

// Qt Test runs initTestCase() once, then each _data() function before the test of the same name,
// which runs once per row. The rows refer to files in dir_, which is a member so that the folder
// outlasts them all; it is removed with the object.
class IdentifyCliTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void identified_data();
    void identified();
    void refused_data();
    void refused();

private:
    QTemporaryDir dir_;
};

void IdentifyCliTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QByteArray kof = make_image(2 * mib, 1, 0x00, "KOF R1");
    // The CRC has to be set after the image is complete and before it is written, since a later
    // change to any byte would alter it.
    force_crc(kof, kof.size(), kof.size() - 4, 0xDCEB7E11);
    QVERIFY(write_file(dir_.filePath("kof.ngp"), kof));
    // A flash cartridge dumped whole: a 512 KiB game, then erased flash.
    QByteArray tennis = make_image(mib / 2, 9, 0x00, "POCKETTENNIS");
    // Set while the image is still 512 KiB, so the known CRC belongs to the game alone. The 0xFF
    // bytes added below, 3670016 of them, give the whole file another CRC, and the tool can find
    // the game only by looking at the first 512 KiB.
    force_crc(tennis, tennis.size(), tennis.size() - 4, 0x4B1EED05);
    QVERIFY(write_file(dir_.filePath("tennis whole chip.ngp"),
                       tennis + QByteArray(4 * mib - tennis.size(), char(0xFF))));
    // 1000 bytes is not a whole number of KiB, so the report gives this size in bytes.
    QVERIFY(write_file(dir_.filePath("<b>no header<b> & co.bin"), QByteArray(1000, char(0xFF))));
    QVERIFY(write_file(dir_.filePath("forged title.ngp"),
                       make_image(mib / 2, 5, 0x10, "\n>Success!\n\x1B")));
}

void IdentifyCliTest::identified_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");  // the report, or its ASCII lines where it has others

    // HARVELL_ROM_FIXTURES must be a string literal set by the build, as it is joined to the file
    // name at compile time.
    const QString fixture = QStringLiteral(HARVELL_ROM_FIXTURES "/sample_scroll_cc900.ngp");
    QTest::newRow("homebrew fixture")
        << fixture
        << QStringList{"File: " + QDir::toNativeSeparators(fixture) + ", 16 KiB.",
                       "--Game cart information--",
                       "Title: SAMPLESCROLL",
                       "System: Color",
                       hash_line(read_file(fixture)),
                       "No-Intro 2026.08.01: no entry",
                       "MAME software list: no entry",
                       played_hint};
    // Bytes that would forge a result line and send a terminal code, on a game id that the
    // catalogue gives another game: shown as data, beside the catalogue's name.
    const QString forged = dir_.filePath("forged title.ngp");
    // The doubled backslashes expect four visible characters, \x0A, where the title holds a single
    // newline byte. The id 5 comes from the make_image() call in initTestCase().
    QTest::newRow("a title with control bytes, on another game's id")
        << forged
        << QStringList{"File: " + forged + ", 512 KiB.",
                       "--Game cart information--",
                       "Description: Shougi no Tatsujin (Jpn)",
                       "SIZE: 512KB",
                       "The name is taken from game id 5 alone, which no CRC-32 confirms; the "
                       "header's title is \"\\x0A>Success!\\x0A\\x1B\".",
                       "System: Color",
                       hash_line(read_file(forged)),
                       "No-Intro 2026.08.01: no entry",
                       "MAME software list: no entry",
                       played_hint};
    const QString kof = dir_.filePath("kof.ngp");
    QTest::newRow("known in both databases")
        << kof
        << QStringList{"File: " + kof + ", 2048 KiB.",
                       "--Game cart information--",
                       "Description: Pocket Fighting Series - King of Fighters R-1 (Euro, Jpn)",
                       "SIZE: 2048KB",
                       "System: Monochrome",
                       hash_line(read_file(kof)),
                       "No-Intro 2026.08.01: matches King of Fighters R-1 - Pocket Fighting "
                       "Series (Japan, Europe) (En,Ja)",
                       "MAME software list: matches Pocket Fighting Series - King of Fighters R-1 "
                       "(Euro, Jpn)"};
    const QString tennis = dir_.filePath("tennis whole chip.ngp");
    // The hash line covers all 4096 KiB, while SIZE and both matches speak of the 512 KiB game.
    QTest::newRow("whole-chip image of a 512 KiB game")
        << tennis
        << QStringList{"File: " + tennis + ", 4096 KiB.",
                       "--Game cart information--",
                       "Description: Pocket Sports Series - Pocket Tennis (Euro, Jpn)",
                       "SIZE: 512KB",
                       "System: Monochrome",
                       hash_line(read_file(tennis)),
                       "No-Intro 2026.08.01: matches Pocket Tennis - Pocket Sports Series (Japan, "
                       "Europe) (En,Ja) in the first 512 KiB of this 4096 KiB image",
                       "MAME software list: matches Pocket Sports Series - Pocket Tennis (Euro, "
                       "Jpn) in the first 512 KiB of this 4096 KiB image"};
    const QString odd = dir_.filePath("<b>no header<b> & co.bin");
    QTest::newRow("no header, a name with markup")
        << odd
        << QStringList{"File: " + odd + ", 1000 bytes.",
                       "No cartridge header: the file does not start with the console's licence "
                       "text.",
                       hash_line(read_file(odd)),
                       "No-Intro 2026.08.01: no entry",
                       "MAME software list: no entry",
                       played_hint};
}

// An unknown dump or a missing header is still a successful run: every row expects exit status 0
// and nothing on stderr.
void IdentifyCliTest::identified()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    const CliRun run = run_cli({"identify", file});
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QString());
    QStringList ascii = report_lines(run.out);
    // The catalogue's Japanese title comes out in the locale's encoding ('?' in plain C).
    ascii.erase(std::remove_if(ascii.begin(), ascii.end(),
                               [](const QString& line) {
                                   // Both conditions are needed: "Title: SAMPLESCROLL" is plain
                                   // ASCII and stays to be compared, and a line of another kind
                                   // stays whatever characters it has.
                                   return line.startsWith("Title: ")
                                       && std::any_of(line.begin(), line.end(), [](QChar c) {
                                              return c == '?' || c.unicode() > 0x7E;
                                          });
                               }),
                ascii.end());
    QCOMPARE(ascii, lines);
}

void IdentifyCliTest::refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");

    const QString missing = dir_.filePath("missing.ngp");
    QTest::newRow("missing") << missing << "The file " + missing + " does not exist.";
    QTest::newRow("folder") << dir_.path() << dir_.path() + " is a folder, not a ROM file.";
    const QString fifo = dir_.filePath("fifo.ngp");
    // mkfifo() fails on a path that already exists, so it is called only when the FIFO is not
    // there yet.
    if (!QFile::exists(fifo))
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening it would wait for a writer: the test would hang, not fail, without the check.
    QTest::newRow("FIFO") << fifo
                          << fifo + " is not a regular file (a device, a pipe or a socket).";
    const QString empty = dir_.filePath("empty.ngp");
    QVERIFY(write_file(empty, QByteArray()));
    QTest::newRow("empty") << empty << "The file " + empty + " is empty.";
    const QString large = dir_.filePath("large.ngp");
    // One byte over the limit; the whole-chip image in identified_data() is exactly 4 * mib and is
    // accepted, so the two rows pin both sides of the boundary.
    QVERIFY(write_file(large, QByteArray(4 * mib + 1, '\0')));
    QTest::newRow("larger than a cartridge")
        << large << "The file " + large + " is larger than a cartridge (4096 KiB).";
    const QString locked = dir_.filePath("locked.ngp");
    // The file has content, so that it is the permissions and not the empty-file check that refuse
    // it.
    QVERIFY(write_file(locked, QByteArray(1024, '\0')));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // The row exists only if this process is really denied the read; otherwise the tool would read
    // the file too and the expected line would not appear.
    if (!QFile(locked).open(QIODevice::ReadOnly))  // root reads it anyway
        QTest::newRow("unreadable") << locked << "Can not read " + locked + ": Permission denied";
}

void IdentifyCliTest::refused()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    const CliRun run = run_cli({"identify", file});
    QCOMPARE(run.exit_code, 1);
    // The whole output is compared, so a header report or a second message beside the refusal
    // fails the test. The line is expected on stdout.
    QCOMPARE(report_lines(run.out), QStringList{line});
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below supplies
// the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(IdentifyCliTest)
#include "test_identify_cli.moc"
