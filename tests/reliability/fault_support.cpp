/*
 * Gives the tests their faults and target folders through Linux calls: a killed emulator process,
 * capabilities cleared for the calling thread, and a tmpfs mounted inside a temporary folder. The
 * classes undo their change on destruction, so a test holds the object for as long as the
 * condition must last. Constructors report failure through their state, which the caller checks
 * before relying on it.
 */
#include "fault_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <linux/capability.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace harvell::test {

namespace {

constexpr int unplug_bound_ms = 10000;

// A dead child that nobody has reaped yet shows state Z; a reaped one has no entry at all.
bool process_gone(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The process name stands in parentheses and may itself hold spaces or ")", so the state is
    // sought after the last one: in "12 (a) b) Z 1" it is two characters further on.
    const int end_of_name = text.lastIndexOf(')');
    return end_of_name < 0 || text.mid(end_of_name + 2, 1) == "Z";
}

bool capabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 splits the 64 capability bits over two structs, hence the array of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool set_capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

bool unplug(const EmulatorMount& reader)
{
    if (!reader.signal(SIGKILL))
        return false;
    const QDeadlineTimer deadline(unplug_bound_ms);
    while (!process_gone(reader.pid())) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

WithoutFileOverride::WithoutFileOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data))
        return;
    saved_effective_[0] = data[0].effective;
    saved_effective_[1] = data[1].effective;
    const std::uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Only the effective set shrinks; the permitted set keeps the bits, which lets the destructor
    // raise them again. Both capabilities have numbers below 32, so data[0] holds them.
    data[0].effective &= ~overrides;
    active_ = set_capabilities(data);
}

WithoutFileOverride::~WithoutFileOverride()
{
    if (!active_)
        return;
    // Must run on the thread that constructed the object, since capset changes that thread alone.
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data))
        return;
    data[0].effective = saved_effective_[0];
    data[1].effective = saved_effective_[1];
    set_capabilities(data);
}

ScratchMount::ScratchMount(const QString& parent, const QString& options)
{
    // "size=64k" gives the folder name "tmpfs-size-64k".
    path_ = QDir(parent).filePath(QStringLiteral("tmpfs-") + QString(options).replace('=', '-'));
    if (!QDir().mkpath(path_)) {
        error_ = QStringLiteral("cannot make ") + path_;
        return;
    }
    const QByteArray where = QFile::encodeName(path_);
    // For mount(2) read-only is a flag, not part of the tmpfs data string.
    const bool read_only = options == QLatin1String("ro");
    const QByteArray data = read_only ? QByteArray() : options.toLatin1();
    if (::mount("harvell-test", where.constData(), "tmpfs", read_only ? MS_RDONLY : 0,
                data.isEmpty() ? nullptr : data.constData())
        != 0) {
        error_ = QStringLiteral("mount tmpfs -o %1: %2")
                     .arg(options, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount()
{
    // A lazy detach succeeds even while a file there is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    QDir().rmdir(path_);
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TargetFolder::TargetFolder(const QString& parent, const QString& mount_options)
    : folder_(QDir(parent).filePath(QStringLiteral("target-XXXXXX"))),
      path_(folder_.path())
{
    if (!folder_.isValid()) {
        error_ = QStringLiteral("no folder under %1: %2").arg(parent, folder_.errorString());
        return;
    }
    if (mount_options.isEmpty())
        return;
    scratch_ = std::make_unique<ScratchMount>(folder_.path(), mount_options);
    if (scratch_->mounted())
        path_ = scratch_->path();
    else
        error_ = scratch_->error();
}

}  // namespace harvell::test
