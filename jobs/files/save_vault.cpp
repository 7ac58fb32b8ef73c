#include "jobs/files/save_vault.h"

#include "jobs/files/app_places.h"
#include "jobs/files/file_system.h"
#include "jobs/files/safe_name.h"
#include "jobs/files/user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <utility>

namespace harvell {

namespace {

// A new file in `folder` under a hidden name of its own: created, never opened if it is there.
bool open_incoming(const QString& folder, QFile& file)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(QDir(folder).filePath(
            QStringLiteral(".incoming-%1")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;  // not a clash: the folder takes no file
    }
    return false;
}

const QString stamp_format = QStringLiteral("yyyy-MM-dd HH.mm.ss");

// "2026-12-16 14.30.15 UTC.ngf", or "2026-12-16 14.30.15 UTC (2).ngf" for a second copy in one
// second; without " UTC", a copy named in local time before the names were in UTC.
const QRegularExpression& copy_name()
{
    static const QRegularExpression name(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})( UTC)?(?: \\((\\d+)\\))?"
                       "\\.ngf$"));
    return name;
}

struct Copy {
    QDateTime taken;  // UTC
    int number;       // 1 for the first copy of its second
    QFileInfo file;
    bool operator<(const Copy& other) const  // newer first
    {
        return std::tie(other.taken, other.number) < std::tie(taken, number);
    }
};

// The game folder's copies, newest first; files that are not copies are left out.
std::vector<Copy> copies_in(const QString& folder, const QTimeZone& zone)
{
    std::vector<Copy> copies;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.ngf")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = copy_name().match(file.fileName());
        if (!match.hasMatch())
            continue;
        QDateTime taken = QDateTime::fromString(match.captured(1), stamp_format);
        if (!taken.isValid())
            continue;
        taken = match.captured(2).isEmpty() ? QDateTime(taken.date(), taken.time(), zone).toUTC()
                                            : QDateTime(taken.date(), taken.time(), Qt::UTC);
        const int number = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        copies.push_back({taken, number, file});
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

QByteArray contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString SaveVault::default_folder()
{
    return vault_folder();
}

SaveVault::SaveVault(QString folder, QTimeZone zone)
    : folder_(std::move(folder)),
      zone_(std::move(zone))
{
}

QString SaveVault::game_folder(const std::optional<SaveGame>& game) const
{
    QString name;
    if (game)
        name = game->name.isEmpty() ? title_folder_name(game->title) : safe_file_name(game->name);
    if (name.isEmpty())
        name = tr("Unknown game");
    return QDir(folder_).filePath(name);
}

SaveVault::Kept SaveVault::keep(const SaveLabel& label, const QByteArray& ngf) const
{
    Kept kept;
    const QString folder = game_folder(label.game);
    if (!QDir().mkpath(folder)) {
        kept.error = tr("Can not make the folder %1.").arg(QDir::toNativeSeparators(folder));
        return kept;
    }
    const std::vector<Copy> copies = copies_in(folder, zone_);
    if (!copies.empty() && contents_of(copies.front().file.filePath()) == ngf) {
        kept.outcome = Kept::Outcome::same_as_newest;
        kept.path = copies.front().file.filePath();
        return kept;
    }

    // Written whole and on the disk under a name no listing takes, then given a copy's name. The
    // file is closed before that: Windows renames no file that is still open.
    const QString stamp = label.taken.toUTC().toString(stamp_format) + QStringLiteral(" UTC");
    QFile incoming;
    const bool written = open_incoming(folder, incoming)
        && write_all(incoming, reinterpret_cast<const std::uint8_t*>(ngf.constData()),
                     std::size_t(ngf.size()))
        && sync_to_disk(incoming);
    if (!written) {
        kept.error = cannot_save_line(QDir(folder).filePath(stamp + QStringLiteral(".ngf")),
                                      write_failure(incoming));
        if (incoming.isOpen())
            incoming.remove();
        return kept;
    }
    incoming.close();
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? stamp : QStringLiteral("%1 (%2)").arg(stamp).arg(number);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".ngf"));
        QString reason;
        const NameClaim claim = claim_new_name(incoming.fileName(), path, reason);
        if (claim == NameClaim::in_use)
            continue;
        if (claim == NameClaim::failed) {
            kept.error = cannot_save_line(path, reason);
            incoming.remove();
            return kept;
        }
        kept.outcome = Kept::Outcome::stored;
        kept.path = QFileInfo(path).absoluteFilePath();
        break;
    }
    // A copy whose record could not be written is still listed, from its folder and name.
    write_label(kept.path, label);

    // Only copies older than the new one go: a clock set back must not make it the oldest.
    const std::vector<Copy> now_kept = copies_in(folder, zone_);
    const auto self = std::find_if(now_kept.begin(), now_kept.end(), [&kept](const Copy& copy) {
        return copy.file.absoluteFilePath() == kept.path;
    });
    const std::size_t first_gone
        = std::max<std::size_t>(kept_per_game, std::size_t(self - now_kept.begin()) + 1);
    for (std::size_t i = first_gone; i < now_kept.size(); ++i) {
        QFile::remove(now_kept[i].file.filePath());
        QFile::remove(label_path(now_kept[i].file.filePath()));
    }
    return kept;
}

std::vector<VaultFile> SaveVault::files() const
{
    std::vector<std::pair<Copy, QString>> all;
    const QFileInfoList games = QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& game : games)
        for (const Copy& copy : copies_in(game.filePath(), zone_))
            all.emplace_back(copy, game.fileName());
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VaultFile> files;
    for (const auto& [copy, folder] : all) {
        VaultFile file{folder,
                       folder,
                       copy.taken,
                       copy.file.size(),
                       copy.file.filePath(),
                       read_label(copy.file.filePath())};
        if (file.label && file.label->game)
            file.game = file.label->game->shown();
        files.push_back(std::move(file));
    }
    return files;
}

bool SaveVault::remove(const VaultFile& file)
{
    QFile::remove(label_path(file.path));
    return QFile::remove(file.path) || !QFileInfo::exists(file.path);
}

}  // namespace harvell
