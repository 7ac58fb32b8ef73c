// The main window: console, progress bar with Stop, and the Info/Dump/Flash/About buttons.
// It owns the two job workers and is the receiving end of their signals.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace harvell {

class Console;
class DumpThread;
class FlashThread;
class JobThread;

class Gui : public QWidget {
    Q_OBJECT
public:
    // Without workers the window makes its own; given ones (tests) are taken over. Either way
    // the window owns them.
    explicit Gui(QWidget* parent = nullptr, DumpThread* dump_worker = nullptr,
                 FlashThread* flash_worker = nullptr);
    ~Gui() override;

    // Stops a running job (as Stop does) and waits until both worker threads have ended.
    // Runs after the event loop; the workers must not outlive their run.
    void finish_jobs();

    Console* console;
    QGridLayout* grid;
    QVBoxLayout* console_column;
    QVBoxLayout* button_column;
    QHBoxLayout* progress_row;
    QProgressBar* progress_bar;
    QPushButton* stop_button;
    QPushButton* flash_button;
    QPushButton* info_button;
    QPushButton* dump_button;
    QPushButton* about_button;
    FlashThread* flash_thread;
    DumpThread* dump_thread;

    // Ask for the ROM file of a job; an empty name means the user cancelled. They open the
    // platform's file dialogs; tests put their own answers in.
    std::function<QString()> ask_dump_file;
    std::function<QString()> ask_flash_file;

public slots:
    void canceled();
    void info(QString text);
    void flash();
    void dump();
    void startup_info();
    void print_error(int err);
    void status();
    void about();
    void setProgress(int ile, int max);
    void setEnabledButtons(bool state);

private:
    void reset_progress();
    void start_job(JobThread* worker, const QString& file);
};

}  // namespace harvell
