// The cartridge's picture: each block drawn where its address says, in the strip of its chip and,
// in a chip's top 64 KiB, in the enlarged view; filled as its legend entry shows it; the tooltip
// naming its address, size and what it holds; every text in view; nothing before a map.
#include "app/cartridge_view.h"
#include "cartridge_maps.h"

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QtTest>

#include <optional>

using harvell::CartridgeMap;
using harvell::CartridgeView;
using harvell::MapBlock;
using harvell::MapChip;
using harvell::SaveContent;

// Checks the cartridge's picture by comparing what the view reports and paints with values worked
// out from the same map. The table-driven tests carry a CartridgeMap in a column, which needs the
// type declared to Qt's metatype system here. Each fetched map goes into a View, which sizes the
// widget, and the test then asks it for rectangles, texts and blocks, sends it a tooltip event or
// grabs its pixels. The geometry test comes first in the reasoning too: tooltips and pixel samples
// are taken at points derived from the same strip and enlarged rectangles.
Q_DECLARE_METATYPE(CartridgeMap)

namespace {

// The flash cartridge as it looks once its game is known: with a size of 0x100000, the block at
// 0x0F0000 would be the game's and the one at 0x100000 is the first that is not.
CartridgeMap flash_known_game()
{
    CartridgeMap map = flash_map();
    map.game = harvell::GameBlocks::catalogue;
    map.game_size = 0x100000;
    // Only the first chip is marked; the game's size ends inside it, so a block of a later chip
    // could not qualify.
    for (MapBlock& block : map.chips[0].blocks)
        block.game = block.address < map.game_size;
    return map;
}

// A map with no game flagged here, so its caption is the one for a missing header and its legend
// has no entry for a game.
CartridgeMap erased_flash()
{
    CartridgeMap map;
    map.chips = {map_chip(0, 0x200000), map_chip(0x200000, 0x200000)};
    // Addresses count across the whole cartridge, not within a chip: the first four lie in the top
    // 64 KiB of chip 0 (from 0x1F0000), the last four in that of chip 1 (from 0x3F0000).
    set_saves(map, {0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000, 0x3F0000, 0x3F8000, 0x3FA000, 0x3FC000},
              SaveContent::erased);
    return map;
}

// Chips of two sizes, which no cartridge has, to see the strips to scale.
CartridgeMap two_sizes()
{
    // The smaller chip comes first, so the largest chip is not simply chip 0 and the scale test
    // has to look for it. Its strip should be a quarter as wide as the other, 0x80000 against
    // 0x200000.
    CartridgeMap map;
    map.chips = {map_chip(0, 0x80000), map_chip(0x200000, 0x200000)};
    return map;
}

// The view at `width`, as tall as it asks to be, showing `map`.
struct View {
    CartridgeView view;
    View(const CartridgeMap& map, int width)
    {
        // The map goes in before the height is asked for, so that the height is the one wanted
        // with this map's chips and texts.
        view.show_map(map);
        view.resize(width, view.heightForWidth(width));
    }
};

// Sends the view a tooltip event as if the pointer rested on `point`, and returns the text then on
// screen, or a null string when no tip is visible. A tip left over from an earlier call would be
// read as this one's, so a caller expecting none must first wait for the old one to go.
QString tooltip_at(CartridgeView& view, const QPoint& point)
{
    // The event takes the same point twice, in the widget's coordinates and in the screen's.
    // sendEvent() returns only after the view has handled it, so the tip can be read at once.
    QHelpEvent help(QEvent::ToolTip, point, view.mapToGlobal(point));
    QApplication::sendEvent(&view, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The legend entry whose fill a block must have, worked out from the block's fields alone. The
// save state decides first; the game flag counts only for a block that is not a save block.
// Protection plays no part, because it is shown as hatching over the fill.
QString legend_text_of(const MapBlock& block)
{
    switch (block.save) {
    case SaveContent::data: return "Save block holding data";
    case SaveContent::erased: return "Erased save block";
    case SaveContent::not_read: return "Save block not read";
    case SaveContent::none: break;
    }
    return block.game ? "The game" : "Other blocks";
}

}  // namespace

// Its slots come in pairs: QTest calls the one ending in _data first, then runs its partner once
// for each row, with a fresh View built from that row.
class TestCartridgeView : public QObject {
    Q_OBJECT
private slots:
    // Rows shared by the geometry test and the drawing test, so both see the same maps and widths;
    // 420 pixels tries the layout when space is short.
    void maps_data()
    {
        QTest::addColumn<CartridgeMap>("map");
        QTest::addColumn<int>("width");
        QTest::newRow("flash cartridge") << flash_map() << 800;
        QTest::newRow("flash cartridge, narrow") << flash_map() << 420;
        QTest::newRow("cartridge sold with its game") << official_map() << 800;
        QTest::newRow("chips of two sizes") << two_sizes() << 600;
    }

    // Every block is found, in its strip and in the enlarged view, at the point its address and
    // size give; the strips are to scale from the same left edge; there is no block off them.
    void blocks_are_where_their_addresses_say_data() { maps_data(); }
    void blocks_are_where_their_addresses_say()
    {
        QFETCH(CartridgeMap, map);
        QFETCH(int, width);
        View v(map, width);
        std::uint32_t largest = 0;
        int widest = 0;
        // Finds the chip that sets the scale. Only a strictly larger size replaces the one held,
        // so of equal chips the first is used.
        for (int i = 0; i < int(map.chips.size()); ++i)
            if (map.chips[std::size_t(i)].size > largest) {
                largest = map.chips[std::size_t(i)].size;
                widest = i;
            }
        for (int i = 0; i < int(map.chips.size()); ++i) {
            const MapChip& chip = map.chips[std::size_t(i)];
            const QRect strip = v.view.strip_rect(i);
            const QRect enlarged = v.view.enlarged_rect(i);
            QCOMPARE(strip.left(), v.view.strip_rect(0).left());
            // To scale against the largest chip's strip, to the pixel.
            QVERIFY(qAbs(strip.width()
                         - int(std::uint64_t(v.view.strip_rect(widest).width()) * chip.size
                               / largest))
                    <= 1);
            // Neither picture may leave the widget or overlap the other; otherwise a point could
            // belong to two drawings and the lookups below would prove nothing.
            QVERIFY(v.view.rect().contains(strip) && v.view.rect().contains(enlarged));
            QVERIFY(!strip.intersects(enlarged));
            for (const MapBlock& block : chip.blocks) {
                const auto in_strip = middle_of(strip, chip.base, chip.size, block);
                // The enlarged view covers the chip's last 0x10000 bytes: for a chip at 0 of size
                // 0x200000 it starts at 0x1F0000, so the block at 0x1F8000 begins half way across
                // it.
                const auto in_view
                    = middle_of(enlarged, chip.base + chip.size - 0x10000, 0x10000, block);
                for (const auto& point : {in_strip, in_view}) {
                    // A block below the chip's top 64 KiB has no point in the enlarged view, only
                    // one in the strip.
                    if (!point)
                        continue;
                    // The way back from point to block: the view must find the block whose address
                    // gave the point. Address and size are compared, not pointers, since the view
                    // answers with its own block.
                    const MapBlock* found = v.view.block_at(*point);
                    QVERIFY2(found, qPrintable(QString::number(block.address, 16)));
                    QCOMPARE(found->address, block.address);
                    QCOMPARE(found->size, block.size);
                }
                // A block has a point in the enlarged view exactly when it starts in the top 64
                // KiB, so the skip above cannot hide a block that should have been looked up.
                QCOMPARE(bool(in_view), block.address >= chip.base + chip.size - 0x10000);
            }
            const int y = strip.center().y();
            // QRect::right() and bottom() are the last column and row inside, so one more is the
            // first pixel outside. The gap between strip and enlarged view is tried from both of
            // its ends.
            for (const QPoint& off :
                 {QPoint(strip.right() + 1, y), QPoint(enlarged.left() - 1, y),
                  QPoint(enlarged.right() + 1, y), QPoint(strip.center().x(), strip.top() - 1),
                  QPoint(strip.center().x(), strip.bottom() + 1)})
                QVERIFY(!v.view.block_at(off));
        }
        // A map without chips would pass through both loops with nothing checked; this makes such
        // a row fail.
        QVERIFY(largest > 0);
    }

    // The tooltip of a block: its address in hex, its size and what it holds, one sentence.
    void tooltip_names_the_block_data()
    {
        QTest::addColumn<CartridgeMap>("map");
        // The addresses below carry a u suffix because QTest requires a cell's type to match its
        // column's, here uint.
        QTest::addColumn<uint>("address");
        QTest::addColumn<QString>("text");
        const CartridgeMap flash = flash_map();
        const CartridgeMap official = official_map();
        QTest::newRow("the game's")
            << flash << 0x000000u << "The block at 0x000000 (64 KiB) holds part of the game.";
        QTest::newRow("game unknown: another block")
            << flash << 0x010000u
            << "The block at 0x010000 (64 KiB) is not a save block; whether the game uses it is "
               "not known.";
        // The first address past the game's 0x100000 bytes. With the size known, the text can say
        // the block is not the game's, where the row above has to leave it open.
        QTest::newRow("game known: another block")
            << flash_known_game() << 0x100000u
            << "The block at 0x100000 (64 KiB) is neither the game's nor a save block.";
        QTest::newRow("save block with data")
            << flash << 0x1F8000u << "The block at 0x1F8000 (8 KiB) is a save block holding data.";
        QTest::newRow("erased save block")
            << flash << 0x1FA000u << "The block at 0x1FA000 (8 KiB) is an erased save block.";
        QTest::newRow("save block not read")
            << flash << 0x3F0000u
            << "The block at 0x3F0000 (32 KiB) is a save block; it was not read, so whether it "
               "holds data is not known.";
        // The last block of the game, which ends at 0x100000; it is both the game's and protected,
        // and the sentence has to say both.
        QTest::newRow("the game's, protected")
            << official << 0x0F0000u
            << "The block at 0x0F0000 (64 KiB) holds part of the game; its chip protects it from "
               "erasing and writing.";
        QTest::newRow("protected")
            << official << 0x1F0000u
            << "The block at 0x1F0000 (32 KiB) is protected by its chip from erasing and writing.";
        // On a cartridge with protected blocks, one that is not protected must get the plain save
        // block sentence.
        QTest::newRow("protected cartridge's save block")
            << official << 0x1FC000u << "The block at 0x1FC000 (16 KiB) is an erased save block.";
    }

    void tooltip_names_the_block()
    {
        QFETCH(CartridgeMap, map);
        QFETCH(uint, address);
        QFETCH(QString, text);
        View v(map, 800);
        // The row gives only an address, so the chips are searched for its block; the chip's index
        // is needed as well, to turn the block into a point.
        for (int i = 0; i < int(map.chips.size()); ++i)
            for (const MapBlock& block : map.chips[std::size_t(i)].blocks)
                if (block.address == address)
                    QCOMPARE(
                        tooltip_at(v.view, point_of(v.view, i, map.chips[std::size_t(i)], block)),
                        text);
        // Between the strip and the enlarged view there is no block, and no tooltip.
        QToolTip::hideText();
        // Qt takes a tip down after a short delay, so the test waits until it is gone. Otherwise
        // the last block's text would still be visible and be returned for the empty spot.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QRect strip = v.view.strip_rect(0);
        QCOMPARE(tooltip_at(v.view, QPoint(strip.right() + 2, strip.center().y())), QString());
    }

    // The legend holds what the picture shows and nothing else; it, the chips' labels and the
    // caption are all in view, whole, apart from each other and from the strips.
    void texts_are_in_view_data()
    {
        QTest::addColumn<CartridgeMap>("map");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QString>("caption");
        // The order matters as well as the contents: the legend is compared as a list. A flash
        // cartridge's has no entry for protected blocks.
        const QStringList flash_legend
            = {"The game", "Save block holding data", "Erased save block", "Save block not read",
               "Other blocks"};
        const QString unknown_game = "The game is not in the game catalogue: only its header's "
                                     "block is drawn as the game's.";
        // The same three maps at both widths, with the same texts expected: less room may change
        // the layout but not what is said.
        for (int width : {800, 420}) {
            QTest::addRow("flash cartridge, %d pixels", width)
                << flash_map() << width << flash_legend << unknown_game;
            QTest::addRow("cartridge sold with its game, %d pixels", width)
                << official_map() << width
                << QStringList{"The game", "Save block holding data", "Erased save block",
                               "Other blocks", "Protected by its chip"}
                << "The game takes the first 1024 KiB, the size the game catalogue gives.";
            QTest::addRow("erased flash cartridge, %d pixels", width)
                << erased_flash() << width << QStringList{"Erased save block", "Other blocks"}
                << "No game header in the first block: no block is drawn as the game's.";
        }
        // Only the way the game's blocks were found differs from the official map, so the legend
        // stays the same and just the caption changes.
        CartridgeMap protected_game = official_map();
        protected_game.game = harvell::GameBlocks::protected_blocks;
        QTest::newRow("game unknown, its blocks protected")
            << protected_game << 800
            << QStringList{"The game", "Save block holding data", "Erased save block",
                           "Other blocks", "Protected by its chip"}
            << "The game is not in the game catalogue: its header's block and the protected blocks "
               "are drawn as the game's.";
    }

    void texts_are_in_view()
    {
        QFETCH(CartridgeMap, map);
        QFETCH(int, width);
        QFETCH(QStringList, legend);
        QFETCH(QString, caption);
        View v(map, width);
        QStringList shown;
        for (const CartridgeView::Text& entry : v.view.legend())
            shown << entry.text;
        QCOMPARE(shown, legend);
        QCOMPARE(v.view.caption(), caption);

        const QVector<CartridgeView::Text> texts = v.view.texts();
        // Two labels for each chip, one for its strip and one for its enlarged view, then the
        // legend's entries and the caption. The erased cartridge, with two chips and two entries,
        // has 2 * 2 + 2 + 1 = 7.
        QCOMPARE(texts.size(), 2 * int(map.chips.size()) + legend.size() + 1);
        QStringList labels;
        for (const CartridgeView::Text& text : texts)
            labels << text.text;
        // These two hold for each row because its first chip starts at 0 with 0x200000 bytes,
        // which is 2048 KiB, and its top 64 KiB start at 0x1F0000.
        QVERIFY(labels.contains("Chip 0 at 0x000000, 2048 KiB"));
        QVERIFY(labels.contains("Enlarged: 64 KiB from 0x1F0000"));
        QVERIFY(labels.contains(caption));
        const QFontMetrics metrics = v.view.fontMetrics();
        for (int i = 0; i < texts.size(); ++i) {
            const CartridgeView::Text& text = texts[i];
            QVERIFY2(v.view.rect().contains(text.rect), qPrintable(text.text));
            // Lays the text out again at the width it was given, with height to spare, to learn
            // the room it needs. The width is compared too, since a single word too long to wrap
            // would stick out sideways.
            const QRect needed = metrics.boundingRect(QRect(0, 0, text.rect.width(), 1000),
                                                      Qt::TextWordWrap, text.text);
            QVERIFY2(needed.width() <= text.rect.width() && needed.height() <= text.rect.height(),
                     qPrintable(text.text));
            // Starting at i + 1 compares each pair once and never a text with itself.
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!text.rect.intersects(texts[j].rect),
                         qPrintable(text.text + " / " + texts[j].text));
            for (int chip = 0; chip < int(map.chips.size()); ++chip)
                QVERIFY2(!text.rect.intersects(v.view.strip_rect(chip))
                             && !text.rect.intersects(v.view.enlarged_rect(chip)),
                         qPrintable(text.text));
        }
    }

    // Each block is filled as its legend entry's swatch, and hatched where it is protected.
    void blocks_are_drawn_as_the_legend_says_data() { maps_data(); }
    void blocks_are_drawn_as_the_legend_says()
    {
        QFETCH(CartridgeMap, map);
        QFETCH(int, width);
        View v(map, width);
        // grab() renders the widget into a pixmap without its being shown on screen.
        const QImage image = v.view.grab().toImage();
        // Compared exactly, so the hatching has to leave pixels of precisely this colour in a
        // block's middle column.
        const QRgb hatch = qRgb(0x20, 0x20, 0x20);
        QHash<QString, QRgb> swatches;
        for (const CartridgeView::Text& entry : v.view.legend()) {
            const int side = entry.rect.height();
            // The swatch is taken to be a square at the entry's left end, as high as the entry.
            // Half that height in from the left is its middle: 8 pixels for an entry 16 high.
            swatches[entry.text]
                = image.pixel(entry.rect.left() + side / 2, entry.rect.center().y());
        }
        for (int i = 0; i < int(map.chips.size()); ++i) {
            const MapChip& chip = map.chips[std::size_t(i)];
            for (const MapBlock& block : chip.blocks) {
                const QPoint middle = point_of(v.view, i, chip, block);
                const QString look = legend_text_of(block);
                // Without this, looking up a missing entry would insert a zero colour and the
                // failure would be reported as a wrong fill.
                QVERIFY2(swatches.contains(look), qPrintable(look));
                // The block's middle column, from top to bottom: the enlarged view has the
                // strip's rows.
                const QRect area = v.view.strip_rect(i);
                bool hatched = false;
                bool filled = false;
                // Leaves out the strip's first and last row, so its edges count neither as fill
                // nor as hatching: rows 10 to 39 are read from 11 to 38.
                for (int y = area.top() + 1; y < area.bottom(); ++y) {
                    const QRgb pixel = image.pixel(middle.x(), y);
                    hatched = hatched || pixel == hatch;
                    filled = filled || pixel == swatches[look];
                }
                // Works in both directions: a protected block without hatching fails, and so does
                // hatching on a block that is not protected.
                QVERIFY2(hatched == block.is_protected,
                         qPrintable(QString::number(block.address, 16)));
                if (block.save != SaveContent::not_read)  // a dotted fill, off the swatch's grid
                    QVERIFY2(filled, qPrintable(QString::number(block.address, 16) + " " + look));
            }
        }
    }

    // Nothing before a map; an empty map takes the picture down again.
    void hidden_without_a_map()
    {
        QWidget window;
        // The window owns the view and deletes it when the test returns.
        auto* view = new CartridgeView(&window);
        window.show();
        // Showing a window shows its children too, unless they were hidden explicitly, so the view
        // must have hidden itself. The window has to be shown first: in a hidden window
        // isVisible() is false whatever the view does.
        QVERIFY(!view->isVisible());
        view->show_map(flash_map());
        QVERIFY(view->isVisible());
        view->show_map(CartridgeMap());
        QVERIFY(!view->isVisible());
        QVERIFY(view->map().empty());
        QVERIFY(!view->block_at(QPoint(10, view->strip_rect(0).center().y())));
    }
};

// Widgets, tooltips and grabbing need a QApplication, which this macro creates before running the
// slots.
QTEST_MAIN(TestCartridgeView)
#include "test_cartridge_view.moc"
