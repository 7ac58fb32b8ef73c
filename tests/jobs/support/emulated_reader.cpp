/*
 * Passes the members' calls on to the mount object that the constructor creates, converting
 * between Qt and standard strings on the way. Callers learn of a failed mount from mounted() and
 * error().
 */
#include "emulated_reader.h"

#include "emulator_mount.h"

#include <string>
#include <vector>

namespace harvell::test {

EmulatedReader::EmulatedReader(const QStringList& options)
{
    std::vector<std::string> arguments;
    for (const QString& option : options)
        arguments.push_back(option.toStdString());
    mount_ = std::make_unique<EmulatorMount>(arguments);
}

// Defaulted here, where EmulatorMount is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
EmulatedReader::~EmulatedReader() = default;

bool EmulatedReader::mounted() const
{
    return mount_->mounted();
}

QString EmulatedReader::root() const
{
    return QString::fromStdString(mount_->root());
}

QStringList EmulatedReader::log() const
{
    QStringList lines;
    for (const LogLine& line : mount_->log())
        lines << QString::fromStdString(line.text);
    return lines;
}

int EmulatedReader::stop()
{
    return mount_->stop();
}

QString EmulatedReader::error() const
{
    return QString::fromStdString(mount_->error() + "\n" + mount_->output());
}

bool fuse_available()
{
    return EmulatorMount::available();
}

}  // namespace harvell::test
