/*
 * Funnels system notices and poll differences into one restartable single-shot timer; its timeout
 * alone refreshes the remembered list and emits the signal, so both sources end in one
 * announcement.
 */
#include "app/drive_watch.h"

#include "app/drive_watch_system.h"

#include <QTimer>

namespace harvell {

DriveWatch::DriveWatch(QObject* parent)
    : QObject(parent),
      settle_(new QTimer(this)),
      last_(system_drive_list()),
      system_(new SystemNotices(this, [this] { notice(); }))
{
    settle_->setSingleShot(true);
    settle_->setInterval(settle_ms);
    connect(settle_, &QTimer::timeout, this, [this] {
        last_ = system_drive_list();
        emit drives_changed();
    });
    auto* poller = new QTimer(this);
    poller->setInterval(poll_ms);
    connect(poller, &QTimer::timeout, this, &DriveWatch::poll);
    poller->start();
}

DriveWatch::~DriveWatch()
{
    // Goes before the child timers do, so no notice can reach a deleted settle_.
    delete system_;
}

void DriveWatch::notice()
{
    settle_->start();
}

void DriveWatch::poll()
{
    if (!settle_->isActive() && system_drive_list() != last_)
        notice();
}

}  // namespace harvell
