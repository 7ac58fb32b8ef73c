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
    // The whole picture's height at the width the area has now, without a scroll bar.
    int whole_height() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Never taller than the whole picture at its width: the console gets what is left.
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_height();

    CartridgeView* picture_;
};

}  // namespace harvell
