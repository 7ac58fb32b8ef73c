// Windows: the system sends every top-level window WM_DEVICECHANGE when a volume arrives or is
// removed; a native event filter hears it for the application. The drive letters in use are
// the list the slow poll compares.
#include "app/drive_watch_system.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <dbt.h>

namespace harvell {

QByteArray system_drive_list()
{
    return QByteArray::number(qulonglong(GetLogicalDrives()));
}

namespace {

class DeviceChangeFilter : public QAbstractNativeEventFilter {
public:
    explicit DeviceChangeFilter(std::function<void()> changed)
        : changed_(std::move(changed))
    {
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
#else
    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
#endif
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DEVICECHANGE
            && (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE))
            changed_();
        return false;  // others may hear it too
    }

private:
    std::function<void()> changed_;
};

}  // namespace

struct DriveWatch::SystemNotices::Parts {
    std::unique_ptr<DeviceChangeFilter> filter;
};

DriveWatch::SystemNotices::SystemNotices(QObject* owner, std::function<void()> changed)
    : parts_(std::make_unique<Parts>())
{
    // The filter runs in the GUI thread, the owner's.
    Q_UNUSED(owner);
    parts_->filter = std::make_unique<DeviceChangeFilter>(std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(parts_->filter.get());
}

DriveWatch::SystemNotices::~SystemNotices()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(parts_->filter.get());
}

}  // namespace harvell
