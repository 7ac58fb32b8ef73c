#include "app/main_window.h"

#include "app/about.h"
#include "app/cartridge_view.h"
#include "app/console.h"
#include "app/drive_watch.h"
#include "app/file_names.h"
#include "app/manual_link.h"
#include "app/mnemonic.h"
#include "app/picture_area.h"
#include "app/plain_message.h"
#include "app/progress_text.h"
#include "app/reader_status.h"
#include "app/screen_fit.h"
#include "app/vault_window.h"
#include "jobs/file_preview.h"
#include "jobs/files/app_places.h"
#include "jobs/files/save_vault.h"
#include "jobs/files/user_files.h"
#include "jobs/job.h"
#include "jobs/session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace harvell {

namespace {

// The job buttons' heights, largest for the job that changes most; others get the least.
int button_height(const JobKind& job)
{
    switch (job.id) {
    case JobId::dump: return 50;
    case JobId::flash: return 60;
    default: return 33;
    }
}

// The Alt keys of the window's buttons and boxes. The menu bar takes F, S and H.
QChar button_key(const JobKind& job)
{
    switch (job.id) {
    case JobId::info: return QLatin1Char('I');
    case JobId::dump: return QLatin1Char('D');
    case JobId::flash: return QLatin1Char('L');
    default: return QChar();
    }
}
// The Saves menu's jobs' shortcuts.
QKeySequence menu_shortcut(const JobKind& job)
{
    switch (job.id) {
    case JobId::save_backup: return QKeySequence(Qt::CTRL | Qt::Key_B);
    case JobId::save_restore: return QKeySequence(Qt::CTRL | Qt::Key_R);
    default: return QKeySequence();
    }
}
constexpr QLatin1Char about_key('A');
constexpr QLatin1Char saves_key('E');
constexpr QLatin1Char stop_key('T');
constexpr QLatin1Char verify_key('V');
constexpr QLatin1Char report_key('R');
constexpr QLatin1Char clean_key('C');
constexpr QLatin1Char copy_report_key('P');

// "info_button", "save_backup_action": what tests and the accessibility tree find them by.
QString object_name(const JobKind& job, const char* suffix)
{
    return QString::fromLatin1(job.verb).replace(QLatin1Char('-'), QLatin1Char('_'))
        + QLatin1Char('_') + QLatin1String(suffix);
}

QString normal_bar_style()
{
    return QStringLiteral("color: blue;selection-background-color: green;");
}

QString ended_badly_bar_style()
{
    return QStringLiteral("color: blue;selection-background-color: #C03030;");
}

QPushButton* command_button(const QString& caption, const QString& name, int minimum_height,
                            QWidget* window)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setMinimumHeight(minimum_height);
    return button;
}

}  // namespace

MainWindow::MainWindow(Session& session, WindowOptions options, QWidget* parent)
    : QWidget(parent),
      session_(session),
      options_(options)
{
    QThread::currentThread()->setPriority(QThread::NormalPriority);
    title_ = tr("Harvell %1").arg(QStringLiteral(HARVELL_VERSION));
    setWindowTitle(title_);
    setAcceptDrops(true);

    grid = new QGridLayout(this);
    console_column = new QVBoxLayout;
    button_column = new QVBoxLayout;
    progress_row = new QHBoxLayout;

    console = new Console(this);
    console->setObjectName(QStringLiteral("console"));
    picture = new CartridgeView(this);
    picture->setObjectName(QStringLiteral("cartridge_view"));
    reader_status = new QLabel(this);
    reader_status->setObjectName(QStringLiteral("reader_status"));
    reader_status->setWordWrap(true);
    reader_status->setTextFormat(Qt::PlainText);
    reader_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The lines' own height: the room the window has to spare goes to the splitter.
    reader_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    reader_status->hide();  // until something is known
    picture_area = new PictureArea(picture, this);
    picture_area->setObjectName(QStringLiteral("picture_area"));
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(picture_area);
    splitter->addWidget(console);
    splitter->setStretchFactor(1, 1);
    console_column->addSpacing(12);
    console_column->addWidget(reader_status);
    console_column->addWidget(splitter, 1);
    grid->addLayout(console_column, 0, 0);

    progress_bar = new QProgressBar(this);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_row->addWidget(progress_bar);

    stop_button = new QPushButton(with_mnemonic(tr("Stop"), stop_key), this);
    stop_button->setObjectName(QStringLiteral("stop_button"));
    progress_row->addWidget(stop_button);
    console_column->addLayout(progress_row);
    progress_status = new QLabel(this);
    progress_status->setObjectName(QStringLiteral("progress_status"));
    progress_status->setTextFormat(Qt::PlainText);
    progress_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    progress_bar->setSizePolicy(progress_bar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    console_column->addWidget(progress_status);

    // The job table's buttons, spaced, then About right under the last; the Saves menu under
    // About holds the table's other jobs for the window.
    QWidget* previous = console;
    for (const JobKind& job : job_kinds()) {
        if (job.place != WindowPlace::button)
            continue;
        QPushButton* button
            = command_button(with_mnemonic(job_table_text(job.caption), button_key(job)),
                             object_name(job, "button"), button_height(job), this);
        connect(button, &QPushButton::clicked, this, [this, &job] { start(job); });
        if (job.id == JobId::info)
            button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
        button_column->addSpacing(12);
        button_column->addWidget(button);
        job_buttons_ << button;
        setTabOrder(previous, button);
        previous = button;
    }
    about_button = command_button(with_mnemonic(tr("About"), about_key),
                                  QStringLiteral("about_button"), 33, this);
    button_column->addWidget(about_button);
    saves_button = command_button(with_mnemonic(tr("Saves"), saves_key),
                                  QStringLiteral("saves_button"), 33, this);
    auto* saves_menu = new QMenu(saves_button);
    saves_menu->setObjectName(QStringLiteral("saves_menu"));
    for (const JobKind& job : job_kinds()) {
        if (job.place != WindowPlace::saves_menu)
            continue;
        QAction* action = saves_menu->addAction(job_table_text(job.caption), this,
                                                [this, &job] { start(job); });
        action->setObjectName(object_name(job, "action"));
        action->setShortcut(menu_shortcut(job));
    }
    saves_menu->addSeparator();
    saves_menu->addAction(tr("Vault..."), this, &MainWindow::open_vault)
        ->setObjectName(QStringLiteral("vault_action"));
    saves_menu->addAction(tr("Restore from the vault..."), this, &MainWindow::restore_from_vault)
        ->setObjectName(QStringLiteral("restore_from_vault_action"));
    saves_menu->addAction(tr("Open the vault folder"), this, &MainWindow::open_vault_folder)
        ->setObjectName(QStringLiteral("open_vault_folder_action"));
    saves_button->setMenu(saves_menu);
    build_menu_bar(saves_menu);
    button_column->addWidget(saves_button);
    job_buttons_ << saves_button;
    verify_check = new QCheckBox(with_mnemonic(tr("Verify after flashing"), verify_key), this);
    verify_check->setObjectName(QStringLiteral("verify_check"));
    verify_check->setToolTip(
        tr("Flash then reads the cartridge back and compares it with the file."));
    // On unless the user switched it off last time; -check ticks it whatever that was.
    verify_check->setChecked(
        options_.check
        || settings()->value(QStringLiteral("verify_after_flashing"), true).toBool());
    connect(verify_check, &QCheckBox::toggled, this,
            [this](bool on) { settings()->setValue(QStringLiteral("verify_after_flashing"), on); });
    // On two lines: the column stays as narrow as the window allows.
    report_check
        = new QCheckBox(with_mnemonic(tr("Save a report\nwith each dump"), report_key), this);
    report_check->setObjectName(QStringLiteral("report_check"));
    report_check->setToolTip(tr("Dump then also writes a text report beside the file: its "
                                "hashes, the reader, the cartridge and the databases' verdicts."));
    report_check->setChecked(
        settings()->value(QStringLiteral("report_with_each_dump"), false).toBool());
    connect(report_check, &QCheckBox::toggled, this,
            [this](bool on) { settings()->setValue(QStringLiteral("report_with_each_dump"), on); });
    // Not remembered: the raw dump stays the default.
    clean_check = new QCheckBox(with_mnemonic(tr("Clean dump"), clean_key), this);
    clean_check->setObjectName(QStringLiteral("clean_check"));
    clean_check->setToolTip(tr("Dump then writes the image with its save blocks taken as erased, "
                               "and the saves beside it as a .ngf file."));
    copy_report_button = new QPushButton(with_mnemonic(tr("Copy report"), copy_report_key), this);
    copy_report_button->setObjectName(QStringLiteral("copy_report_button"));
    copy_report_button->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy_report_button->setToolTip(tr("Copies the last dump's report to the clipboard."));
    copy_report_button->setEnabled(false);
    connect(copy_report_button, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(last_report_); });
    button_column->addSpacing(12);
    button_column->addWidget(verify_check);
    button_column->addWidget(report_check);
    button_column->addWidget(clean_check);
    button_column->addWidget(copy_report_button);
    button_column->addStretch(1);
    grid->addLayout(button_column, 0, 1);

    // Tab follows the window's reading order: the console, the right-hand column from the top,
    // then Stop below the console. Esc is Stop wherever the focus is.
    setTabOrder(previous, about_button);
    setTabOrder(about_button, saves_button);
    setTabOrder(saves_button, verify_check);
    setTabOrder(verify_check, report_check);
    setTabOrder(report_check, clean_check);
    setTabOrder(clean_check, copy_report_button);
    setTabOrder(copy_report_button, stop_button);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &MainWindow::stop);

    connect(stop_button, &QPushButton::clicked, this, &MainWindow::stop);
    connect(about_button, &QPushButton::clicked, this, &MainWindow::about);

    make_job = [&session](const JobKind& job, const JobRequest& request) {
        return job.make(session, request);
    };
    ask_file = [this](const JobKind& job, const QString& folder) {
        return ask_file_in_dialog(job, folder);
    };
    open_folder
        = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    show_vault = [](VaultWindow& vault) { vault.exec(); };
    ask_restore_other_game = [this](const OtherGame& games) {
        return ask_plain_question(
            this, tr("Another game's saves"),
            tr("The file holds the saves of %1, but the cartridge holds %2. Restoring "
               "them replaces the saves of %2.\n\nRestore them all the same?")
                .arg(games.file_game, games.cartridge_game));
    };
    open_url = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    ask_close_while_writing = [this] {
        return QMessageBox::question(
                   this, tr("Cartridge being written"),
                   tr("A job is writing the cartridge. Closing the window stops it, and a "
                      "cartridge left partly erased or written must be written again before "
                      "use.\n\nClose the window anyway?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };

    ask_erase = [this](const EraseQuestion& question) {
        QMessageBox box(QMessageBox::Question, question.title, question.text,
                        QMessageBox::Cancel, this);
        QPushButton* go = box.addButton(question.action, QMessageBox::AcceptRole);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == go;
    };

    reset_progress();
    startup_info();
    set_idle(true);
    if (options_.watch_drives) {
        connect(new DriveWatch(this), &DriveWatch::drives_changed, this,
                &MainWindow::drives_changed);
        QTimer::singleShot(0, this, &MainWindow::drives_changed);
    }
    splitter->restoreState(settings()->value(QStringLiteral("splitter_state")).toByteArray());
    if (!restoreGeometry(settings()->value(QStringLiteral("window_geometry")).toByteArray()))
        resize(first_size());
    fit_on_screen();
}

// The window's size and place, first or remembered, are kept inside the screen's available
// area, frame included: a size remembered on a larger screen, or at a smaller scale, would
// leave the progress bar and Stop out of reach.
void MainWindow::fit_on_screen()
{
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown_on)
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins framed(inner.left() - frame.left(), inner.top() - frame.top(),
                          frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect available = shown_on->availableGeometry();
    // Until the window manager has framed the window its frame is not known: the size leaves
    // room for a large one, and the place is left as it is until then.
    const bool framed_known = isVisible() && frame != inner;
    const QSize size = harvell::fit_on_screen(inner, framed_known ? framed : assumed_frame(),
                                              available, minimumSizeHint())
                           .size();
    if (size != inner.size())
        resize(size);
    if (!isVisible())
        return;
    const QRect fitted = harvell::fit_on_screen(QRect(inner.topLeft(), size), framed, available,
                                                minimumSizeHint());
    if (fitted.topLeft() != inner.topLeft())
        move(fitted.topLeft() - QPoint(framed.left(), framed.top()));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is known once the window manager has framed the window.
    QTimer::singleShot(0, this, &MainWindow::fit_on_screen);
}

// File (Dump, Flash, the recent files, Quit), Saves (the Saves button's own menu, so that what
// is added to one is in both) and Help. Each menu and entry has its mnemonic; the jobs have
// their shortcuts (Info's is on its button).
void MainWindow::build_menu_bar(QMenu* saves_menu)
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menu_bar"));
    grid->setMenuBar(bar);

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("file_menu"));
    QAction* dump = file->addAction(tr("&Dump..."), this, [this] { start(job_kind(JobId::dump)); });
    dump->setObjectName(QStringLiteral("dump_menu_action"));
    dump->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* flash
        = file->addAction(tr("&Flash..."), this, [this] { start(job_kind(JobId::flash)); });
    flash->setObjectName(QStringLiteral("flash_menu_action"));
    flash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    job_actions_ << dump << flash;
    recent_menu_ = file->addMenu(tr("&Recent files"));
    recent_menu_->setObjectName(QStringLiteral("recent_menu"));
    connect(recent_menu_, &QMenu::aboutToShow, this, &MainWindow::fill_recent_menu);
    fill_recent_menu();
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("quit_action"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    saves_menu->setTitle(tr("&Saves"));
    bar->addMenu(saves_menu);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("help_menu"));
    const QUrl manual_file = manual_link();
    QAction* manual = help->addAction(tr("The &manual"), this,
                                      [this, manual_file] { open_url(manual_file.toString()); });
    manual->setObjectName(QStringLiteral("manual_action"));
    // Without the README installed, the manual is the manual page.
    manual->setEnabled(!manual_file.isEmpty());
    if (manual_file.isEmpty())
        manual->setToolTip(tr("The manual is the manual page: man harvell."));
    QAction* about_action = help->addAction(tr("&About Harvell"), this, &MainWindow::about);
    about_action->setObjectName(QStringLiteral("about_action"));
    about_action->setShortcut(QKeySequence(Qt::Key_F1));
}

// The files last flashed or restored, newest first; each starts its job again.
void MainWindow::fill_recent_menu()
{
    recent_menu_->clear();
    const QStringList files = settings()->value(QStringLiteral("recent_files")).toStringList();
    for (const QString& file : files)
        recent_menu_->addAction(QDir::toNativeSeparators(file), this,
                                [this, file] { offer_file(file); });
    recent_menu_->setEnabled(!files.isEmpty() && !running_job_);
}

void MainWindow::remember_file(const JobKind& job, const QString& file)
{
    const std::unique_ptr<QSettings> kept = settings();
    kept->setValue(QStringLiteral("folders/%1").arg(QString::fromLatin1(job.verb)),
                   QFileInfo(file).absolutePath());
    if (job.id != JobId::flash && job.id != JobId::save_restore)
        return;
    constexpr int recent_files = 8;
    QStringList files = kept->value(QStringLiteral("recent_files")).toStringList();
    const QString absolute = QFileInfo(file).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    kept->setValue(QStringLiteral("recent_files"), QStringList(files.mid(0, recent_files)));
}

QString MainWindow::remembered_folder(const JobKind& job) const
{
    const QString folder
        = settings()
              ->value(QStringLiteral("folders/%1").arg(QString::fromLatin1(job.verb)))
              .toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void MainWindow::offer_file(const QString& file)
{
    if (running_job_) {
        offered_ = file;
        return;
    }
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("ngf")) {
        start_with_file(job_kind(JobId::save_restore), file);
    } else if (is_rom_suffix(suffix)) {
        start_with_file(job_kind(JobId::flash), file);
    } else {
        show_line(tr("%1 is neither a ROM file (.ngp, .ngpc, .ngc) nor a save file (.ngf): "
                     "nothing was started.")
                      .arg(QDir::toNativeSeparators(file)));
        console->print_separator();
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile() && !running_job_)
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString file = urls.first().toLocalFile();
    // The questions open after the drop has ended.
    QTimer::singleShot(0, this, [this, file] { offer_file(file); });
}

// A job that took a while and ended while the user was elsewhere: the task bar is asked to
// show it, and the title says how it ended until the window is active again.
void MainWindow::tell_when_inactive(const JobResult& result)
{
    constexpr qint64 a_while_ms = 5000;
    if (isActiveWindow() || job_clock_.elapsed() < a_while_ms)
        return;
    QApplication::alert(this);
    //: The window's title after a job that ended while the window was not active: %1 is the
    //: job's result line, %2 the version.
    setWindowTitle(tr("%1 Harvell %2")
                       .arg(Job::result_line(result.succeeded), QStringLiteral(HARVELL_VERSION)));
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setWindowTitle(title_);
    QWidget::changeEvent(event);
}

MainWindow::~MainWindow()
{
    // A job still blocked in a read after the grace period is left behind: the program is
    // ending then (see main()).
    if (finish_jobs() && running_)
        delete running_.data();
}

bool MainWindow::finish_jobs(int grace_ms)
{
    if (!running_)
        return true;
    running_->requestInterruption();
    return running_->wait(unsigned(grace_ms));
}

void MainWindow::show_line(const QString& text)
{
    console->print_text(text);
}

QString MainWindow::ask_file_in_dialog(const JobKind& job, const QString& folder)
{
    switch (job.file) {
    case JobFile::none: break;
    case JobFile::rom_in:
        return QFileDialog::getOpenFileName(this, tr("Get ROM File."), folder, rom_file_filter());
    case JobFile::rom_out: {
        // A dialog of our own: the static call cannot set a default suffix, and with it the
        // overwrite question names the file that will really be written.
        QFileDialog dialog(this, tr("ROM File."), folder, rom_file_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(dump_suffix());
        const QString proposed = game_ ? proposed_dump_file(game_->name, dump_suffix()) : QString();
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    case JobFile::save_in:
        return QFileDialog::getOpenFileName(this, tr("Get Save File."), folder, save_file_filter());
    case JobFile::save_out: {
        QFileDialog dialog(this, tr("Save File."), folder, save_file_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ngf"));
        const QString proposed = game_ ? proposed_backup_file(game_->name, QDate::currentDate())
                                       : QString();
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    }
    return QString();
}

QString MainWindow::dump_suffix() const
{
    // .ngp until an Info has found a Color cartridge.
    return game_ && game_->color ? QStringLiteral("ngc") : QStringLiteral("ngp");
}

void MainWindow::open_vault()
{
    open_vault_on(std::nullopt);
}

void MainWindow::restore_from_vault()
{
    open_vault_on(game_ ? std::optional<SaveGame>(game_->saves_of) : std::nullopt);
}

void MainWindow::open_vault_on(const std::optional<SaveGame>& game)
{
    VaultWindow vault(session_, game, this);
    vault.setObjectName(QStringLiteral("vault_window"));
    vault.open_folder = open_folder;
    show_vault(vault);
    if (vault.restore_file().isEmpty())
        return;
    start_with_file(job_kind(JobId::save_restore), vault.restore_file());
}

void MainWindow::open_vault_folder()
{
    const QString folder = SaveVault(session_.vault_folder()).folder();
    QDir().mkpath(folder);
    show_line(tr("The vault, where jobs keep the saves they are about to erase, is %1.")
                  .arg(QDir::toNativeSeparators(folder)));
    open_folder(folder);
}

void MainWindow::start(const JobKind& job, const QString& folder)
{
    if (refused_before_file(job))
        return;
    QString file;
    if (job.file != JobFile::none) {
        file = ask_file(job, folder.isEmpty() ? remembered_folder(job) : folder);
        if (file.isEmpty())
            return;
        remember_file(job, file);
        // Some platform dialogs ignore the default suffix.
        if (job.file == JobFile::rom_out)
            file = with_default_suffix(file, dump_suffix());
        else if (job.file == JobFile::save_out)
            file = with_default_suffix(file, QStringLiteral("ngf"));
    }
    start_with_file(job, file);
}

void MainWindow::start_with_file(const JobKind& job, const QString& file)
{
    if (running_job_ || refused_before_file(job) || !may_erase(job, file))
        return;
    JobRequest request;
    request.file = file;
    request.check = job.takes(&JobRequest::check) && verify_check->isChecked();
    request.report = job.takes(&JobRequest::report) && report_check->isChecked();
    request.clean = job.takes(&JobRequest::clean) && clean_check->isChecked();
    if (!file.isEmpty())
        remember_file(job, file);
    run(job, request);
}

// Flash on a cartridge shown as one that cannot be written is refused before a file is chosen.
bool MainWindow::refused_before_file(const JobKind& job)
{
    const QString why = job.id == JobId::flash ? flash_refusal(shown_ ? &*shown_ : nullptr)
                                               : QString();
    if (why.isEmpty())
        return false;
    show_line(why);
    console->print_separator();
    return true;
}

// A job that erases asks first, saying what it will erase; a file it cannot read asks nothing
// (the job refuses it in its own words).
bool MainWindow::may_erase(const JobKind& job, const QString& file)
{
    const JobResult* shown = shown_ ? &*shown_ : nullptr;
    std::optional<EraseQuestion> question;
    if (job.id == JobId::flash) {
        const RomPreview preview = preview_rom_file(file);
        if (preview.read)
            question = flash_question(shown, file, preview);
    } else if (job.id == JobId::save_restore) {
        const SavePreview preview = preview_save_file(file);
        if (preview.read)
            question = restore_question(shown, file, preview);
    }
    if (!question || ask_erase(*question))
        return true;
    show_line(tr("Cancelled: nothing was erased or written."));
    console->print_separator();
    return false;
}

void MainWindow::run(const JobKind& job, const JobRequest& request, bool quiet)
{
    if (job.has(JobTrait::names_game))
        game_.reset();
    // The picture draws how far a game the catalogue does not know reaches.
    JobRequest asked = request;
    asked.game_extent = job.id == JobId::info;
    Job* run = make_job(job, asked);
    // One that writes acts on the cartridge shown, or on none: another put in since is refused.
    if (job.has(JobTrait::writes_cartridge) && shown_)
        run->expect_cartridge(shown_->header);
    if (quiet) {
        // Info's only phase, the read of how far a game reaches, takes seconds.
        connect(run, &Job::phase_changed, this,
                [this] { reader_status->setText(reader_reading_status()); });
    } else {
        connect(run, &Job::line_reported, this, &MainWindow::show_line);
        connect(run, &Job::progress_changed, this, &MainWindow::show_progress);
        connect(run, &Job::phase_changed, this, &MainWindow::show_phase);
        // The button that started the job keeps the focus once it is enabled again; until
        // then the console has it, so that a key meant for the button presses nothing else.
        job_focus_ = job_buttons_.contains(qobject_cast<QPushButton*>(focusWidget()))
            ? focusWidget()
            : nullptr;
        phase_.reset();
        progress_status->clear();
        job_clock_.start();
    }
    const QString file = request.file;
    connect(run, &Job::finished, this, [this, &job, file, quiet](const JobResult& result) {
        job_finished(job, result, file, quiet);
    });
    reset_progress();
    if (job_focus_)
        console->setFocus();
    set_idle(false);
    running_job_ = &job;
    running_request_ = request;
    running_ = start_job(run);
}

void MainWindow::job_finished(const JobKind& job, const JobResult& result, const QString& file,
                              bool quiet)
{
    running_job_ = nullptr;
    if (!result.report.isEmpty()) {
        last_report_ = result.report;
        copy_report_button->setEnabled(true);
    }
    if (quiet) {
        quiet_info_finished(result);
        return;
    }
    end_status(result);
    tell_when_inactive(result);
    if (job.has(JobTrait::names_game) || job.has(JobTrait::writes_cartridge))
        show_reader(result);
    if (job.has(JobTrait::names_game))
        show_info_result(result);
    if (job.ends_with_result_line(result.succeeded)) {
        show_result(result.succeeded);
    } else {
        // A complete report is closed by a rule, as a job's result is.
        if (result.succeeded)
            console->print_separator();
        end_progress(result.succeeded);
        set_idle(true);
    }
    // The picture must not show a cartridge that a job has since written: a job that wrote it
    // drew what it left there, from what it wrote and read. One that did not end well leaves
    // the cartridge as nobody knows it: the picture is taken down, and the next Info draws it.
    if (job.has(JobTrait::writes_cartridge)) {
        if (result.succeeded)
            show_info_result(result);
        else
            show_info_result(JobResult());
    }
    if (result.other_game && ask_restore_other_game(*result.other_game)) {
        JobRequest again = running_request_;
        again.other_game = true;
        run(job, again);
        return;
    }
    // Another cartridge than the one shown: Info shows it, then the job asks again.
    if (result.cartridge_changed) {
        after_info_ = [this, &job, file] { start_with_file(job, file); };
        run(job_kind(JobId::info), JobRequest());
        return;
    }
    if (job.has(JobTrait::names_game)) {
        const std::function<void()> next = std::move(after_info_);
        after_info_ = nullptr;
        if (next && result.succeeded) {
            next();
            return;
        }
    }
    if (look_again_)
        drives_changed();
    else if (!offered_.isEmpty())
        offer_file(std::exchange(offered_, QString()));
}

void MainWindow::drives_changed()
{
    // A job's own look at the reader comes first; this one follows it.
    if (running_job_) {
        look_again_ = true;
        return;
    }
    look_again_ = false;
    if (!reader_folder_.isEmpty()) {
        if (Session::reader_still_at(reader_folder_))
            return;  // another drive came or went
        const QString gone = reader_removed_status(reader_folder_);
        reader_folder_.clear();
        show_info_result(JobResult());
        reader_status->setText(gone);
        reader_status->show();
        show_line(gone);
        console->print_separator();
        return;  // the next drive that comes is looked at
    }
    reader_status->setText(reader_looking_status());
    reader_status->show();
    run(job_kind(JobId::info), JobRequest(), true);
}

// A quiet Info: its report is the status area and the picture; the console hears nothing but
// that a reader came.
void MainWindow::quiet_info_finished(const JobResult& result)
{
    show_info_result(result);
    const bool came = !result.reader_folder.isEmpty();
    if (came || reader_status->text() == reader_looking_status())
        show_reader(result);
    if (came) {
        show_line(tr("Reader found at %1.").arg(result.reader_folder));
        console->print_separator();
    }
    // Nothing the user started: the bar shows nothing of it.
    reset_progress();
    set_idle(true);
    if (look_again_)
        drives_changed();
    else if (!offered_.isEmpty())
        offer_file(std::exchange(offered_, QString()));
}

// What the status area shows after a job that looked at the reader.
void MainWindow::show_reader(const JobResult& result)
{
    reader_folder_ = result.reader_folder;
    reader_status->setText(harvell::reader_status(result));
    reader_status->show();
}

// What an Info found: the game the Dump dialog proposes, and the picture (none when it found no
// chip).
void MainWindow::show_info_result(const JobResult& result)
{
    game_ = result.game;
    if (result.succeeded)
        shown_ = result;
    else
        shown_.reset();
    const bool appearing = picture->isHidden() && !result.map.empty();
    picture->show_map(result.map);
    // A picture that comes gets its whole height where the window has it, the console the
    // rest; afterwards the split is the user's.
    // Once the layout has settled (the status above may have come with it).
    if (appearing)
        QTimer::singleShot(0, this, [this] {
            splitter->setSizes({picture_area->whole_height(), splitter->height()});
        });
}

QSize MainWindow::first_size() const
{
    QSize size = sizeHint();
    // The layout leaves out the picture and the status while they are hidden, before an Info:
    // the status's four lines, and the picture with the splitter's handle.
    if (!picture_area->isVisibleTo(this))
        size.rheight()
            += picture->two_chip_height(console->sizeHint().width()) + splitter->handleWidth();
    if (!reader_status->isVisibleTo(this))
        size.rheight() += 4 * reader_status->fontMetrics().lineSpacing() + console_column->spacing();
    return size;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Stopping a job that writes the cartridge leaves it to be written again before use; the
    // others stop without harm. The job may end while the question is open.
    if (running_job_ && running_job_->has(JobTrait::writes_cartridge)
        && !ask_close_while_writing()) {
        event->ignore();
        return;
    }
    settings()->setValue(QStringLiteral("window_geometry"), saveGeometry());
    settings()->setValue(QStringLiteral("splitter_state"), splitter->saveState());
    QWidget::closeEvent(event);
}

std::unique_ptr<QSettings> MainWindow::settings() const
{
    return std::make_unique<QSettings>(options_.settings_file.isEmpty() ? settings_file()
                                                                        : options_.settings_file,
                                       QSettings::IniFormat);
}

void MainWindow::stop()
{
    if (!running_ || running_->isInterruptionRequested())
        return;
    running_->requestInterruption();
    // Heard at once, also while the job waits for a reader that does not answer.
    show_line(Job::stop_heard_line());
    stop_button->setEnabled(false);
}

void MainWindow::startup_info()
{
    // Each line names a job's button, in the button's own words, highlighted.
    auto press = [this](const QString& sentence, JobId job) {
        const QString caption = job_table_text(job_kind(job).caption);
        console->append(sentence.toHtmlEscaped().arg(
            QStringLiteral("<span style=\"color:#FFE500;\"><strong>%1</strong></span>")
                .arg(caption.toHtmlEscaped())));
    };
    console->print_separator();
    //: %1 is the Info button's caption.
    press(tr("Press %1  to show cartridge info !"), JobId::info);
    //: %1 is the Dump button's caption.
    press(tr("Press %1  to dump cartridge rom !"), JobId::dump);
    //: %1 is the Flash button's caption.
    press(tr("Press %1  to flash cartridge !"), JobId::flash);
    console->print_separator();
}

void MainWindow::show_result(bool succeeded)
{
    running_job_ = nullptr;
    console->print_text(Job::result_line(succeeded));
    console->print_separator();

    end_progress(succeeded);
    set_idle(true);
}

void MainWindow::about()
{
    About dialog(this);
    dialog.exec();
}

void MainWindow::show_progress(int done, int total)
{
    progress_bar->setMinimum(0);
    progress_bar->setMaximum(total);
    progress_bar->setValue(done);
    // A phase's end is marked by a whole count in units of no phase (100 of 100): the line
    // stays as the phase left it. The phase's own whole count is shown.
    if (phase_ && (done < total || total == phase_total_)) {
        phase_total_ = total;
        progress_status->setText(progress_line(*phase_, done, total, phase_clock_.elapsed()));
    }
}

void MainWindow::show_phase(JobPhase phase)
{
    phase_ = phase;
    phase_total_ = 0;
    phase_clock_.start();
    progress_bar->setFormat(bar_format(phase));
    progress_status->setText(progress_line(phase, 0, 0, 0));
}

// The bar of a job that did not succeed looks it: its text says so, and its part done is red.
void MainWindow::end_status(const JobResult& result)
{
    phase_.reset();
    progress_status->setText(
        finished_line(result.succeeded, result.stopped, job_clock_.elapsed()));
    progress_bar->setFormat(bar_end_format(result.succeeded, result.stopped));
    progress_bar->setStyleSheet(result.succeeded ? normal_bar_style() : ended_badly_bar_style());
}

void MainWindow::reset_progress()
{
    progress_bar->setFormat(QStringLiteral("%p%"));
    progress_bar->setStyleSheet(normal_bar_style());
    progress_bar->setMinimum(0);
    progress_bar->setMaximum(1);
    progress_bar->setValue(0);
}

void MainWindow::end_progress(bool succeeded)
{
    // 0 of 0, the busy bar of a phase with nothing to count, would go on moving.
    if (progress_bar->maximum() == 0) {
        progress_bar->setMaximum(1);
        progress_bar->setValue(succeeded ? 1 : 0);
    } else if (succeeded) {
        progress_bar->setValue(progress_bar->maximum());
    }
}

void MainWindow::set_idle(bool idle)
{
    for (QPushButton* button : job_buttons_)
        button->setEnabled(idle);
    for (QAction* action : job_actions_)
        action->setEnabled(idle);
    if (recent_menu_)
        recent_menu_->setEnabled(idle && !recent_menu_->isEmpty());
    stop_button->setEnabled(!idle);
    if (idle && job_focus_) {
        job_focus_->setFocus();
        job_focus_ = nullptr;
    }
}

}  // namespace harvell
