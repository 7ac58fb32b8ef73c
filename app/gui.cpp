#include "app/gui.h"

#include "app/about.h"
#include "app/console.h"
#include "jobs/dump_thread.h"
#include "jobs/flash_thread.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace harvell {

Gui::Gui(QWidget* parent, DumpThread* dump_worker, FlashThread* flash_worker)
    : QWidget(parent)
{
    QThread::currentThread()->setPriority(QThread::NormalPriority);
    setWindowTitle(tr("Harvell 1.0 build 160916"));

    grid = new QGridLayout(this);
    console_column = new QVBoxLayout;
    button_column = new QVBoxLayout;
    progress_row = new QHBoxLayout;

    console = new Console(this);
    console_column->addSpacing(12);
    console_column->addWidget(console);
    console_column->addStretch(1);
    grid->addLayout(console_column, 0, 0);

    progress_bar = new QProgressBar(this);
    progress_bar->setStyleSheet(QStringLiteral("color: blue;selection-background-color: green;"));
    progress_row->addWidget(progress_bar);

    stop_button = new QPushButton(tr("Stop"), this);
    progress_row->addWidget(stop_button);
    console_column->addLayout(progress_row);

    info_button = new QPushButton(tr("Info"), this);
    info_button->setMinimumHeight(33);
    dump_button = new QPushButton(tr("Dump"), this);
    dump_button->setMinimumHeight(50);
    flash_button = new QPushButton(tr("Flash"), this);
    flash_button->setMinimumHeight(60);
    about_button = new QPushButton(tr("About"), this);
    about_button->setMinimumHeight(33);
    button_column->addSpacing(12);
    button_column->addWidget(info_button);
    button_column->addSpacing(12);
    button_column->addWidget(dump_button);
    button_column->addSpacing(12);
    button_column->addWidget(flash_button);
    button_column->addWidget(about_button);
    button_column->addStretch(1);
    grid->addLayout(button_column, 0, 1);

    flash_thread = flash_worker ? flash_worker : new FlashThread;
    dump_thread = dump_worker ? dump_worker : new DumpThread;
    // Owned by the window so that they are deleted with it, after finish_jobs() has let their
    // threads end.
    flash_thread->setParent(this);
    dump_thread->setParent(this);

    connect(stop_button, &QPushButton::clicked, dump_thread, &JobThread::canceled);
    connect(stop_button, &QPushButton::clicked, flash_thread, &JobThread::canceled);
    connect(flash_button, &QPushButton::clicked, this, &Gui::flash);
    connect(dump_button, &QPushButton::clicked, this, &Gui::dump);
    connect(info_button, &QPushButton::clicked, this, &Gui::status);
    connect(about_button, &QPushButton::clicked, this, &Gui::about);
    connect(flash_thread, &JobThread::set_progress, this, &Gui::setProgress);
    connect(flash_thread, &JobThread::error, this, &Gui::print_error);
    connect(flash_thread, &JobThread::show, this, &Gui::info);
    connect(dump_thread, &JobThread::set_progress, this, &Gui::setProgress);
    connect(dump_thread, &JobThread::error, this, &Gui::print_error);
    connect(dump_thread, &JobThread::show, this, &Gui::info);

    ask_dump_file = [this] {
        return QFileDialog::getSaveFileName(this, tr("ROM File."), QStringLiteral("."),
                                            tr("NGP Roms (*.ngp *.ngpc *.ngc)"));
    };
    ask_flash_file = [this] {
        return QFileDialog::getOpenFileName(this, tr("Get ROM File."), QStringLiteral("."),
                                            tr("NGP Roms (*.ngp *.ngpc *.ngc)"));
    };

    reset_progress();
    startup_info();
    setEnabledButtons(true);
}

Gui::~Gui()
{
    finish_jobs();
}

void Gui::finish_jobs()
{
    for (JobThread* worker :
         {static_cast<JobThread*>(dump_thread), static_cast<JobThread*>(flash_thread)}) {
        // Asked again until the thread has ended: a run that is only just starting clears the
        // request it finds.
        do
            worker->canceled();
        while (!worker->wait(20));
    }
}

void Gui::canceled()
{
    console->clear();
}

void Gui::info(QString text)
{
    console->append(text);
}

void Gui::flash()
{
    const QString file = ask_flash_file();
    if (file.isEmpty())
        return;
    start_job(flash_thread, file);
}

void Gui::dump()
{
    const QString file = ask_dump_file();
    if (file.isEmpty())
        return;
    start_job(dump_thread, file);
}

void Gui::start_job(JobThread* worker, const QString& file)
{
    // The idle pattern comes back with the job's result, which is the last act of run() but
    // not its end; start() on a thread that has not quite returned would do nothing and leave
    // the window busy for good.
    worker->wait();
    worker->file_name = file;
    setEnabledButtons(false);
    worker->start(QThread::NormalPriority);
}

void Gui::startup_info()
{
    console->print_separator();
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Info</strong></span>  to show "
                       "cartridge info !"));
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Dump</strong></span>  to dump "
                       "cartridge rom !"));
    console->append(tr("Press <span style=\"color:#FFE500;\"><strong>Flash</strong></span>  to "
                       "flash cartridge !"));
    console->print_separator();
}

void Gui::print_error(int err)
{
    if (err == 0)
        console->append(tr(">Failure!"));
    else if (err == 1)
        console->append(tr(">Success!"));
    console->print_separator();

    reset_progress();
    setEnabledButtons(true);
}

void Gui::about()
{
    About dialog(this);
    dialog.exec();
}

void Gui::setProgress(int ile, int max)
{
    progress_bar->setMinimum(0);
    progress_bar->setMaximum(max);
    progress_bar->setValue(ile);
}

void Gui::reset_progress()
{
    progress_bar->setMinimum(0);
    progress_bar->setMaximum(1);
    progress_bar->setValue(0);
}

void Gui::setEnabledButtons(bool state)
{
    flash_button->setEnabled(state);
    info_button->setEnabled(state);
    dump_button->setEnabled(state);
    stop_button->setEnabled(!state);
}

}  // namespace harvell
