/*
 * Finds the reader through the session's link, at a named folder or by a search over drives, and
 * hands the outcome to the observer before the caller.
 */
#include "jobs/session.h"

#include "jobs/files/save_vault.h"

#include <QDir>
#include <QFileInfo>

namespace harvell {

namespace {
constexpr const char* reader_prefix = "NGP";
}

Session::Session(Platform& platform)
    : link_(platform),
      vault_folder_(SaveVault::default_folder())
{
}

Discovery Session::find_reader()
{
    Discovery discovery = device_dir_.empty() ? link_.find_device(reader_prefix, listed_drives_)
                                              : link_.use_device_at(device_dir_, reader_prefix);
    if (discovery_observer_)
        discovery_observer_(discovery);
    return discovery;
}

bool Session::reader_still_at(const QString& folder)
{
    // An empty folder must answer first: QDir takes an empty path as the current directory.
    return !folder.isEmpty()
        && QFileInfo::exists(QDir(QDir::fromNativeSeparators(folder))
                                 .filePath(QString::fromLatin1(status_file_name)));
}

}  // namespace harvell
