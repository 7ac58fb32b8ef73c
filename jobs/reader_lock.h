// One job at a time per reader, across every Harvell process of this user: each job holds a
// lock file named after the reader's drive for as long as it runs. A lock whose process is gone
// (killed, crashed) does not count.
#pragma once

#include <QLockFile>
#include <QString>

#include <string>

namespace harvell {

class ReaderLock {
public:
    // The folder for lock files: the temporary folder, which every process of the machine sees.
    static QString default_folder();
    // The lock file in `folder` for the reader whose drive root is `root`: the same file for
    // every spelling of the same folder.
    static QString file_for(const QString& folder, const std::string& root);

    explicit ReaderLock(const QString& file);
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

    enum class Outcome { taken, held_elsewhere, failed };
    // Takes the lock without waiting. held_elsewhere: holder() names the process that has it
    // (0 when it could not be told); failed: the lock file could not be made.
    Outcome take();
    qint64 holder() const { return holder_; }
    const QString& file() const { return path_; }

private:
    QString path_;
    QLockFile file_;
    qint64 holder_ = 0;
};

}  // namespace harvell
