#include "jobs/vault_job.h"

#include "jobs/text/job_text.h"
#include "jobs/files/save_vault.h"
#include "jobs/session.h"

#include <QDir>

namespace harvell {

VaultJob::VaultJob(Session& session)
    : Job(session)
{
}

JobResult VaultJob::run()
{
    const SaveVault vault(session().vault_folder());
    const QString folder = QDir::toNativeSeparators(vault.folder());
    const std::vector<VaultFile> files = vault.files();
    if (files.empty()) {
        emit line_reported(tr("The vault at %1 holds no saves yet.").arg(folder));
        return JobResult::success();
    }
    emit line_reported(
        tr("The vault at %1 holds %n saves, newest first:", nullptr, int(files.size()))
            .arg(folder));
    // One save a line, in columns: date and time, game, size, file.
    for (const VaultFile& file : files)
        emit line_reported(QStringLiteral("%1  %2  %3  %4")
                               .arg(session().clock().local(file.taken).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    file.game, size_text(std::uint32_t(file.size)),
                                    QDir::toNativeSeparators(file.path)));
    return JobResult::success();
}

}  // namespace harvell
