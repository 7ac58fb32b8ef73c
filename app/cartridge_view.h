// The cartridge as a picture: one strip per flash chip, to scale, each block filled as what it
// holds (the game, a save block with data or erased, another block) and hatched where its chip
// protects it. Beside each strip the chip's top 64 KiB, where its smallest blocks are, enlarged;
// a legend of what the picture shows, a line saying how the game's blocks were told, and a
// tooltip with each block's address and size. Hidden until an Info maps a cartridge.
#pragma once

#include "jobs/cartridge_map.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

namespace harvell {

class CartridgeView : public QWidget {
    Q_OBJECT
public:
    explicit CartridgeView(QWidget* parent = nullptr);

    // The span at the top of each chip drawn enlarged beside its strip.
    static constexpr std::uint32_t enlarged_span = 0x10000;

    // Draws `map`, or hides the picture when it is empty.
    void show_map(const CartridgeMap& map);
    const CartridgeMap& map() const { return map_; }

    // Where chip `index` of the map is drawn: the whole chip, its base at the left edge and its
    // end at the right; and its top enlarged_span, enlarged.
    QRect strip_rect(int index) const;
    QRect enlarged_rect(int index) const;
    // The block drawn at `point` (widget coordinates); null where there is none.
    const MapBlock* block_at(const QPoint& point) const;
    // What the tooltip says of `block`: its address, its size and what it holds.
    static QString block_text(const MapBlock& block, const CartridgeMap& map);

    // A text as drawn: a chip's label, a legend entry (its swatch and text), the caption.
    struct Text {
        QString text;
        QRect rect;
    };
    // Only what this cartridge's picture shows is in the legend.
    QVector<Text> legend() const;
    // Every text the picture draws.
    QVector<Text> texts() const;
    // The line under the legend: how the game's blocks were told.
    QString caption() const { return caption(map_); }

    // The picture's height at `width` for a cartridge of two 2 MiB chips, as the window reserves
    // it before there is a picture.
    int two_chip_height(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where everything goes at a width.
    struct Layout {
        QVector<QRect> strips;
        QVector<QRect> enlarged;
        QVector<Text> labels;  // each chip's and its enlarged view's, above them
        QVector<Text> legend;
        QVector<int> legend_looks;  // what each legend entry's swatch shows
        Text caption;
        int height = 0;
    };
    static QString caption(const CartridgeMap& map);
    Layout lay_out(const CartridgeMap& map, int width) const;
    Layout lay_out(int width) const { return lay_out(map_, width); }

    CartridgeMap map_;
};

}  // namespace harvell
