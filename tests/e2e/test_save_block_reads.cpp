// How often each job reads each save block from the reader: once for what it needs to know, and
// again only where it checks what it wrote. Counted from the emulator's event log, on a flash
// cartridge whose eight save blocks hold saves.
#include "cart_images.h"
#include "cli_process.h"
#include "emulated_reader.h"
#include "emulator_mount.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace harvell::test;

namespace {

constexpr int cartridge_size = 0x400000;

struct Block {
    int address;
    int size;
};

// The top four blocks of each chip: where a flash cartridge keeps a small game's saves.
const Block save_blocks[]
    = {{0x1F0000, 0x8000}, {0x1F8000, 0x2000}, {0x1FA000, 0x2000}, {0x1FC000, 0x4000},
       {0x3F0000, 0x8000}, {0x3F8000, 0x2000}, {0x3FA000, 0x2000}, {0x3FC000, 0x4000}};

QString fixture(const char* name)
{
    return QStringLiteral(HARVELL_ROM_FIXTURES "/") + QLatin1String(name);
}

// The cartridge: the game at 0, every save block holding a pattern of its own (`variant`
// changes the blocks whose index is in `changed`).
QByteArray cartridge(const QByteArray& game, int variant, const QList<int>& changed)
{
    QByteArray image(cartridge_size, char(0xFF));
    image.replace(0, game.size(), game);
    for (int i = 0; i < 8; ++i) {
        const int seed = i + (changed.contains(i) ? variant : 0);
        for (int k = 0; k < 64; ++k)
            image[save_blocks[i].address + k] = char(0x30 + seed + k % 7);
    }
    return image;
}

// Reads of DUMP.ROM that took in the middle of each save block (a chip switch reads at most the
// first 4 KiB of a piece, so the middle of a block is read only where its bytes are wanted).
std::vector<int> reads_per_block(const EmulatorMount& reader)
{
    std::vector<int> counts(8, 0);
    for (const LogLine& line : reader.log("read")) {
        if (line.get("file") != "DUMP.ROM")
            continue;
        const std::uint64_t from = line.number("offset");
        const std::uint64_t to = from + line.number("got");
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t middle = save_blocks[i].address + save_blocks[i].size / 2;
            if (from <= middle && middle < to)
                ++counts[i];
        }
    }
    return counts;
}

QString counts_text(const std::vector<int>& counts)
{
    QStringList parts;
    for (int c : counts)
        parts << QString::number(c);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

class SaveBlockReadsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void each_block_read_once_data();
    void each_block_read_once();

private:
    QTemporaryDir dir_;
    QByteArray game_;
};

void SaveBlockReadsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    game_ = read_file(fixture("asteroids_neo.ngp"));
    QVERIFY(!game_.isEmpty());
    QVERIFY(write_file(dir_.filePath("cart.bin"), cartridge(game_, 0, {})));
    // The saves of the same game where two blocks (chip 0's second, chip 1's first) differ.
    QVERIFY(write_file(dir_.filePath("other_saves.bin"), cartridge(game_, 9, {1, 4})));
    // A new build of the game, padded to the whole cartridge, so that the file covers the save
    // blocks (erased in the file): one byte changed past the header.
    QByteArray build = game_.leftJustified(cartridge_size, char(0xFF));
    build[0x1000] = char(~build[0x1000]);
    QVERIFY(write_file(dir_.filePath("new_build.ngp"), build));
    // Another game: the vault keeps its saves before they are erased.
    QByteArray other = build;
    other.replace(0x24, 4, "ZZZZ");
    QVERIFY(write_file(dir_.filePath("other_game.ngp"), other));

    // The two save files are backups made from such cartridges.
    for (const char* name : {"cart", "other_saves"}) {
        EmulatorMount reader(
            {"--cart", "flash", "--rom", dir_.filePath(QString(name) + ".bin").toStdString()});
        QVERIFY2(reader.mounted(), reader.error().c_str());
        const CliRun backup = run_cli({"--device", QString::fromStdString(reader.root()),
                                       "save-backup", dir_.filePath(QString(name) + ".ngf")});
        QCOMPARE(backup.exit_code, 0);
        QCOMPARE(reader.stop(), 0);
    }
}

void SaveBlockReadsTest::each_block_read_once_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");  // reads of each save block, in address order

    QTest::newRow("info") << QStringList{"info"} << "1 1 1 1 1 1 1 1";
    QTest::newRow("dump") << QStringList{"dump", dir_.filePath("dump.ngp")} << "1 1 1 1 1 1 1 1";
    QTest::newRow("backup") << QStringList{"save-backup", dir_.filePath("backup.ngf")}
                            << "1 1 1 1 1 1 1 1";
    // The same game: its saves are kept; the read before the flash is the only one.
    QTest::newRow("flash a new build")
        << QStringList{"flash", dir_.filePath("new_build.ngp")} << "1 1 1 1 1 1 1 1";
    // Another game's saves: the read before the flash gives the vault its copy; after the erase
    // the check reads them again.
    QTest::newRow("flash another game")
        << QStringList{"flash", dir_.filePath("other_game.ngp")} << "2 2 2 2 2 2 2 2";
    // Two blocks differ: read once each, and only those two read back after writing.
    QTest::newRow("restore changing two blocks")
        << QStringList{"save-restore", dir_.filePath("other_saves.ngf")} << "1 2 1 1 2 1 1 1";
    QTest::newRow("restore what the cartridge holds")
        << QStringList{"save-restore", dir_.filePath("cart.ngf")} << "1 1 1 1 1 1 1 1";
}

void SaveBlockReadsTest::each_block_read_once()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    EmulatorMount reader({"--cart", "flash", "--rom", dir_.filePath("cart.bin").toStdString()});
    QVERIFY2(reader.mounted(), reader.error().c_str());
    const CliRun run
        = run_cli(QStringList{"--device", QString::fromStdString(reader.root())} + arguments);
    QVERIFY2(run.exit_code == 0, qPrintable(run.out + run.err));
    QCOMPARE(counts_text(reads_per_block(reader)), expected);
    QCOMPARE(reader.stop(), 0);
}

HARVELL_EMULATOR_TEST_MAIN(SaveBlockReadsTest)
#include "test_save_block_reads.moc"
