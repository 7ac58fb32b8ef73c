#include "jobs/files/file_system.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace harvell {

namespace {

// The kernel's own filesystems: views of the running system, not places for files.
constexpr std::uint32_t kernel_filesystems[] = {
    PROC_SUPER_MAGIC,    SYSFS_MAGIC,    DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,  TRACEFS_MAGIC,      SECURITYFS_MAGIC,
    BPF_FS_MAGIC,        PSTOREFS_MAGIC, EFIVARFS_MAGIC,     SELINUX_MAGIC,
};

}  // namespace

QString system_reason(int error)
{
    return qt_error_string(error);
}

QString write_refusal(const QString& path)
{
    const int denied = ::access(QFile::encodeName(path).constData(), W_OK);
    return denied == 0 ? QString() : system_reason(errno);
}

QString name_refusal(const QString& folder, const QString& name)
{
    const QByteArray where = QFile::encodeName(folder);
    const long name_max = ::pathconf(where.constData(), _PC_NAME_MAX);
    const qsizetype name_size = QFile::encodeName(name).size();
    const qsizetype path_size = QFile::encodeName(QDir(folder).absoluteFilePath(name)).size();
    if ((name_max > 0 && name_size > name_max) || path_size >= PATH_MAX)
        return system_reason(ENAMETOOLONG);
    return QString();
}

bool holds_no_files(const QString& folder)
{
    struct statfs filesystem {};
    if (::statfs(QFile::encodeName(folder).constData(), &filesystem) != 0)
        return false;
    for (const std::uint32_t kind : kernel_filesystems)
        if (static_cast<std::uint32_t>(filesystem.f_type) == kind)
            return true;
    return false;
}

NameClaim claim_new_name(const QString& from, const QString& to, QString& reason)
{
    const QByteArray old_name = QFile::encodeName(from);
    const QByteArray new_name = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, old_name.constData(), AT_FDCWD, new_name.constData(),
                    RENAME_NOREPLACE)
        == 0)
        return NameClaim::claimed;
    // A filesystem without a rename that refuses to replace still makes a second name, as
    // refusing.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(old_name.constData(), new_name.constData()) == 0)
            return NameClaim::claimed;
    }
    if (errno == EEXIST)
        return NameClaim::in_use;
    reason = system_reason(errno);
    return NameClaim::failed;
}

bool sync_to_disk(QFileDevice& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

void fail_writes_past_file_size_limit()
{
    // Without it the write past the limit ends the program with SIGXFSZ; ignored, the write
    // fails with EFBIG, which the save reports.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace harvell
