/*
 * Lists the vault's saves as report lines, reading only the vault folder and the session's clock.
 * The files are taken once, so the count in the heading and the numbers of the lines describe the
 * same listing. An empty vault and a filter that matches nothing both end in success, each with a
 * line that says so.
 */
#include "jobs/vault_job.h"

#include "jobs/files/save_vault.h"
#include "jobs/session.h"
#include "jobs/text/job_text.h"

#include <QDir>

#include <utility>

namespace harvell {

VaultJob::VaultJob(Session& session, QString game)
    : Job(session),
      game_(std::move(game))
{
}

JobResult VaultJob::run()
{
    const Clock& clock = session().clock();
    const SaveVault vault(session().vault_folder(), clock.zone);
    const QString folder = QDir::toNativeSeparators(vault.folder());
    const std::vector<VaultFile> files = vault.files();
    if (files.empty()) {
        emit line_reported(tr("The vault at %1 holds no saves yet.").arg(folder));
        return JobResult::success();
    }
    emit line_reported(
        tr("The vault at %1 holds %n saves, newest first:", nullptr, int(files.size()))
            .arg(folder));
    int shown = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const VaultFile& file = files[i];
        // Skipped files still use up their number: if only the third newest matches, it is listed
        // as 3, which keeps the number valid for a restore.
        if (!file.game.contains(game_, Qt::CaseInsensitive))
            continue;
        ++shown;
        // Tabs between the fields: a game or a path may hold blanks.
        emit line_reported(QStringList{QString::number(i + 1), clock.shown(file.taken), file.game,
                                       file.label ? made_by_text(*file.label) : tr("not recorded"),
                                       size_text(std::uint32_t(file.size)),
                                       QDir::toNativeSeparators(file.path)}
                               .join(QLatin1Char('\t')));
    }
    if (shown == 0)
        emit line_reported(tr("None of them is of a game whose name holds %1.").arg(game_));
    return JobResult::success();
}

}  // namespace harvell
