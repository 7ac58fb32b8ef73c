// The status area's text after a look at the reader, for each kind of cartridge and state of
// its saves.
#include "app/reader_status.h"
#include "cartridge_maps.h"

#include <QtTest>

using harvell::CartridgeType;
using harvell::JobResult;


namespace {

// Builds the result of a look that reached the reader: folder and firmware are the same in each
// row, and the defaults let a row name only what its cartridge has.
JobResult found(CartridgeType type, harvell::CartridgeMap map, const QString& game = QString(),
                bool color = false, std::uint32_t catalogue_size = 0)
{
    JobResult result = JobResult::success();
    result.reader_folder = QStringLiteral("/media/NGP");
    result.reader_firmware = QStringLiteral("NGP-1.0");
    result.cartridge = type;
    result.map = std::move(map);
    // Without a name result.game stays unset, which is how a row says that no game was found; a
    // GameFound with an empty name would be a different case.
    if (!game.isEmpty()) {
        harvell::GameFound named;
        named.name = game;
        named.color = color;
        named.catalogue_size = catalogue_size;
        result.game = named;
    }
    return result;
}

}  // namespace

class TestReaderStatus : public QObject {
    Q_OBJECT
private slots:
    void status_data()
    {
        QTest::addColumn<JobResult>("result");
        QTest::addColumn<QStringList>("lines");
        const QString reader = "Reader NGP-1.0 at /media/NGP";
        // The title's padding spaces are dropped before "(Color)" is added. The save line counts
        // the blocks with data and the blocks not read separately, both out of the same 8.
        QTest::newRow("flash cartridge, a homebrew game, saves partly read")
            << found(CartridgeType::flash, flash_map(), "ASTEROIDS   ", true)
            << QStringList{reader, "Flash cartridge, 4096 KiB", "ASTEROIDS (Color)",
                           "Save blocks with data: 2 of 8 (4 not read)"};
        // After a flash of a game the catalogue does not know: as far as the file's data reaches.
        harvell::CartridgeMap flashed = flash_map();
        // With file_extent the size is that of the file's data, so it is given in bytes: 26065 is
        // no whole number of KiB. Only these two fields differ from the row above, so the extra
        // words come from them.
        flashed.game = harvell::GameBlocks::file_extent;
        flashed.game_size = 26065;
        QTest::newRow("flash cartridge, a homebrew game just flashed")
            << found(CartridgeType::flash, flashed, "ASTEROIDS   ", true)
            << QStringList{reader, "Flash cartridge, 4096 KiB",
                           "ASTEROIDS (Color), data in its first 26065 bytes",
                           "Save blocks with data: 2 of 8 (4 not read)"};
        // The catalogue's size is the game's and not the chip's: 0x100000 bytes are 1024 KiB, on a
        // chip of 2048 KiB. The color flag is off, so the name stands alone.
        QTest::newRow("sold with its game, known to the catalogue")
            << found(CartridgeType::sold_with_game, official_map(), "Baseball Stars", false,
                     0x100000)
            << QStringList{reader, "Cartridge sold with its game, 2048 KiB",
                           "Baseball Stars, 1024 KiB in the catalogue", "Save blocks with data: 1 of 3"};
        // A default map has no chip size and no save blocks, so the type line has no KiB and the
        // save line is left out.
        QTest::newRow("game cartridge: no chip, no saves")
            << found(CartridgeType::game, harvell::CartridgeMap(), "Puzzle")
            << QStringList{reader, "Game cartridge", "Puzzle"};
        // Saves are reported even when no game is found, so the two lines do not depend on each
        // other.
        QTest::newRow("flash cartridge without a game")
            << found(CartridgeType::flash, flash_map())
            << QStringList{reader, "Flash cartridge, 4096 KiB", "No game",
                           "Save blocks with data: 2 of 8 (4 not read)"};
        QTest::newRow("empty slot")
            << found(CartridgeType::empty_slot, harvell::CartridgeMap())
            << QStringList{reader, "No cartridge in the reader"};
        // The reader was found but the cartridge's type was not, so the text asks for Info and
        // does not claim an empty slot.
        QTest::newRow("a job that did not get to the cartridge")
            << found(CartridgeType::unknown, harvell::CartridgeMap())
            << QStringList{reader, "What the cartridge holds is not known: press Info."};
        // This row does not use found(), which would fill in a reader folder; the plain failure
        // has none, and the reader line gives way to the hint.
        QTest::newRow("no reader") << JobResult::failure()
                                   << QStringList{"No reader: plug one in, and it is shown here."};
    }
    void status()
    {
        QFETCH(JobResult, result);
        QFETCH(QStringList, lines);
        // Comparing the split text as a list checks the number and order of the lines too; a
        // newline at the end would add an empty entry and fail.
        QCOMPARE(harvell::reader_status(result).split('\n'), lines);
    }
};

QTEST_MAIN(TestReaderStatus)
#include "test_reader_status.moc"
