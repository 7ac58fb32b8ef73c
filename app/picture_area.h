// The cartridge's picture in a scroll area, so that the splitter above the console can make it
// smaller than the picture: it asks for the picture's whole height at the width it gets, and is
// shown while the picture is.
#pragma once

#include <QScrollArea>

namespace harvell {

class CartridgeView;

class PictureArea : public QScrollArea {
    Q_OBJECT
public:
    PictureArea(CartridgeView* picture, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CartridgeView* picture_;
};

}  // namespace harvell
