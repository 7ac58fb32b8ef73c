// Tells the window when the system's drives may have changed: a drive mounted or removed. Each
// system's own notice where it has one (the mount table on Linux, the volume messages on
// Windows), and a slow poll of the drive list as well, for systems that send none (Wine). It
// reads nothing on any drive: what changed is for the window to find out.
#pragma once

#include <QByteArray>
#include <QObject>

class QTimer;

namespace harvell {

class DriveWatch : public QObject {
    Q_OBJECT
public:
    explicit DriveWatch(QObject* parent = nullptr);
    ~DriveWatch() override;

    // How often the drive list is compared with the last one, where no notice came.
    static constexpr int poll_ms = 4000;
    // A burst of notices (a drive mounts in steps) is told once, this long after the last.
    static constexpr int settle_ms = 300;

signals:
    void drives_changed();

private:
    void notice();
    void poll();

    QTimer* settle_;
    QByteArray last_;  // the drive list at the last notice or poll
    class SystemNotices;
    SystemNotices* system_;  // the system's own notices; owned
};

// The system's drive list in a form that differs when a drive comes or goes (the mount table,
// the drive letters in use). Defined per system.
QByteArray system_drive_list();

}  // namespace harvell
