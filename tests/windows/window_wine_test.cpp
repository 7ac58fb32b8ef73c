// The Windows window as its user meets it, under Wine: the program starts as harvell.exe does
// (its own main), and this test drives the window through its widgets only: the buttons found
// by their captions, the console as the window's QTextEdit, the save dialog as a QFileDialog.
//
//   window_wine_test.exe DUMP_FILE [SCREENSHOT_FOLDER [LANG]]
//
// With LANG the program starts with --lang LANG, and the buttons' captions and the lines
// checked are that language's; the screenshots' names begin with it.
// A reader must be on a drive (the runner maps an emulated one to E:). Checked: the console's
// text is drawn (its pixels are not all the background colour), Info writes the reader's and
// the cartridge's report, Dump writes DUMP_FILE through the save dialog, Flash writes flash.ngp
// (beside DUMP_FILE: the dump with one byte changed) through the open dialog, and the Saves menu backs the saves up into
// saves.ngf there and restores them, each ending in ">Success!".
// The runner compares the cartridge with flash.ngp. Exit 0 when every check passed.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "app/drive_watch.h"
#include "jobs/job.h"
#include "jobs/job_table.h"

#include <windows.h>

#include <dbt.h>

#include <cstdio>
#include <functional>

int harvell_main(int argc, char* argv[]);  // app/main.cpp, built under this name

namespace {

int failures = 0;

void check(bool ok, const QString& what)
{
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", qPrintable(what));
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

QString dump_file;
QString flash_file;  // beside the dump file: flash.ngp, the dump with one byte changed
QString saves_file;  // beside the dump file: the backup made, then restored
QString screenshot_folder;
QString language;  // empty: the system's, English here

// The captions and lines in the language the program shows, from its own translations.
QString caption(const char* verb)
{
    return harvell::job_table_text(harvell::find_job_kind(QLatin1String(verb))->caption);
}

QString window_text(const char* text)
{
    return QCoreApplication::translate("harvell::MainWindow", text);
}

QString report_line(const char* context, const char* text, const QString& value = QString())
{
    const QString line = QCoreApplication::translate(context, text);
    return value.isEmpty() ? line : line.arg(value);
}

QWidget* main_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QTextEdit*>())
            return w;
    return nullptr;
}

// A button's text as it reads, without the mark of its Alt key ("&Info", "情報(&I)").
QString without_mnemonic(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    const QString kept(QChar(0x1));
    return text.replace(QStringLiteral("&&"), kept)
        .remove(QLatin1Char('&'))
        .replace(kept, QStringLiteral("&"));
}

QPushButton* button(QWidget* window, const QString& caption)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (without_mnemonic(b->text()) == caption)
            return b;
    return nullptr;
}

QStringList console_lines(const QTextEdit* console)
{
    QStringList lines;
    for (const QString& line : console->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// Pixels of the console's visible area whose colour is near the text colour. The rules drawn
// between reports are not text-coloured, so a console whose text is not drawn counts none.
int text_pixels(QTextEdit* console)
{
    const QImage image = console->viewport()->grab().toImage();
    const QColor text = console->palette().color(QPalette::Text);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - text.red()) + qAbs(c.green() - text.green())
                    + qAbs(c.blue() - text.blue())
                < 120)
                ++count;
        }
    return count;
}

void save_screenshots(QWidget* window, QString name)
{
    if (screenshot_folder.isEmpty())
        return;
    if (!language.isEmpty())
        name = language + QLatin1Char('-') + name;
    window->grab().save(QDir(screenshot_folder).filePath(name + "-widget.png"));
    // What the display shows, window frame included.
    if (QScreen* screen = window->screen())
        screen->grabWindow(0).save(QDir(screenshot_folder).filePath(name + "-screen.png"));
}

bool idle(QWidget* window)
{
    return button(window, caption("info"))->isEnabled()
        && button(window, caption("dump"))->isEnabled()
        && button(window, caption("flash"))->isEnabled()
        && !button(window, window_text("Stop"))->isEnabled();
}

void start_from_button(QWidget* window, const char* verb)
{
    QTest::mouseClick(button(window, caption(verb)), Qt::LeftButton);
}

// The Saves menu's entry for `verb`, triggered as a click on it does.
void start_from_menu(QWidget* window, const char* verb)
{
    QPushButton* saves = button(window, window_text("Saves"));
    if (!saves || !saves->menu()) {
        check(false, "the Saves button has its menu");
        return;
    }
    for (QAction* action : saves->menu()->actions())
        if (action->text() == caption(verb)) {
            action->trigger();
            return;
        }
    check(false, QString("the Saves menu has %1").arg(caption(verb)));
}

// Starts a job with `start`, answers its file dialog with `file` as a user does (the name typed
// into the dialog's name box, then Enter; the dialog is modal inside the click, so a timer
// answers it), confirms the question a job that erases asks next, and waits for the window to
// be idle again. The console's lines the job added.
QStringList run_with_file(QWidget* window, QTextEdit* console, const char* verb,
                          const QString& file, const std::function<void()>& start)
{
    QTimer answer;
    bool answered = false;
    QObject::connect(&answer, &QTimer::timeout, [&answered, &file] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            for (QAbstractButton* go : question->buttons())
                if (question->buttonRole(go) == QMessageBox::AcceptRole) {
                    go->click();
                    return;
                }
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            std::printf("the file dialog has no name box\n");
            dialog->reject();
            return;
        }
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start(50);
    const int before = console_lines(console).size();
    start();
    check(QTest::qWaitFor([&answered] { return answered; }, 30000),
          QString("%1: the file dialog came up").arg(verb));
    check(QTest::qWaitFor([window] { return idle(window); }, 300000),
          QString("%1: the job ended").arg(verb));
    answer.stop();
    return console_lines(console).mid(before);
}

// The volume messages Windows sends every top-level window reach the drive watch. Wine sends
// none by itself, so the test sends them as Windows does. The drive list stays as it was, so
// the watch's poll tells nothing: only the message can.
void check_volume_messages(QWidget* window)
{
    harvell::DriveWatch watch;
    QSignalSpy told(&watch, &harvell::DriveWatch::drives_changed);
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    SendMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, 0);
    check(!told.wait(3 * harvell::DriveWatch::settle_ms),
          "a question whether a volume may go is no change");
    SendMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    check(told.wait(30000), "a volume's arrival is told");
    told.clear();
    SendMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    check(told.wait(30000), "a volume's removal is told");
}

void drive_window()
{
    QWidget* window = main_window();
    check(window != nullptr, "the window is shown");
    if (!window) {
        QCoreApplication::exit(1);
        return;
    }
    check(QTest::qWaitForWindowExposed(window), "the window is exposed");
    check_volume_messages(window);
    auto* console = window->findChild<QTextEdit*>();
    for (const QString& shown : {caption("info"), caption("dump"), caption("flash"),
                                 window_text("About"), window_text("Stop")})
        check(button(window, shown) != nullptr, QString("the button %1 is there").arg(shown));
    if (failures) {
        window->close();
        return;
    }

    const QFontInfo font(console->font());
    std::printf("console font: asked %s, got %s %dpt, fixed pitch %d\n",
                qPrintable(console->font().family()), qPrintable(font.family()), font.pointSize(),
                font.fixedPitch());
    check(font.fixedPitch(), "the console's font is fixed-width");
    const QFontInfo window_font(window->font());
    std::printf("window font: asked %s, got %s %dpt, line spacing %d px\n",
                qPrintable(window->font().family()), qPrintable(window_font.family()),
                window_font.pointSize(), window->fontMetrics().lineSpacing());
    const int start_pixels = text_pixels(console);
    check(
        start_pixels >= 50,
        QString("the start-up hints are drawn in the console (%1 text pixels)").arg(start_pixels));
    save_screenshots(window, "start");

    // The window looks at the reader by itself as it starts; Info is pressed once that is over.
    check(QTest::qWaitFor([window] { return idle(window); }, 120000),
          "the window's own first look at the reader ends");
    const int before_info = console_lines(console).size();
    const QString system_line = report_line("GameReportText", "System: Color");
    QTest::mouseClick(button(window, caption("info")), Qt::LeftButton);
    // Info runs as a job: its report is complete when the window is idle again.
    check(QTest::qWaitFor(
              [&] {
                  return idle(window)
                      && console_lines(console).mid(before_info).contains(system_line);
              },
              120000),
          "Info ends");
    const QStringList info = console_lines(console).mid(before_info);
    check(info.contains(report_line("harvell::InfoJob", "Device: %1", "NGP-EMU"))
              && info.contains(report_line("GameReportText", "Title: %1", "SAMPLESCROLL")),
          "Info reports the reader and the cartridge: " + info.join('|'));
    QTest::qWait(100);
    const int info_pixels = text_pixels(console);
    // The picture above the console came with the report, so the console shows fewer lines
    // than at start: drawn text is what counts.
    check(info_pixels >= 50, QString("the Info report is drawn (%1 text pixels)").arg(info_pixels));
    save_screenshots(window, "info");

    const QStringList dump = run_with_file(window, console, "dump", dump_file,
                                           [window] { start_from_button(window, "dump"); });
    check(!dump.isEmpty() && dump.last() == harvell::Job::result_line(true),
          "Dump reports success: " + dump.join('|'));
    save_screenshots(window, "dump");

    // A new build of the game dumped: one byte differs, in a sector of its own.
    QFile dumped(dump_file);
    QByteArray build = dumped.open(QIODevice::ReadOnly) ? dumped.readAll() : QByteArray();
    check(build.size() > 0x20000, QString("the dump can be read (%1 bytes)").arg(build.size()));
    if (build.size() > 0x20000) {
        build[0x18000] = char(build[0x18000] ^ 0x5A);
        QFile next(flash_file);
        check(next.open(QIODevice::WriteOnly) && next.write(build) == build.size(),
              "the new build is written");
    }
    const QStringList flash = run_with_file(window, console, "flash", flash_file,
                                            [window] { start_from_button(window, "flash"); });
    check(!flash.isEmpty() && flash.last() == harvell::Job::result_line(true),
          "Flash reports success: " + flash.join('|'));
    save_screenshots(window, "flash");

    const QStringList backup = run_with_file(window, console, "save-backup", saves_file,
                                             [window] { start_from_menu(window, "save-backup"); });
    check(!backup.isEmpty() && backup.last() == harvell::Job::result_line(true),
          "the backup reports success: " + backup.join('|'));
    const QStringList restore
        = run_with_file(window, console, "save-restore", saves_file,
                        [window] { start_from_menu(window, "save-restore"); });
    check(!restore.isEmpty() && restore.last() == harvell::Job::result_line(true),
          "the restore reports success: " + restore.join('|'));
    save_screenshots(window, "restore");
    window->close();
}

void schedule_driver()
{
    QTimer::singleShot(0, drive_window);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(schedule_driver)

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_wine_test DUMP_FILE [SCREENSHOT_FOLDER [LANG]]\n");
        return 2;
    }
    dump_file = QString::fromLocal8Bit(argv[1]);
    const QString folder = dump_file.left(dump_file.lastIndexOf(QLatin1Char('\\')) + 1);
    flash_file = folder + QStringLiteral("flash.ngp");
    saves_file = folder + QStringLiteral("saves.ngf");
    if (argc > 2)
        screenshot_folder = QString::fromLocal8Bit(argv[2]);
    if (argc > 3)
        language = QString::fromLocal8Bit(argv[3]);
    // Qt's own file dialog, which the test can answer, instead of the system's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    char lang_option[] = "--lang";
    char* program_argv[] = {argv[0], lang_option, argc > 3 ? argv[3] : nullptr, nullptr};
    const int status = harvell_main(argc > 3 ? 3 : 1, program_argv);
    check(status == 0, QString("the program ended with status %1").arg(status));
    return failures == 0 ? 0 : 1;
}
