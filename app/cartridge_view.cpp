/*
 * Turns a CartridgeMap into rectangles and texts, paints them, and answers which block lies under
 * a point. show_map() stores the map; from then on painting, hit testing and the height asked for
 * by the window's layout go through lay_out(), which works out the geometry afresh from the map,
 * the width and the font. Nothing of it is cached, so a resize or a new map leaves no stale
 * positions. Painting and block_at() also share span_rect(), which keeps the tooltip in step with
 * the pixels. The lists in a Layout run parallel to the map's chips, and legend_looks runs
 * parallel to legend, so entries must be added to them together.
 */
#include "app/cartridge_view.h"

#include "jobs/text/job_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace harvell {

namespace {

// What a block is filled with; protection is hatched over the fill.
enum Look { game_look, data_look, erased_look, not_read_look, other_look, protected_look };
// The number of enumerators in Look. It sizes the array of looks found and bounds the legend loop
// in lay_out(), so it must grow with the enum.
constexpr int look_count = 6;

// The save state decides before the game flag: a block marked as both game and erased gets
// erased_look. protected_look is never returned, because protection is drawn on top of a fill and
// is tracked separately.
Look look_of(const MapBlock& block)
{
    switch (block.save) {
    case SaveContent::data: return data_look;
    case SaveContent::erased: return erased_look;
    case SaveContent::not_read: return not_read_look;
    case SaveContent::none: break;
    }
    return block.game ? game_look : other_look;
}

QBrush fill_of(Look look)
{
    switch (look) {
    case game_look: return QColor(0x3D, 0x6F, 0xB6);
    case data_look: return QColor(0xE0, 0x7B, 0x00);
    case erased_look: return QColor(0xFF, 0xE6, 0xC2);
    // A dot pattern paints only some of the pixels, so callers put white underneath first.
    case not_read_look: return QBrush(QColor(0xE0, 0x7B, 0x00), Qt::Dense6Pattern);
    // Protection has no fill of its own; whoever draws protected_look uses hatch() instead of this
    // grey.
    case other_look:
    case protected_look: break;
    }
    return QColor(0xE4, 0xE4, 0xE4);
}

const QBrush& hatch()
{
    static const QBrush brush(QColor(0x20, 0x20, 0x20), Qt::BDiagPattern);
    return brush;
}

QString legend_text(Look look)
{
    switch (look) {
    case game_look: return CartridgeView::tr("The game");
    case data_look: return CartridgeView::tr("Save block holding data");
    case erased_look: return CartridgeView::tr("Erased save block");
    case not_read_look: return CartridgeView::tr("Save block not read");
    case other_look: return CartridgeView::tr("Other blocks");
    case protected_look: return CartridgeView::tr("Protected by its chip");
    }
    return QString();
}

// Where the bytes [address, address + size) are drawn in `area`, which shows the span of `span`
// bytes from `from`; empty when they lie outside it.
QRect span_rect(const QRect& area, std::uint32_t from, std::uint32_t span, std::uint32_t address,
                std::uint32_t size)
{
    // Clips the block to the span shown. With a span of 0, end cannot exceed from, so the function
    // returns before the division by span below.
    const std::uint32_t start = std::max(address, from);
    const std::uint32_t end = std::min(address + size, from + span);
    if (start >= end)
        return QRect();
    // Maps an address to the nearest pixel. In an area 300 wide showing 0x200000 bytes, offset
    // 0x1F0000 gives 290.6, drawn at 291. Both edges of a block go through this same rounding, so
    // the end of one block is the start of the next, with no gap between them. The product needs
    // 64 bits: 0x200000 times a width of 2048 is already 2^32.
    const auto x = [&](std::uint32_t at) {
        return area.left()
            + int((std::uint64_t(at - from) * std::uint64_t(area.width()) + span / 2) / span);
    };
    // A block too small for the scale still gets one pixel, so that it can be seen and pointed at.
    return QRect(x(start), area.top(), std::max(1, x(end) - x(start)), area.height());
}

// The start of a chip's top span, the one drawn enlarged.
std::uint32_t enlarged_from(const MapChip& chip)
{
    // For a chip at 0x200000 of 0x200000 bytes this is 0x3F0000. A chip smaller than enlarged_span
    // is shown whole, from its base; without the min the subtraction would go below the base.
    return chip.base + chip.size - std::min(chip.size, CartridgeView::enlarged_span);
}

std::uint32_t enlarged_size(const MapChip& chip)
{
    return std::min(chip.size, CartridgeView::enlarged_span);
}

QString chip_label(int index, const MapChip& chip)
{
    return CartridgeView::tr("Chip %1 at %2, %3")
        .arg(index)
        .arg(hex_address(chip.base), size_text(chip.size));
}

QString enlarged_label(const MapChip& chip)
{
    return CartridgeView::tr("Enlarged: %1 from %2")
        .arg(size_text(enlarged_size(chip)), hex_address(enlarged_from(chip)));
}

// Paints the part of the chip that falls in [from, from + span) across the whole of `area`. The
// strip passes the chip's full range and the enlarged view its top, so both are drawn by the same
// code. The painter's pen is left changed.
void paint_blocks(QPainter& painter, const QRect& area, const MapChip& chip, std::uint32_t from,
                  std::uint32_t span)
{
    // Light enough between blocks that a block of two or three pixels still shows its fill.
    const QColor between(0, 0, 0, 0x50);
    for (const MapBlock& block : chip.blocks) {
        const QRect rect = span_rect(area, from, span, block.address, block.size);
        if (rect.isEmpty())
            continue;
        // White first, since the pattern of an unread save block lets what is below show through.
        painter.fillRect(rect, QColor(Qt::white));
        painter.fillRect(rect, fill_of(look_of(block)));
        if (block.is_protected)
            painter.fillRect(rect, hatch());
        // The dividing line lies on the block's own left column. The block at the area's left edge
        // gets none, as the frame is drawn there.
        if (rect.left() > area.left()) {
            painter.setPen(between);
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        }
    }
}

}  // namespace

CartridgeView::CartridgeView(QWidget* parent)
    : QWidget(parent)
{
    // Its height follows its width; a fixed one would be the height at sizeHint()'s width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Stays hidden until show_map() is given a map that is not empty.
    hide();
}

void CartridgeView::show_map(const CartridgeMap& map)
{
    // Stored before the calls below, which lead back to lay_out() on map_. Pointers handed out by
    // block_at() point into the old map and must not be used after this.
    map_ = map;
    setVisible(!map_.empty());
    // The legend and the caption's wrapping depend on the map, so the height for the same width
    // may have changed.
    updateGeometry();
    update();
}

// Works from the `map` it is given and not from map_, so that two_chip_height() can measure a
// cartridge that is not there. y runs down the picture: for each chip its labels and then its
// strip, after them the legend, and the caption last.
CartridgeView::Layout CartridgeView::lay_out(const CartridgeMap& map, int width) const
{
    Layout layout;
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const int gap = 2 * line;
    width = std::max(width, 1);

    // The enlarged views take a quarter of the width, and at most half.
    std::uint32_t largest = 1;
    for (const MapChip& chip : map.chips)
        largest = std::max(largest, chip.size);
    const int enlarged_width = std::max(1, width / 4);
    // What is left beside the enlarged view and the gap. With a line height of 16 and a width of
    // 600, the gap is 32, the enlarged view 150 and the strips get up to 418.
    const int strips_width = std::max(1, width - enlarged_width - gap);
    int y = 0;
    for (std::size_t i = 0; i < map.chips.size(); ++i) {
        const MapChip& chip = map.chips[i];
        // The chip's label on the left and its enlarged view's on the right, on one line where
        // they fit side by side, else on two.
        const QString label = chip_label(int(i), chip);
        const QString enlarged_text = enlarged_label(chip);
        const int label_width = metrics.horizontalAdvance(label);
        const int enlarged_text_width = std::min(width, metrics.horizontalAdvance(enlarged_text));
        layout.labels << Text{label, QRect(0, y, std::min(width, label_width), line)};
        // Side by side needs a gap between the two texts. At width 600 with a gap of 32 and an
        // enlarged text of 200, a chip label of up to 368 shares the line; a longer one pushes the
        // enlarged text to the next.
        if (label_width + gap > width - enlarged_text_width)
            y += line;
        layout.labels << Text{enlarged_text,
                              QRect(width - enlarged_text_width, y, enlarged_text_width, line)};
        y += line + line / 8;
        // All strips share one scale, set by the largest chip: where 2 MiB takes 418 pixels, 1 MiB
        // takes 209.
        const int strip_width
            = std::max(1, int((std::uint64_t(strips_width) * chip.size + largest / 2) / largest));
        const int strip_height = line + line / 2;
        layout.strips << QRect(0, y, strip_width, strip_height);
        layout.enlarged << QRect(width - enlarged_width, y, enlarged_width, strip_height);
        y += strip_height + line / 3;
    }

    std::array<bool, look_count> shown{};
    for (const MapChip& chip : map.chips)
        for (const MapBlock& block : chip.blocks) {
            shown[std::size_t(look_of(block))] = true;
            // Marked besides the block's fill, so a protected game block brings both the game's
            // entry and the hatched one into the legend.
            shown[protected_look] = shown[protected_look] || block.is_protected;
        }
    int x = 0;
    for (int look = 0; look < look_count; ++look) {
        if (!shown[std::size_t(look)])
            continue;
        const QString text = legend_text(Look(look));
        // A square swatch one line high, a third of a line of space, then the text. paintEvent()
        // places the text by the same sums, so change both together.
        const int entry_width = line + line / 3 + metrics.horizontalAdvance(text);
        // The test for x > 0 keeps an entry wider than the picture from leaving an empty line
        // before it.
        if (x > 0 && x + entry_width > width) {
            x = 0;
            y += line + line / 8;
        }
        layout.legend << Text{text, QRect(x, y, entry_width, line)};
        layout.legend_looks << look;
        x += entry_width + line;
    }
    y += line + line / 3;

    layout.caption.text = caption(map);
    // The height of 100 lines is only room to wrap in; the rectangle returned is the one the text
    // needs. The flags must match those in paintEvent(), or the caption would break differently
    // from what was measured.
    layout.caption.rect = metrics.boundingRect(QRect(0, y, width, 100 * line),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                               layout.caption.text);
    // QRect::bottom() is the last row inside the rectangle, so the height is one more.
    layout.height = layout.caption.rect.bottom() + 1;
    return layout;
}

int CartridgeView::two_chip_height(int width) const
{
    // Every kind of block, so that the legend is as long as it gets, and the longest caption.
    constexpr std::uint32_t chip_size = 0x200000;
    CartridgeMap map;
    map.game_size = chip_size + chip_size - 1;  // the longest size text
    map.chips = {{0, chip_size, {}}, {chip_size, chip_size, {}}};
    map.chips[0].blocks = {{0, 0x10000, true, true, SaveContent::none},
                           {0x10000, 0x10000, false, false, SaveContent::none},
                           {0x20000, 0x10000, false, false, SaveContent::data},
                           {0x30000, 0x10000, false, false, SaveContent::erased},
                           {0x40000, chip_size - 0x40000, false, false, SaveContent::not_read}};
    map.chips[1].blocks = {{chip_size, chip_size, false, false, SaveContent::none}};
    int height = 0;
    // Which of these captions wraps to the most lines depends on the translation and the width, so
    // each is laid out and the greatest height kept.
    for (const GameBlocks how :
         {GameBlocks::protected_blocks, GameBlocks::cartridge_extent, GameBlocks::file_extent}) {
        map.game = how;
        height = std::max(height, lay_out(map, width).height);
    }
    return height;
}

QString CartridgeView::caption(const CartridgeMap& map)
{
    switch (map.game) {
    case GameBlocks::no_header:
        return tr("No game header in the first block: no block is drawn as the game's.");
    case GameBlocks::catalogue:
        return tr("The game takes the first %1, the size the game catalogue gives.")
            .arg(size_text(map.game_size));
    case GameBlocks::header:
        return tr("The game is not in the game catalogue: only its header's block is drawn as "
                  "the game's.");
    case GameBlocks::protected_blocks:
        return tr("The game is not in the game catalogue: its header's block and the protected "
                  "blocks are drawn as the game's.");
    case GameBlocks::cartridge_extent:
        //: %1 is a size, such as "1646 KiB".
        return tr("The game is not in the game catalogue: read from the cartridge, its data "
                  "outside the save blocks ends after the first %1; the blocks up to there are "
                  "drawn as the game's.")
            .arg(size_text(map.game_size));
    case GameBlocks::file_extent:
        //: %1 is a size, such as "1646 KiB".
        return tr("The game is not in the game catalogue: the file written holds data outside "
                  "the save blocks in its first %1; the blocks up to there are drawn as the "
                  "game's.")
            .arg(size_text(map.game_size));
    }
    return QString();
}

// Tests the save state first, as look_of() does, so the tooltip agrees with the colour under the
// mouse.
QString CartridgeView::block_text(const MapBlock& block, const CartridgeMap& map)
{
    const QString at = hex_address(block.address);
    const QString size = size_text(block.size);
    switch (block.save) {
    case SaveContent::data:
        return tr("The block at %1 (%2) is a save block holding data.").arg(at, size);
    case SaveContent::erased:
        return tr("The block at %1 (%2) is an erased save block.").arg(at, size);
    case SaveContent::not_read:
        return tr("The block at %1 (%2) is a save block; it was not read, so whether it holds "
                  "data is not known.")
            .arg(at, size);
    case SaveContent::none: break;
    }
    if (block.game && block.is_protected)
        return tr("The block at %1 (%2) holds part of the game; its chip protects it from erasing "
                  "and writing.")
            .arg(at, size);
    if (block.game)
        return tr("The block at %1 (%2) holds part of the game.").arg(at, size);
    if (block.is_protected)
        return tr("The block at %1 (%2) is protected by its chip from erasing and writing.")
            .arg(at, size);
    // Known to be erased above the data read from the cartridge.
    if (map.game == GameBlocks::catalogue || map.game == GameBlocks::cartridge_extent)
        return tr("The block at %1 (%2) is neither the game's nor a save block.").arg(at, size);
    // Maps told by file_extent end up here too: data found in a file does not show that the blocks
    // above it are unused.
    return tr("The block at %1 (%2) is not a save block; whether the game uses it is not known.")
        .arg(at, size);
}

QRect CartridgeView::strip_rect(int index) const
{
    // value() gives a null rectangle for an index with no chip, where operator[] would be out of
    // range.
    return lay_out(width()).strips.value(index);
}

QRect CartridgeView::enlarged_rect(int index) const
{
    return lay_out(width()).enlarged.value(index);
}

// Checks each block against both places it may be drawn, the strip and the enlarged view, with the
// same spans that paintEvent() uses. The result points into map_ and lasts only until the next
// show_map().
const MapBlock* CartridgeView::block_at(const QPoint& point) const
{
    const Layout layout = lay_out(width());
    for (std::size_t i = 0; i < map_.chips.size(); ++i) {
        const MapChip& chip = map_.chips[i];
        const QRect& strip = layout.strips[int(i)];
        const QRect& enlarged = layout.enlarged[int(i)];
        for (const MapBlock& block : chip.blocks) {
            if (span_rect(strip, chip.base, chip.size, block.address, block.size).contains(point)
                || span_rect(enlarged, enlarged_from(chip), enlarged_size(chip), block.address,
                             block.size)
                       .contains(point))
                return &block;
        }
    }
    return nullptr;
}

QVector<CartridgeView::Text> CartridgeView::legend() const
{
    return lay_out(width()).legend;
}

QVector<CartridgeView::Text> CartridgeView::texts() const
{
    const Layout layout = lay_out(width());
    return layout.labels + layout.legend + QVector<Text>{layout.caption};
}

int CartridgeView::heightForWidth(int width) const
{
    return lay_out(width).height;
}

QSize CartridgeView::sizeHint() const
{
    const int width = 60 * fontMetrics().averageCharWidth();
    return QSize(width, heightForWidth(width));
}

// Only a least width: the height is heightForWidth() at the width the picture gets. A least
// height here would make the picture taller than it draws at a greater width, and its area
// would scroll where all of it fits.
QSize CartridgeView::minimumSizeHint() const
{
    return QSize(30 * fontMetrics().averageCharWidth(), 0);
}

// Tooltips are handled here because the text depends on the block under the mouse, so one fixed
// tooltip for the widget would not do.
bool CartridgeView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const MapBlock* block = block_at(help->pos());
    if (!block) {
        // The mouse may have come from a block whose tooltip is still up. Ignoring the event lets
        // the parent widget offer a tooltip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The block is looked up in widget coordinates, while showText() wants screen coordinates.
    QToolTip::showText(help->globalPos(), block_text(*block, map_), this);
    return true;
}

void CartridgeView::paintEvent(QPaintEvent*)
{
    const Layout layout = lay_out(width());
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor edge(0x50, 0x50, 0x50);

    painter.setPen(text);
    for (const Text& label : layout.labels)
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);

    for (std::size_t i = 0; i < map_.chips.size(); ++i) {
        const MapChip& chip = map_.chips[i];
        const QRect& strip = layout.strips[int(i)];
        const QRect& enlarged = layout.enlarged[int(i)];
        paint_blocks(painter, strip, chip, chip.base, chip.size);
        paint_blocks(painter, enlarged, chip, enlarged_from(chip), enlarged_size(chip));
        // Set for each chip, as paint_blocks() leaves its own pen behind. The frames come after
        // the blocks, which would otherwise cover them.
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        // drawRect() with a pen one pixel wide covers one pixel more than the rectangle's width
        // and height; the adjustment keeps the frame inside the strip.
        painter.drawRect(strip.adjusted(0, 0, -1, -1));
        painter.drawRect(enlarged.adjusted(0, 0, -1, -1));
    }

    for (int i = 0; i < layout.legend.size(); ++i) {
        const Text& entry = layout.legend[i];
        const int side = entry.rect.height();
        const QRect swatch(entry.rect.left(), entry.rect.top(), side, side);
        const Look look = Look(layout.legend_looks[i]);
        painter.fillRect(swatch, QColor(Qt::white));
        // The protection entry shows the hatch on plain white, since it can lie over different
        // fills.
        painter.fillRect(swatch, look == protected_look ? hatch() : fill_of(look));
        painter.setPen(edge);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setPen(text);
        painter.drawText(entry.rect.adjusted(side + side / 3, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    }

    // With an empty legend the pen would still have the frames' colour.
    painter.setPen(text);
    painter.drawText(layout.caption.rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     layout.caption.text);
}

}  // namespace harvell
