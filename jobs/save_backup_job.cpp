#include "jobs/save_backup_job.h"

#include "cart/ngf_file.h"
#include "jobs/job_text.h"
#include "jobs/save_blocks.h"
#include "jobs/session.h"

#include <QDir>
#include <QSaveFile>

#include <utility>

namespace harvell {

SaveBackupJob::SaveBackupJob(Session& session, QString target)
    : FileJob(session, std::move(target))
{
}

bool SaveBackupJob::run()
{
    if (!take_reader(tr("Can not open device.")))
        return false;
    ReaderLink& link = session().link();
    link.cmd_prepare();
    const SaveBlocks found = find_save_blocks(link);
    if (found.blocks.empty()) {
        emit show(found.problem);
        return false;
    }
    emit show(save_blocks_line(found.blocks));

    const int count = int(found.blocks.size());
    std::vector<SaveRecord> records;
    std::uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        const FlashSector& block = found.blocks[std::size_t(i)];
        if (stop_requested()) {
            emit show(tr("Stopped; no file was written."));
            return false;
        }
        emit set_progress(i, count);
        SaveRecord record{console_address(block.address), {}};
        if (!read_block(link, block, record.bytes)) {
            emit show(tr("Can not read the save block at %1; no file was written.")
                          .arg(hex_address(block.address)));
            return false;
        }
        total += block.size;
        records.push_back(std::move(record));
    }
    emit set_progress(count, count);

    // Through a temporary file renamed into place, as a dump is saved.
    const std::vector<std::uint8_t> bytes = build_ngf(records);
    QSaveFile target(file());
    const auto size = qint64(bytes.size());
    if (!target.open(QIODevice::WriteOnly)
        || target.write(reinterpret_cast<const char*>(bytes.data()), size) != size
        || !target.commit()) {
        emit show(
            tr("Can not save %1: %2").arg(QDir::toNativeSeparators(file()), target.errorString()));
        return false;
    }
    emit show(
        tr("Saves backed up to %1 (%2).").arg(QDir::toNativeSeparators(file()), size_text(total)));
    return true;
}

}  // namespace harvell
