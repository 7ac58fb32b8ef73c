// What the window asks before Flash or a restore erases the cartridge, for each kind of
// cartridge shown and each state of its saves, and when Flash is refused before a file is asked
// for.
#include "app/erase_question.h"
#include "cartridge_maps.h"

#include <QtTest>

#include <optional>

using harvell::CartridgeType;
using harvell::GameFound;
using harvell::JobResult;

// Checks the wording of the questions asked before the cartridge is written, and the refusal given
// before Flash. The inputs are built in memory: a JobResult stands for the cartridge as last
// shown, a RomPreview or SavePreview for the chosen file. flash_question() and restore_question()
// weigh the file against the map of save blocks in that result, while flash_refusal() goes by the
// cartridge alone. The texts are mostly matched in parts, so a row pins only the sentences it is
// about. The metatypes let these types serve as test columns.
Q_DECLARE_METATYPE(std::optional<JobResult>)
Q_DECLARE_METATYPE(harvell::RomPreview)
Q_DECLARE_METATYPE(harvell::SavePreview)

namespace {

// Sets the fields by which rows differ; a game counts as the same only when the id agrees as well
// as the name.
GameFound game(const QString& name, int id, const QString& title)
{
    GameFound found;
    found.name = name;
    found.game_id = id;
    found.header_title = title;
    return found;
}

// An Info's result on the flash cartridge of flash_map(): blocks 0x1F8000 and 0x1FC000 hold
// saves, 0x1F0000 and 0x1FA000 are erased, chip 1's were not read.
JobResult flash_cartridge(std::optional<GameFound> holds)
{
    JobResult shown = JobResult::success();
    shown.cartridge = CartridgeType::flash;
    shown.game = std::move(holds);
    shown.map = flash_map();
    return shown;
}

// size is the file's own length and area_end the address where the area it takes up ends, which
// may be higher: 0x8000 bytes go with an end of 0x10000. The image stays empty unless a row fills
// it in.
harvell::RomPreview rom(std::uint32_t size, std::uint32_t area_end, std::optional<GameFound> holds)
{
    harvell::RomPreview preview;
    preview.read = true;
    preview.size = size;
    preview.area_end = area_end;
    preview.game = std::move(holds);
    return preview;
}

const GameFound asteroids = game("ASTEROIDS", 7, "ASTEROIDS");
const GameFound other = game("SCROLL", 9, "SCROLL");

}  // namespace

class TestEraseQuestion : public QObject {
    Q_OBJECT
private slots:
    // Each row lists parts the text must contain and parts it must not, because a wrong extra
    // sentence, such as a promise to keep saves, matters as much as a missing one.
    void flash_question_data()
    {
        QTest::addColumn<std::optional<JobResult>>("shown");
        QTest::addColumn<harvell::RomPreview>("file");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("does_not_say");
        // Has no count in front, so it excludes the warning for any number of blocks; with "2 "
        // before it, it requires exactly that count.
        const QString erased = "save blocks that hold data will be erased";
        // The area ends at 0x200000, above both blocks with saves, 0x1F8000 and 0x1FC000, hence 2.
        // The size reads 0x200000 / 1024 = 2048 KiB.
        QTest::newRow("another game over two blocks of saves")
            << std::optional<JobResult>(flash_cartridge(asteroids))
            << rom(0x200000, 0x200000, other)
            << QStringList{"The cartridge holds ASTEROIDS.",
                           "The file game.ngp holds SCROLL, 2048 KiB.",
                           "2 save blocks that hold data will be erased; a copy of them goes to "
                           "the vault first."}
            << QStringList{"same game"};
        // 0x8000 bytes are 32 KiB and the area ends at 0x10000, far below the first block with
        // saves at 0x1F8000.
        QTest::newRow("a small file leaves the save blocks alone")
            << std::optional<JobResult>(flash_cartridge(asteroids)) << rom(0x8000, 0x10000, other)
            << QStringList{"The file game.ngp holds SCROLL, 32 KiB.",
                           "No save block that holds data is erased."}
            << QStringList{erased};
        // Size and area match the first row; only the game differs, and that alone turns the
        // warning into the promise.
        QTest::newRow("a build of the same game keeps them")
            << std::optional<JobResult>(flash_cartridge(asteroids))
            << rom(0x200000, 0x200000, asteroids)
            << QStringList{"The file holds a build of the same game: the saves the cartridge "
                           "holds are kept where the file leaves them room."}
            << QStringList{erased};
        // Filled with 0xFF, the value of erased flash, the image leaves every block free. One
        // other byte, 0x10 into the block at 0x1FC000, is enough to claim that block, so its saves
        // can't stay and the promise must not appear.
        harvell::RomPreview covering = rom(0x200000, 0x200000, asteroids);
        covering.image = QByteArray(0x200000, char(0xFF));
        covering.image[0x1FC010] = 0x42;  // in the block at 0x1FC000, which holds saves
        QTest::newRow("a build of the same game that fills a block of saves")
            << std::optional<JobResult>(flash_cartridge(asteroids)) << covering
            << QStringList{"will be erased; a copy of them goes to the vault first."}
            << QStringList{"same game"};
        QTest::newRow("the same name from another game id is another game")
            << std::optional<JobResult>(flash_cartridge(asteroids))
            << rom(0x200000, 0x200000, game("ASTEROIDS", 8, "ASTEROIDS"))
            << QStringList{"2 " + erased} << QStringList{"same game"};
        // 1000 bytes are not a whole number of KiB, so the size is given in bytes. Neither side
        // has a game, and two missing games must not count as the same one.
        QTest::newRow("a cartridge without a game, a file without a header")
            << std::optional<JobResult>(flash_cartridge(std::nullopt))
            << rom(1000, 0x10000, std::nullopt)
            << QStringList{"The cartridge holds no game.",
                           "The file game.ngp holds no game header, 1000 bytes."}
            << QStringList{"same game"};
        // The empty optional reaches flash_question() as a null pointer. Without a map no block is
        // known to hold data, and without a game nothing can be called the same.
        QTest::newRow("nothing shown yet")
            << std::optional<JobResult>() << rom(0x200000, 0x200000, asteroids)
            << QStringList{"has not been read yet", "No save block that holds data is erased."}
            << QStringList{"same game"};
    }
    void flash_question()
    {
        QFETCH(std::optional<JobResult>, shown);
        QFETCH(harvell::RomPreview, file);
        QFETCH(QStringList, says);
        QFETCH(QStringList, does_not_say);
        // The pointer goes into the fetched optional, which outlives the call. The path has
        // folders so that the rows can show that the text uses the bare file name.
        const harvell::EraseQuestion question
            = harvell::flash_question(shown ? &*shown : nullptr, "/some/where/game.ngp", file);
        QCOMPARE(question.title, QString("Flash the cartridge?"));
        // The action's wording is left open; it only has to be there.
        QVERIFY(!question.action.isEmpty());
        for (const QString& part : says)
            QVERIFY2(question.text.contains(part), qPrintable(question.text));
        for (const QString& part : does_not_say)
            QVERIFY2(!question.text.contains(part), qPrintable(question.text));
    }

    void restore_question_data()
    {
        QTest::addColumn<std::vector<std::uint32_t>>("records_at");
        QTest::addColumn<QString>("says");
        // Records need not start a block: 0x1FC100 lies 0x100 into the block at 0x1FC000, so both
        // blocks with saves are hit.
        QTest::newRow("into two blocks that hold saves")
            << std::vector<std::uint32_t>{0x1F8000, 0x1FC100}
            << "2 save blocks that hold data will be rewritten; a copy of them goes to the vault "
               "first.";
        // Blocks are counted, not records: 0x1F8000 and 0x1F8100 share one block, and the block at
        // 0x1FA000 is erased, which leaves 1.
        QTest::newRow("two records in one block count it once")
            << std::vector<std::uint32_t>{0x1F8000, 0x1F8100, 0x1FA000}
            << "1 save blocks that hold data will be rewritten";
        // Both blocks are erased, so the text says so instead of giving a count of 0.
        QTest::newRow("into erased blocks") << std::vector<std::uint32_t>{0x1F0000, 0x1FA000}
                                            << "The blocks they go into hold no data.";
    }
    void restore_question()
    {
        QFETCH(std::vector<std::uint32_t>, records_at);
        QFETCH(QString, says);
        // Only the read flag and the addresses are set; they are all the question needs from the
        // file.
        harvell::SavePreview file;
        file.read = true;
        file.addresses = records_at;
        const JobResult shown = flash_cartridge(asteroids);
        const harvell::EraseQuestion question
            = harvell::restore_question(&shown, "/x/saves.ngf", file);
        QCOMPARE(question.title, QString("Restore the saves?"));
        QVERIFY2(question.text.contains("The saves in saves.ngf go into the cartridge's save "
                                        "blocks."),
                 qPrintable(question.text));
        QVERIFY2(question.text.contains(says), qPrintable(question.text));
    }

    void flash_refused_before_the_file_data()
    {
        // The type travels as an int and is cast back in the test, so the enum needs no metatype
        // of its own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("says");  // empty: not refused
        QTest::newRow("game cartridge") << int(CartridgeType::game) << "a game cartridge";
        QTest::newRow("sold with its game")
            << int(CartridgeType::sold_with_game) << "was sold with its game";
        QTest::newRow("flash cartridge") << int(CartridgeType::flash) << QString();
        QTest::newRow("empty slot: the job says so") << int(CartridgeType::empty_slot) << QString();
        // An unknown type is not refused here: only the two kinds of cartridge that come with a
        // game are.
        QTest::newRow("not known") << int(CartridgeType::unknown) << QString();
    }
    void flash_refused_before_the_file()
    {
        QFETCH(int, type);
        QFETCH(QString, says);
        JobResult shown = JobResult::success();
        shown.cartridge = CartridgeType(type);
        const QString why = harvell::flash_refusal(&shown);
        // Every string contains the empty one, so the contains() check below proves nothing for
        // the rows that expect no refusal. Comparing emptiness first covers them.
        QCOMPARE(why.isEmpty(), says.isEmpty());
        QVERIFY2(why.contains(says), qPrintable(why));
        // With no cartridge shown there is no ground to refuse.
        QVERIFY(harvell::flash_refusal(nullptr).isEmpty());
    }
};

QTEST_MAIN(TestEraseQuestion)
#include "test_erase_question.moc"
