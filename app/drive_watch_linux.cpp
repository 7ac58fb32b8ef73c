// Linux: the kernel marks /proc/self/mounts with an exceptional condition (POLLPRI) whenever
// the mount table changes; the file must then be read again to see the next change.
#include "app/drive_watch_system.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace harvell {

namespace {

const char* const mount_table = "/proc/self/mounts";

// Reads the table from its start, which also clears the mark the next notice needs.
QByteArray read_all(int fd)
{
    QByteArray table;
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return table;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        table.append(buffer, int(got));
    }
    return table;
}

}  // namespace

QByteArray system_drive_list()
{
    QFile table(QString::fromLatin1(mount_table));
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

struct DriveWatch::SystemNotices::Parts {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
};

DriveWatch::SystemNotices::SystemNotices(QObject* owner, std::function<void()> changed)
    : parts_(std::make_unique<Parts>())
{
    parts_->fd = ::open(mount_table, O_RDONLY | O_CLOEXEC);
    if (parts_->fd < 0)
        return;  // the slow poll is left
    read_all(parts_->fd);
    parts_->notifier = new QSocketNotifier(parts_->fd, QSocketNotifier::Exception, owner);
    const int fd = parts_->fd;
    QObject::connect(parts_->notifier, &QSocketNotifier::activated, owner,
                     [fd, changed = std::move(changed)] {
                         read_all(fd);
                         changed();
                     });
}

DriveWatch::SystemNotices::~SystemNotices()
{
    delete parts_->notifier;
    if (parts_->fd >= 0)
        ::close(parts_->fd);
}

}  // namespace harvell
