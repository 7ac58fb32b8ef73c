#include "app/picture_area.h"

#include "app/cartridge_view.h"

#include <QEvent>
#include <QScrollBar>

namespace harvell {

PictureArea::PictureArea(CartridgeView* picture, QWidget* parent)
    : QScrollArea(parent),
      picture_(picture)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);  // the picture's tooltips need the mouse only
    // Taken in, the picture is shown; it stays as it was.
    const bool hidden = picture->isHidden();
    setWidget(picture);
    picture->setHidden(hidden);
    picture->installEventFilter(this);
    setHidden(hidden);
}

QSize PictureArea::sizeHint() const
{
    const int width = picture_->sizeHint().width();
    return QSize(width, picture_->heightForWidth(width) + 2 * frameWidth());
}

// A few lines of the picture are left: the console takes the rest of a small screen.
QSize PictureArea::minimumSizeHint() const
{
    return QSize(picture_->minimumSizeHint().width(), 4 * fontMetrics().lineSpacing());
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fit_height();
}

// At the area's whole width: with that height, no scroll bar takes width from the picture,
// which would wrap its caption onto more lines than the height leaves room for.
int PictureArea::whole_height() const
{
    return picture_->heightForWidth(contentsRect().width()) + 2 * frameWidth();
}

void PictureArea::fit_height()
{
    // Before the layout has given it a width, the picture's height means nothing yet.
    if (viewport()->width() >= picture_->minimumSizeHint().width() && whole_height() > 0)
        setMaximumHeight(whole_height());
}

bool PictureArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_) {
        if (event->type() == QEvent::ShowToParent) {
            fit_height();
            show();
        }
        else if (event->type() == QEvent::HideToParent)
            hide();
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace harvell
