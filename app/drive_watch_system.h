// The system's own notice that a drive came or went, behind DriveWatch; one implementation per
// system (drive_watch_linux.cpp, drive_watch_win.cpp), which CMake picks.
#pragma once

#include "app/drive_watch.h"

#include <functional>
#include <memory>

namespace harvell {

class DriveWatch::SystemNotices {
public:
    // Calls `changed` in the owner's thread for each notice, until destroyed.
    SystemNotices(QObject* owner, std::function<void()> changed);
    ~SystemNotices();
    SystemNotices(const SystemNotices&) = delete;
    SystemNotices& operator=(const SystemNotices&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace harvell
