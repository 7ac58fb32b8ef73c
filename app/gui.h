// The main window: console, progress bar with Stop, and the Info/Dump/Flash/About buttons,
// with the Saves menu (back up, restore) under About.
// It starts one job object per run, in a thread of its own, and shows what the job reports.
#pragma once

#include "jobs/flash_job.h"
#include "jobs/info_job.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QCloseEvent;
class QGridLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QThread;
class QVBoxLayout;

namespace harvell {

class Console;
class Session;

struct GuiOptions {
    FlashOptions flash;  // the read-back check's initial state, from the command line
};

// The jobs the window starts, one object per run. The window's own make the real jobs on its
// session; tests put in theirs.
struct GuiJobs {
    std::function<InfoJob*()> info;
    std::function<FileJob*(const QString& target)> dump;
    std::function<FileJob*(const QString& rom_file, FlashOptions options)> flash;
    std::function<FileJob*(const QString& ngf_file)> save_backup;
    std::function<FileJob*(const QString& ngf_file)> save_restore;
};

class Gui : public QWidget {
    Q_OBJECT
public:
    Gui(Session& session, GuiOptions options, QWidget* parent = nullptr);
    ~Gui() override;

    // How long closing the window waits for a job to honour Stop.
    static constexpr int end_grace_ms = 5000;

    // Asks a running job to stop and waits up to `grace_ms` for it to end. False when it is
    // still running then (a read the reader never answers blocks it in the kernel).
    bool finish_jobs(int grace_ms = end_grace_ms);

    // Ask for the file of a job; an empty name means the user cancelled. They open the
    // platform's file dialogs; tests put their own answers in.
    std::function<QString()> ask_dump_file;
    std::function<QString()> ask_flash_file;
    std::function<QString()> ask_backup_file;
    std::function<QString()> ask_restore_file;
    // Asked when the window is closed during a flash, which closing stops; true closes it. It
    // opens a question box; tests put their own answer in.
    std::function<bool()> ask_close_during_flash;
    GuiJobs jobs;

public slots:
    void show_line(const QString& text);  // one plain line of a job, shown as it is
    void run_info();
    void dump();
    void flash();
    void about();
    void back_up_saves();
    void restore_saves();
    void print_result(bool succeeded);  // a Dump or Flash result; the window becomes idle
    void setProgress(int ile, int max);
    void setEnabledButtons(bool state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void startup_info();
    void info_finished(InfoOutcome outcome);
    QString dump_suffix() const;
    void reset_progress();
    void start(Job* job);
    void stop();

    GuiOptions options_;
    QPointer<QThread> running_;  // the thread of the job under way, if any
    bool flashing_ = false;      // the job under way is a Flash
    // The system of the cartridge the last Info identified; unknown after any other Info.
    enum class System { unknown, monochrome, color } system_ = System::unknown;
    // The game the last Info identified, which the Dump dialog names its file after; empty
    // after any other Info.
    QString game_name_;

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
    QPushButton* saves_button;  // its menu: back up, restore
    QCheckBox* verify_check;    // the read-back check, read when Flash starts
};

}  // namespace harvell
