// The main window: console, progress bar with Stop, a button for each job the job table places
// there (Info, Dump, Flash), About, the Saves menu (back up, restore, the vault) and the read-back
// box;
// above the console, the picture of the cartridge the last Info mapped. It starts one job object
// per run, in a thread of its own, and shows what the job reports. Its size and position and the
// read-back box are remembered between runs.
#pragma once

#include "app/erase_question.h"
#include "jobs/job.h"
#include "jobs/job_result.h"
#include "jobs/job_table.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QCloseEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QMenu;
class QShowEvent;
class QSplitter;
class QProgressBar;
class QSettings;
class QPushButton;
class QThread;
class QVBoxLayout;

namespace harvell {

class CartridgeView;
class Console;
class PictureArea;
class Session;
class VaultWindow;

struct WindowOptions {
    // "Verify after flashing" ticked at start whatever it was at the last run (-check).
    bool check = false;
    // Where the window keeps what it remembers between runs (the verify box, its size and
    // position); empty: the user's own settings.
    QString settings_file;
    // Looks for the reader by itself, at start and whenever a drive comes or goes, and shows
    // what a quiet Info found (main() turns it on).
    bool watch_drives = false;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Session& session, WindowOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The size a first run asks for, and opens at where the screen is large enough: the console
    // at its own (a whole Info report or dump result in view) with room above it for the picture
    // of a two-chip cartridge.
    QSize first_size() const;

    // How long closing the window waits for a job to honour Stop.
    static constexpr int end_grace_ms = 5000;

    // Asks a running job to stop and waits up to `grace_ms` for it to end. False when it is
    // still running then (a read the reader never answers blocks it in the kernel).
    bool finish_jobs(int grace_ms = end_grace_ms);

    // Asks for the file of a job, in a dialog that opens in `folder`; an empty name means the
    // user cancelled. It opens the platform's file dialogs; tests put their own answers in.
    std::function<QString(const JobKind& job, const QString& folder)> ask_file;
    // Opens a web page (the manual) in the user's browser; tests put their own in.
    std::function<void(const QString& url)> open_url;
    // Shows a folder to the user (the system's file manager); tests put their own in.
    std::function<void(const QString& folder)> open_folder;
    // Asked when the window is closed while a job that writes the cartridge runs, which closing
    // stops; true closes it. It opens a question box; tests put their own answer in.
    std::function<bool()> ask_close_while_writing;
    // Asked when a restore was refused because the file holds another game's saves; true
    // restores them all the same. It opens a question box; tests put their own answer in.
    std::function<bool(const OtherGame& games)> ask_restore_other_game;
    // Shows the vault window until the user closes it. It runs the window's own loop; tests
    // put in what the user does with it.
    std::function<void(VaultWindow& vault)> show_vault;
    // Asked before a job erases the cartridge (a flash, a restore); true goes ahead. It opens a
    // question box whose default is Cancel; tests put their own answer in.
    std::function<bool(const EraseQuestion& question)> ask_erase;
    // Makes the job object of one run: the job table's own on the window's session; tests put
    // theirs in.
    std::function<Job*(const JobKind& job, const JobRequest& request)> make_job;

public slots:
    void show_line(const QString& text);  // one plain line of a job, shown as it is
    // Starts a job of the table, asking for its file in a dialog that opens in `folder`.
    // Empty `folder`: the one this kind of file was last chosen in.
    void start(const harvell::JobKind& job, const QString& folder = QString());
    // Starts a job of the table on `file`, chosen already, through the same questions.
    void start_with_file(const harvell::JobKind& job, const QString& file);
    // A file dropped on the window or named on the command line: a ROM file is offered for
    // flashing, a save file (.ngf) for restoring, through the same questions as the buttons.
    void offer_file(const QString& file);
    // The vault window; a copy the user restores there is restored as Restore saves... does.
    void open_vault();
    // The vault window on the copies of the game the last Info found.
    void restore_from_vault();
    void open_vault_folder();
    void about();
    // A job's result line and rule; the bar stays where the job ended, full when it succeeded;
    // the window becomes idle.
    void show_result(bool succeeded);
    void show_progress(int done, int total);
    // Idle: the job buttons enabled and Stop disabled; busy: the other way round.
    void set_idle(bool idle);
    // A drive came or went: the reader shown is checked for (nothing is read), and where none
    // is shown, a quiet Info looks for one. Waits for a job under way.
    void drives_changed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startup_info();
    void job_finished(const JobKind& job, const JobResult& result, const QString& file,
                      bool quiet);
    void run(const JobKind& job, const JobRequest& request, bool quiet = false);
    void quiet_info_finished(const JobResult& result);
    void show_reader(const JobResult& result);
    bool may_erase(const JobKind& job, const QString& file);
    bool refused_before_file(const JobKind& job);
    void show_info_result(const JobResult& result);
    QString ask_file_in_dialog(const JobKind& job, const QString& folder);
    void open_vault_on(const std::optional<SaveGame>& game);
    QString dump_suffix() const;
    void fit_on_screen();
    void build_menu_bar(QMenu* saves_menu);
    void fill_recent_menu();
    void remember_file(const JobKind& job, const QString& file);
    QString remembered_folder(const JobKind& job) const;
    void tell_when_inactive(const JobResult& result);
    void reset_progress();
    void end_progress(bool succeeded);
    void show_phase(JobPhase phase);
    void end_status(const JobResult& result);
    void stop();
    std::unique_ptr<QSettings> settings() const;

    Session& session_;
    WindowOptions options_;
    QPointer<QThread> running_;             // the thread of the job under way, if any
    const JobKind* running_job_ = nullptr;  // its row in the job table
    JobRequest running_request_;            // and what it was asked
    // The game the last Info identified, which the Dump dialog names its file and picks its
    // suffix after; none after any other Info.
    std::optional<GameFound> game_;
    // What the window shows of the cartridge: the last Info's result, or that of the last job
    // that wrote it, when it succeeded. A job that writes acts only on the cartridge shown.
    std::optional<JobResult> shown_;
    std::function<void()> after_info_;  // what the Info under way leads to, when it succeeds
    QString reader_folder_;    // where the reader shown is; empty: none shown
    bool look_again_ = false;  // a drive came or went while a job ran

    Console* console;
    CartridgeView* picture;
    PictureArea* picture_area;  // the picture, in the splitter above the console
    QSplitter* splitter;
    QLabel* reader_status;  // what is plugged in, as the last look found it
    QLabel* progress_status;  // under the bar: the phase under way, then how the job ended
    std::optional<JobPhase> phase_;  // of the job under way, once it named one
    QElapsedTimer phase_clock_;      // since the phase began
    int phase_total_ = 0;            // the whole of the phase, in its own units, once counted
    QElapsedTimer job_clock_;        // since the job began
    QGridLayout* grid;
    QVBoxLayout* console_column;
    QVBoxLayout* button_column;
    QHBoxLayout* progress_row;
    QProgressBar* progress_bar;
    QPushButton* stop_button;
    QPushButton* about_button;
    QPushButton* saves_button;  // its menu holds the jobs the table places there
    QCheckBox* verify_check;    // the read-back check, read when a job that takes it starts
    QCheckBox* report_check;    // a dump also writes its report: remembered
    QCheckBox* clean_check;     // a dump writes the clean image and the saves apart
    // Enabled once a dump made a report: it copies the last one.
    QPushButton* copy_report_button;
    QString last_report_;
    QList<QPushButton*> job_buttons_;
    QList<QAction*> job_actions_;   // the menu bar's, enabled as the buttons are
    QMenu* recent_menu_ = nullptr;  // the files last flashed or restored
    QPointer<QWidget> job_focus_;   // the button that started the job under way
    QString title_;                 // the window's own title, without a job's result
    QString offered_;  // a file offered while a job ran (the first look at the reader), next
};

}  // namespace harvell
