#include "jobs/files/save_vault.h"

#include "jobs/files/safe_name.h"
#include "jobs/files/user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <tuple>
#include <utility>

namespace harvell {

namespace {

const QString stamp_format = QStringLiteral("yyyy-MM-dd HH.mm.ss");

// "2026-12-16 14.30.15.ngf", or "2026-12-16 14.30.15 (2).ngf" for a second copy in one second.
const QRegularExpression& copy_name()
{
    static const QRegularExpression name(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: \\((\\d+)\\))?\\.ngf$"));
    return name;
}

struct Copy {
    QDateTime taken;
    int number;  // 1 for the first copy of its second
    QFileInfo file;
    bool operator<(const Copy& other) const  // newer first
    {
        return std::tie(other.taken, other.number) < std::tie(taken, number);
    }
};

// The game folder's copies, newest first; files that are not copies are left out.
std::vector<Copy> copies_in(const QString& folder)
{
    std::vector<Copy> copies;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.ngf")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = copy_name().match(file.fileName());
        if (!match.hasMatch())
            continue;
        const QDateTime taken = QDateTime::fromString(match.captured(1), stamp_format);
        if (!taken.isValid())
            continue;
        const int number = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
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
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("vault"));
}

SaveVault::SaveVault(QString folder)
    : folder_(std::move(folder))
{
}

QString SaveVault::game_folder(const QString& game) const
{
    QString name = safe_file_name(game);
    if (name.isEmpty())
        name = tr("Unknown game");
    return QDir(folder_).filePath(name);
}

SaveVault::Kept SaveVault::keep(const QString& game, const QByteArray& ngf,
                                const QDateTime& when) const
{
    Kept kept;
    const QString folder = game_folder(game);
    if (!QDir().mkpath(folder)) {
        kept.error = tr("Can not make the folder %1.").arg(QDir::toNativeSeparators(folder));
        return kept;
    }
    const std::vector<Copy> copies = copies_in(folder);
    if (!copies.empty() && contents_of(copies.front().file.filePath()) == ngf) {
        kept.outcome = Kept::Outcome::same_as_newest;
        kept.path = copies.front().file.filePath();
        return kept;
    }

    const QString stamp = when.toString(stamp_format);
    QString path = QDir(folder).filePath(stamp + QStringLiteral(".ngf"));
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).ngf").arg(stamp).arg(number));
    const SavedFile saved = save_output_file(
        path, reinterpret_cast<const std::uint8_t*>(ngf.constData()), std::size_t(ngf.size()));
    if (!saved.problem.isEmpty()) {
        kept.error = saved.problem;
        return kept;
    }
    kept.outcome = Kept::Outcome::stored;
    kept.path = saved.path;

    const std::vector<Copy> now_kept = copies_in(folder);
    for (std::size_t i = kept_per_game; i < now_kept.size(); ++i)
        QFile::remove(now_kept[i].file.filePath());
    return kept;
}

std::vector<VaultFile> SaveVault::files() const
{
    std::vector<std::pair<Copy, QString>> all;
    const QFileInfoList games = QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& game : games)
        for (const Copy& copy : copies_in(game.filePath()))
            all.emplace_back(copy, game.fileName());
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VaultFile> files;
    for (const auto& [copy, game] : all)
        files.push_back({game, copy.taken, copy.file.size(), copy.file.filePath()});
    return files;
}

}  // namespace harvell
