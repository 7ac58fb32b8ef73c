/*
 * Runs the main window, in which one job at a time works on the cartridge while the log and the
 * progress bar follow it. A click leads to a slot that asks for a file where one is needed, builds
 * the job through a function in jobs, connects its finished signal and passes it to start().
 * start() connects the output, locks the command buttons and sets the job going; print_result(),
 * or info_finished() for an Info, unlocks them. What an Info learns about the cartridge is kept in
 * system_ and game_name_, from which a later dump takes its suffix and proposed name.
 */
#include "app/gui.h"

#include "app/about.h"
#include "app/console.h"
#include "app/file_names.h"
#include "jobs/dump_job.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

namespace harvell {

namespace {

// The window becomes the button's parent and deletes it. The object name lets the button be found
// by findChild() or a style sheet, independently of its translated caption.
QPushButton* command_button(const QString& caption, const char* name, int minimum_height,
                            QWidget* window)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(minimum_height);
    return button;
}

}  // namespace

Gui::Gui(Session& session, GuiOptions options, QWidget* parent)
    : QWidget(parent),
      options_(options)
{
    QThread::currentThread()->setPriority(QThread::NormalPriority);
    setWindowTitle(tr("Harvell %1").arg(QStringLiteral(HARVELL_VERSION)));

    grid = new QGridLayout(this);
    // These three layouts start without a parent; each gets its owner when addLayout() puts it
    // into another layout further down.
    console_column = new QVBoxLayout;
    button_column = new QVBoxLayout;
    progress_row = new QHBoxLayout;

    console = new Console(this);
    console->setObjectName(QStringLiteral("console"));
    console_column->addSpacing(12);
    console_column->addWidget(console);
    console_column->addStretch(1);
    grid->addLayout(console_column, 0, 0);

    progress_bar = new QProgressBar(this);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setStyleSheet(QStringLiteral("color: blue;selection-background-color: green;"));
    progress_row->addWidget(progress_bar);

    stop_button = new QPushButton(tr("Stop"), this);
    stop_button->setObjectName(QStringLiteral("stop_button"));
    progress_row->addWidget(stop_button);
    console_column->addLayout(progress_row);

    info_button = command_button(tr("Info"), "info_button", 33, this);
    dump_button = command_button(tr("Dump"), "dump_button", 50, this);
    flash_button = command_button(tr("Flash"), "flash_button", 60, this);
    about_button = command_button(tr("About"), "about_button", 33, this);
    button_column->addSpacing(12);
    button_column->addWidget(info_button);
    button_column->addSpacing(12);
    button_column->addWidget(dump_button);
    button_column->addSpacing(12);
    button_column->addWidget(flash_button);
    button_column->addWidget(about_button);
    saves_button = command_button(tr("Saves"), "saves_button", 33, this);
    // setMenu() does not take ownership of the menu, so it is the parent given here that deletes
    // it.
    auto* saves_menu = new QMenu(saves_button);
    saves_menu->setObjectName(QStringLiteral("saves_menu"));
    saves_menu->addAction(tr("Back up saves..."), this, &Gui::back_up_saves)
        ->setObjectName(QStringLiteral("back_up_saves_action"));
    saves_menu->addAction(tr("Restore saves..."), this, &Gui::restore_saves)
        ->setObjectName(QStringLiteral("restore_saves_action"));
    saves_button->setMenu(saves_menu);
    button_column->addWidget(saves_button);
    verify_check = new QCheckBox(tr("Verify after flashing"), this);
    verify_check->setObjectName(QStringLiteral("verify_check"));
    verify_check->setToolTip(
        tr("Flash then reads the cartridge back and compares it with the file."));
    // The option sets only the starting state. flash() reads the box itself, so what the user
    // ticks or clears afterwards counts.
    verify_check->setChecked(options_.flash.check);
    button_column->addSpacing(12);
    button_column->addWidget(verify_check);
    button_column->addStretch(1);
    grid->addLayout(button_column, 0, 1);

    // Tab follows the window's reading order: the console, the right-hand column from the top,
    // then Stop below the console. Esc is Stop wherever the focus is.
    setTabOrder(console, info_button);
    // Qt puts the second widget directly after the first, so each call builds on the one before it
    // and a new widget has to be linked in at its place in the chain.
    setTabOrder(info_button, dump_button);
    setTabOrder(dump_button, flash_button);
    setTabOrder(flash_button, about_button);
    setTabOrder(about_button, saves_button);
    setTabOrder(saves_button, verify_check);
    setTabOrder(verify_check, stop_button);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Gui::stop);

    connect(stop_button, &QPushButton::clicked, this, &Gui::stop);
    connect(flash_button, &QPushButton::clicked, this, &Gui::flash);
    connect(dump_button, &QPushButton::clicked, this, &Gui::dump);
    connect(info_button, &QPushButton::clicked, this, &Gui::run_info);
    connect(about_button, &QPushButton::clicked, this, &Gui::about);

    // The slots create their jobs through these functions only. Each holds a reference to the
    // session, not a copy, so the session has to outlive every call made through them.
    jobs.info = [&session] { return new InfoJob(session); };
    jobs.dump = [&session](const QString& target) { return new DumpJob(session, target); };
    jobs.flash = [&session](const QString& rom_file, FlashOptions flash_options) {
        return new FlashJob(session, rom_file, flash_options);
    };
    jobs.save_backup = [&session](const QString& file) { return new SaveBackupJob(session, file); };
    jobs.save_restore
        = [&session](const QString& file) { return new SaveRestoreJob(session, file); };
    // The file questions share one rule: an empty string means that the user cancelled, and the
    // slot that asked then returns without starting anything.
    ask_backup_file = [this] {
        QFileDialog dialog(this, tr("Save File."), QStringLiteral("."), save_file_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ngf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    ask_restore_file = [this] {
        return QFileDialog::getOpenFileName(this, tr("Get Save File."), QStringLiteral("."),
                                            save_file_filter());
    };
    ask_dump_file = [this] {
        // A dialog of our own: the static call cannot set a default suffix, and with it the
        // overwrite question names the file that will really be written.
        QFileDialog dialog(this, tr("ROM File."), QStringLiteral("."), rom_file_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(dump_suffix());
        // Evaluated each time the dialog opens, so it follows the latest Info. With no game name
        // the proposal is empty and the dialog opens without a file name.
        const QString proposed = proposed_dump_file(game_name_, dump_suffix());
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    ask_flash_file = [this] {
        return QFileDialog::getOpenFileName(this, tr("Get ROM File."), QStringLiteral("."),
                                            rom_file_filter());
    };
    // No is the default button, so pressing Enter straight away keeps the window open and the
    // flash going.
    ask_close_during_flash = [this] {
        return QMessageBox::question(
                   this, tr("Flash under way"),
                   tr("The cartridge is being flashed. Closing the window stops the flash, and a "
                      "cartridge left partly erased or written must be flashed again before "
                      "use.\n\nClose the window anyway?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };

    reset_progress();
    startup_info();
    // Comes after every button has been created, as it touches five of them; it also leaves Stop
    // disabled while there is no job.
    setEnabledButtons(true);
}

// The job is deleted only when finish_jobs() has seen its thread end, as a thread object must not
// be destroyed while it runs.
Gui::~Gui()
{
    // A job still blocked in a read after the grace period is left behind: the program is
    // ending then (see main()).
    if (finish_jobs() && running_)
        delete running_.data();
}

// True when no job is there or the job ended within grace_ms, false when it is still running. The
// wait blocks the calling thread, so the window does not react in the meantime.
bool Gui::finish_jobs(int grace_ms)
{
    if (!running_)
        return true;
    // This only raises a flag that the job has to look at by itself; it breaks off nothing, which
    // is why the wait can run out.
    running_->requestInterruption();
    return running_->wait(unsigned(grace_ms));
}

void Gui::show_line(const QString& text)
{
    console->print_text(text);
}

void Gui::run_info()
{
    InfoJob* job = jobs.info();
    // Forgotten before the new report, so that an Info that fails or meets another cartridge does
    // not leave the next dump with the previous one's name and suffix.
    system_ = System::unknown;
    game_name_.clear();
    connect(job, &InfoJob::system_found, this,
            [this](bool color) { system_ = color ? System::color : System::monochrome; });
    connect(job, &InfoJob::game_named, this, [this](const QString& name) { game_name_ = name; });
    connect(job, &InfoJob::finished, this, &Gui::info_finished);
    // start() enables Stop along with locking the other buttons, so Stop can only be disabled
    // after this call.
    start(job);
    // Info has nothing to stop, but no other job may start while it runs.
    stop_button->setEnabled(false);
}

// Ends an Info in place of print_result(): no success or failure line is printed. The buttons come
// back whatever the outcome, or no further job could be started.
void Gui::info_finished(InfoOutcome outcome)
{
    // A complete report is closed by a rule, as a job's result is.
    if (outcome == InfoOutcome::reported)
        console->print_separator();
    setEnabledButtons(true);
}

QString Gui::dump_suffix() const
{
    // .ngp until an Info has found a Color cartridge.
    return system_ == System::color ? QStringLiteral("ngc") : QStringLiteral("ngp");
}

// The suffix rule is applied again to the chosen name: after an Info has found a Color cartridge,
// "game" becomes "game.ngc", while "game.bin" stays as typed. The job and the line about the saved
// file both use the resulting name.
void Gui::dump()
{
    const QString chosen = ask_dump_file();
    if (chosen.isEmpty())
        return;
    // Some platform dialogs ignore the default suffix.
    const QString target = with_default_suffix(chosen, dump_suffix());
    FileJob* job = jobs.dump(target);
    // target is captured by value because the job finishes long after this function has returned.
    // The line with the path is printed before the result, whose separator closes the block.
    connect(job, &FileJob::finished, this, [this, target](bool succeeded) {
        if (succeeded)
            show_line(tr("Saved as %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
        print_result(succeeded);
    });
    start(job);
}

void Gui::flash()
{
    const QString rom_file = ask_flash_file();
    if (rom_file.isEmpty())
        return;
    // Works on a copy, so the tick applies to this flash alone and the other flash options stay as
    // they were given at start.
    FlashOptions flash_options = options_.flash;
    flash_options.check = verify_check->isChecked();
    FileJob* job = jobs.flash(rom_file, flash_options);
    connect(job, &FileJob::finished, this, &Gui::print_result);
    start(job);
    // Reached only when a file was chosen and the job started, so a cancelled dialog never makes
    // closing the window ask. print_result() clears it.
    flashing_ = true;
}

// The question comes up only while flashing_ is set. Ignoring the event is what keeps the window
// open; in the other cases the base class handles the close as usual.
void Gui::closeEvent(QCloseEvent* event)
{
    // Stopping a flash leaves the cartridge unusable until it is flashed again; Dump and Info
    // stop without harm. The flash may end while the question is open.
    if (flashing_ && !ask_close_during_flash()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Gui::back_up_saves()
{
    const QString chosen = ask_backup_file();
    if (chosen.isEmpty())
        return;
    // A name typed without a suffix is completed here as well, "game" becoming "game.ngf", should
    // the dialog not have done so.
    FileJob* job = jobs.save_backup(with_default_suffix(chosen, QStringLiteral("ngf")));
    connect(job, &FileJob::finished, this, &Gui::print_result);
    start(job);
}

void Gui::restore_saves()
{
    const QString ngf_file = ask_restore_file();
    if (ngf_file.isEmpty())
        return;
    // The file already exists, so its name goes to the job unchanged, with no suffix added.
    FileJob* job = jobs.save_restore(ngf_file);
    connect(job, &FileJob::finished, this, &Gui::print_result);
    start(job);
}

// The common last step of every command. The caller connects finished beforehand and the output is
// connected here before the job runs, so no early line or result is missed. The buttons are locked
// first too, because running_ has room for one job only.
void Gui::start(Job* job)
{
    connect(job, &Job::show, this, &Gui::show_line);
    connect(job, &Job::set_progress, this, &Gui::setProgress);
    setEnabledButtons(false);
    running_ = start_job(job);
}

// Only asks the job to stop. The buttons remain locked until its finished signal arrives, so no
// new job can overlap one that is still winding down.
void Gui::stop()
{
    // Esc gets here even while the Stop button is disabled, so there may be no job at all.
    if (running_)
        running_->requestInterruption();
}

void Gui::startup_info()
{
    // The lines below go through append() because they carry markup, which print_text() would
    // escape and show as tags. The separator at the end brings the end of the log into view.
    console->print_separator();
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Info</strong></span>  to show "
                       "cartridge info !"));
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Dump</strong></span>  to dump "
                       "cartridge rom !"));
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Flash</strong></span>  to "
                       "flash cartridge !"));
    console->print_separator();
}

// The common end of dumps, flashes and both save jobs. flashing_ may be cleared for all of them,
// as only one job runs at a time.
void Gui::print_result(bool succeeded)
{
    flashing_ = false;
    console->print_text(succeeded ? tr(">Success!") : tr(">Failure!"));
    console->print_separator();

    reset_progress();
    setEnabledButtons(true);
}

void Gui::about()
{
    // The dialog is modal and lives on the stack, so it is gone when this returns. The About
    // button is not among those locked, and exec() keeps handling events, so a running job's
    // output still arrives meanwhile.
    About dialog(this);
    dialog.exec();
}

void Gui::setProgress(int ile, int max)
{
    // The range has to be set before the value, since QProgressBar ignores a value outside it: 300
    // of 1000 would be lost while the range is still the 0 to 1 that reset_progress() sets.
    progress_bar->setMinimum(0);
    progress_bar->setMaximum(max);
    progress_bar->setValue(ile);
}

void Gui::reset_progress()
{
    progress_bar->setMinimum(0);
    // A maximum of 1, not 0: with both ends at 0 the bar would show its moving busy indicator
    // instead of standing empty.
    progress_bar->setMaximum(1);
    progress_bar->setValue(0);
}

// Stop is the opposite of the others: true is the idle state, false the state while a job runs.
// The verify box is left alone, so a change made during a job takes effect with the next flash.
void Gui::setEnabledButtons(bool state)
{
    flash_button->setEnabled(state);
    info_button->setEnabled(state);
    dump_button->setEnabled(state);
    saves_button->setEnabled(state);
    stop_button->setEnabled(!state);
}

}  // namespace harvell
