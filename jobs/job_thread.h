// What the Dump and Flash workers share: they run in their own thread and reach the window
// only through three signals (one line of text, progress, one final result per run).
#pragma once

#include <QString>
#include <QThread>

#include <atomic>

namespace harvell {

class JobThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

    QString file_name;                // set by the window before start(), read by run()
    std::atomic<int> cancel_flag{0};  // 1: the user pressed Stop

signals:
    void show(const QString& line);
    void set_progress(int ile, int max);
    void error(int err);  // final result, exactly once per run: 1 success, 0 failure

public slots:
    void canceled() { cancel_flag.store(1, std::memory_order_relaxed); }

protected:
    bool cancel_requested() const { return cancel_flag.load(std::memory_order_relaxed) == 1; }
};

}  // namespace harvell
