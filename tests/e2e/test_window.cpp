// The window on the emulated reader, found through HARVELL_DRIVES: Info and Dump go from the
// button through the job's signals to the console lines, the progress bar and back to the
// idle pattern; a reader that stops answering blocks the job, never the window. Info draws the
// cartridge, a restore redraws it, and the window opens large enough to show a whole report.
#include "app/about.h"
#include "app/cartridge_view.h"
#include "app/main_window.h"
#include "app/picture_area.h"
#include "app/screen_fit.h"
#include "button_pattern.h"
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "cartridge_maps.h"
#include "console_lines.h"
#include "emulated_reader.h"
#include "job_record.h"
#include "jobs/files/save_label.h"
#include "jobs/job.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int job_bound_ms = 120000;

const QStringList startup_lines = {
    "<hr>",
    "Press Info to show cartridge info !",
    "Press Dump to dump cartridge rom !",
    "Press Flash to flash cartridge !",
    "<hr>",
};

// The console without the start-up hints.
QStringList new_lines(const WindowParts& w)
{
    return console_lines(*w.console).mid(startup_lines.size());
}

// A window on its own session, as main() builds it.
struct Window {
    Session session{harvell::test::os_platform()};
    QTemporaryDir settings;
    MainWindow gui;
    WindowParts parts{gui};
    // The questions asked before the cartridge is erased, each answered yes.
    QList<harvell::EraseQuestion> erase_questions;

    // `watch_drives`: it looks for the reader by itself, as main() has it.
    explicit Window(bool watch_drives = false)
        : gui(session, WindowOptions{false, settings.filePath("settings.ini"), watch_drives})
    {
        session.set_listed_drives(drives_listed_in_environment());
        gui.ask_erase = [this](const harvell::EraseQuestion& question) {
            erase_questions << question;
            return true;
        };
    }
};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void info_button();
    void info_on_an_empty_slot_fails();
    void header_title_stays_one_line();
    void info_never_blocks_the_window();
    void dump_button();
    void dump_with_its_report();
    void dump_into_missing_folder();
    void dump_dialog_cancelled();
    void stop_button_during_dump();
    void reader_in_use();
    void saves_menu_backs_up_and_restores();
    void whole_results_in_view_at_first();
    void picture_of_each_cartridge_data();
    void picture_of_each_cartridge();
    void restore_redraws_the_picture();
    void another_games_saves_ask_first_data();
    void another_games_saves_ask_first();
    void reader_plugged_in_and_removed_while_open();

private:
    // Mounts a reader with `options` and makes HARVELL_DRIVES name it as a drive called NGP.
    std::unique_ptr<EmulatedReader> plug_in(const QStringList& options);
    QTemporaryDir dir_;
};

void WindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QByteArray catalogued = make_image(32768, 0, 0x10, "3DENGINE");
    force_crc(catalogued, 1024, 0x3F0, 0x9D8F5B73);  // 32768 bytes in the catalogue
    QVERIFY(write_file(dir_.filePath("catalogued.ngp"), catalogued));
    QVERIFY(write_file(dir_.filePath("unknown.ngp"), make_image(0x100000, 0, 0x10, "UNKNOWN")));
    // A 1 MiB game the catalogue knows by its id: Info's longest report.
    QVERIFY(write_file(dir_.filePath("known.ngp"), make_image(0x100000, 7, 0x00, "BASEBALLSTAR")));
}

std::unique_ptr<EmulatedReader> WindowTest::plug_in(const QStringList& options)
{
    auto reader = std::make_unique<EmulatedReader>(options + QStringList{"--firmware", "NGP-EMU"});
    if (!reader->mounted()) {
        qWarning("%s", qPrintable(reader->error()));
        return reader;
    }
    // The drive's label is the directory's name, as an automounter names mount points.
    const QString drive = dir_.filePath("NGP");
    QFile::remove(drive);
    QFile::link(reader->root(), drive);
    qputenv("HARVELL_DRIVES", drive.toLocal8Bit());
    return reader;
}

// A window that watches the drives sees the reader come after it started, shows what a quiet
// Info found without a button pressed (the emulator saw that Info's commands), and says so
// when the reader goes, taking the picture down.
void WindowTest::reader_plugged_in_and_removed_while_open()
{
    const QString drive = dir_.filePath("NGP");
    QFile::remove(drive);
    qputenv("HARVELL_DRIVES", drive.toLocal8Bit());
    Window w(true);
    auto* status = w.gui.findChild<QLabel*>(QStringLiteral("reader_status"));
    QVERIFY(status);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith("No reader"), job_bound_ms);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    const auto reader = plug_in(
        {"--cart", "flash", "--type", "0x85", "--rom", HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"});
    QVERIFY(reader->mounted());
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith("Reader NGP-EMU at " + drive),
                             job_bound_ms);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(status->text().split('\n'),
             (QStringList{"Reader NGP-EMU at " + drive, "Flash cartridge, 4096 KiB",
                          "ASTEROIDS (Color), data in its first 26065 bytes",
                          "Save blocks with data: 0 of 8"}));
    QVERIFY(w.parts.picture->isVisibleTo(&w.gui));
    QCOMPARE(new_lines(w.parts), (QStringList{"Reader found at " + drive + ".", "<hr>"}));
    // The Info's probe: the chips were asked for their IDs.
    QVERIFY(reader->log().filter("code=0208").size() > 0);

    QCOMPARE(reader->stop(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith("The reader at " + drive + " was removed."),
                             job_bound_ms);
    QVERIFY(!w.parts.picture->isVisibleTo(&w.gui));
    QVERIFY(new_lines(w.parts).contains("The reader at " + drive + " was removed."));
}

void WindowTest::info_button()
{
    const auto reader = plug_in(
        {"--cart", "flash", "--type", "0x85", "--rom", HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"});
    QVERIFY(reader->mounted());
    Window w;
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(
        new_lines(w.parts),
        (QStringList{"Reader: NGP-EMU at " + dir_.filePath("NGP"), "--Device information--",
                     "Device: NGP-EMU", "--Flash cart information--", "Flash type: Brindle.",
                     "Flash size: 32mbit.", "--Game cart information--", "Title: ASTEROIDS   ",
                     "System: Color",
                     "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 "
                     "16 KiB, 0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB",
                     "<hr>"}));
    QCOMPARE(reader->stop(), 0);
}

// A newline and terminal codes in a header's title: the console shows the title on its own one
// line, escaped, and no line the cartridge forged.
void WindowTest::header_title_stays_one_line()
{
    QVERIFY(
        write_file(dir_.filePath("forged.ngp"), make_image(0x80000, 0, 0x10, "\n>Success!\n\x1B")));
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("forged.ngp")});
    QVERIFY(reader->mounted());
    Window w;
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    const QStringList lines = new_lines(w.parts);
    QVERIFY2(lines.contains("Title: \\x0A>Success!\\x0A\\x1B"), qPrintable(lines.join('|')));
    QVERIFY(!lines.contains(">Success!"));
    QVERIFY(!w.parts.console->toPlainText().contains(QChar(0x1B)));
    QCOMPARE(reader->stop(), 0);
}

// No cartridge in the reader: Info ends as a failed job does, with the result line, and the bar
// is not shown as finished.
void WindowTest::info_on_an_empty_slot_fails()
{
    const auto reader = plug_in({"--cart", "none"});
    QVERIFY(reader->mounted());
    Window w;
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(new_lines(w.parts),
             (QStringList{"Reader: NGP-EMU at " + dir_.filePath("NGP"), "--Device information--",
                          "Device: NGP-EMU",
                          // The line has always been followed by an empty one.
                          QStringLiteral("Can not detected cartridge info") + QChar(0x2028),
                          "No cartridge in the reader.", ">Failure!", "<hr>"}));
    QVERIFY(w.parts.progress_bar->value() < w.parts.progress_bar->maximum());
    QCOMPARE(reader->stop(), 0);
}

// The reader stops answering after the first command: Info's reads block in the kernel. The
// window keeps working (About opens and closes, Stop is acknowledged), takes no other job, and
// closing it gives up on the job after the grace period instead of waiting for ever.
void WindowTest::info_never_blocks_the_window()
{
    const auto reader = plug_in({"--cart", "flash", "--rom",
                                 HARVELL_ROM_FIXTURES "/asteroids_neo.ngp", "--hang-after", "1"});
    QVERIFY(reader->mounted());
    Window w;
    w.gui.show();
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_COMPARE(new_lines(w.parts).value(2), QStringLiteral("Device: NGP-EMU"));
    QTest::qWait(200);  // the job is now blocked in a read
    QVERIFY(!w.parts.dump_button->isEnabled() && !w.parts.flash_button->isEnabled()
            && !w.parts.info_button->isEnabled());

    bool about_shown = false;
    QTimer::singleShot(100, &w.gui, [&about_shown] {
        if (auto* about = qobject_cast<About*>(QApplication::activeModalWidget())) {
            about_shown = true;
            about->close();
        }
    });
    QTest::mouseClick(w.parts.about_button, Qt::LeftButton);
    QVERIFY(about_shown);

    // Stop is heard at once although the job cannot hear it before the reader answers.
    QTest::mouseClick(w.parts.stop_button, Qt::LeftButton);
    QCOMPARE(new_lines(w.parts).last(), Job::stop_heard_line());
    QVERIFY(!w.parts.stop_button->isEnabled());
    QVERIFY(!w.gui.finish_jobs(200));
    reader->stop();  // the blocked read fails once the reader is gone
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QVERIFY(w.gui.finish_jobs(0));
}

void WindowTest::dump_button()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("window.ngp");
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    int highest_max = 0;
    const auto make_job = w.gui.make_job;
    w.gui.make_job = [&](const JobKind& kind, const JobRequest& request) {
        Job* job = make_job(kind, request);
        QObject::connect(job, &Job::progress_changed, &w.gui, [&highest_max](int, int total) {
            highest_max = std::max(highest_max, total);
        });
        return job;
    };

    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QVERIFY(busy(w.parts));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    const QStringList lines = new_lines(w.parts);
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(0), "Reader: NGP-EMU at " + dir_.filePath("NGP"));
    QCOMPARE(lines.at(1), QStringLiteral("Cartridge size: 32 KiB, from the game catalogue."));
    QCOMPARE(lines.at(2), QStringLiteral("Dump rom success!"));
    QVERIFY(lines.at(3).startsWith("CRC-32 "));
    QCOMPARE(lines.at(4), QStringLiteral("No-Intro 2026.08.01: no entry"));
    QCOMPARE(lines.at(7), "Saved as " + QDir::toNativeSeparators(target));
    QCOMPARE(lines.mid(8), (QStringList{">Success!", "<hr>"}));
    QCOMPARE(highest_max, 32768);
    // Where the dump ended: full.
    QVERIFY(w.parts.progress_bar->maximum() > 1);
    QCOMPARE(w.parts.progress_bar->value(), w.parts.progress_bar->maximum());
    QCOMPARE(read_file(target), read_file(dir_.filePath("catalogued.ngp")));
    QCOMPARE(reader->stop(), 0);
}

// "Save a report with each dump" ticked: the report lands beside the dump, and Copy report puts
// the same text on the clipboard.
void WindowTest::dump_with_its_report()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("reported.ngp");
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    QVERIFY(!w.parts.copy_report_button->isEnabled());
    w.parts.report_check->click();
    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QVERIFY(new_lines(w.parts).contains("Report saved as " + target + ".txt"));
    const QString report = QString::fromUtf8(read_file(target + ".txt"));
    QVERIFY(report.startsWith("Harvell dump report\n"));
    const QByteArray dumped = read_file(target);
    QVERIFY(report.contains(
        "\nSHA-256: "
        + QString::fromLatin1(QCryptographicHash::hash(dumped, QCryptographicHash::Sha256).toHex())
        + "\n"));
    QTest::mouseClick(w.parts.copy_report_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), report);
    QCOMPARE(reader->stop(), 0);
}

void WindowTest::dump_into_missing_folder()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("missing/window.ngp");
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    // Refused before the reader is looked for: the cartridge is not read for a file that
    // cannot be saved.
    QCOMPARE(new_lines(w.parts),
             (QStringList{"Dump rom fail!",
                          "Can not save " + QDir::toNativeSeparators(target)
                              + ": No such file or directory",
                          ">Failure!", "<hr>"}));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(reader->log(), QStringList{});
}

void WindowTest::dump_dialog_cancelled()
{
    Window w;
    bool made = false;
    w.gui.ask_file = [](const JobKind&, const QString&) { return QString(); };
    w.gui.make_job = [&made](const JobKind&, const JobRequest&) -> Job* {
        made = true;
        return nullptr;
    };
    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QVERIFY(idle(w.parts));
    QVERIFY(!made);
    QCOMPARE(new_lines(w.parts), QStringList{});
}

void WindowTest::stop_button_during_dump()
{
    // No catalogue row and no chip IDs: 4 MiB at the reader's real pace, time to press Stop.
    const auto reader
        = plug_in({"--cart", "rom", "--rom", dir_.filePath("unknown.ngp"), "--throttle"});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("stopped.ngp");
    QVERIFY(write_file(target, "kept"));
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.parts.progress_bar->maximum() == 0x400000
                                 && w.parts.progress_bar->value() > 0,
                             job_bound_ms);
    QTest::mouseClick(w.parts.stop_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(new_lines(w.parts).mid(2),
             (QStringList{Job::stop_heard_line(), "Stopped; no file was written.", ">Failure!",
                          "<hr>"}));
    // The bar stays where the dump stopped.
    QCOMPARE(w.parts.progress_bar->maximum(), 0x400000);
    QVERIFY(w.parts.progress_bar->value() > 0 && w.parts.progress_bar->value() < 0x400000);
    QCOMPARE(read_file(target), QByteArray("kept"));
}

// Another job (here: this process's own lock, as a harvell-cli under way holds it) has the
// reader: Info and Dump are refused with the one line, the reader gets no command, no file is
// written, and the window is ready for the next job.
void WindowTest::reader_in_use()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    Window w;
    auto other_job = hold_reader(dir_.filePath("NGP").toStdString());
    QVERIFY(other_job);
    const QString refusal = QString("The reader is in use by another Harvell (process %1).")
                                .arg(QCoreApplication::applicationPid());

    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(new_lines(w.parts), (QStringList{refusal, ">Failure!", "<hr>"}));

    const QString target = dir_.filePath("refused.ngp");
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(new_lines(w.parts).mid(3), (QStringList{refusal, ">Failure!", "<hr>"}));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(reader->log().filter(QRegularExpression("^cmd ")), QStringList{});
    other_job.reset();  // an open file keeps the mount busy
    QCOMPARE(reader->stop(), 0);
}

// The Saves menu's two entries on a flash cartridge: the backup's file, then the same saves
// written back, each with its lines, the bar at its end and the idle window.
void WindowTest::saves_menu_backs_up_and_restores()
{
    const auto reader = plug_in({"--cart", "flash", "--rom", dir_.filePath("unknown.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("window.ngf");
    QFile::remove(target);
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    const QList<QAction*> entries = w.parts.saves_button->menu()->actions();
    QCOMPARE(entries.size(), 6);  // the table's two jobs, a separator, the vault's three
    const QString blocks
        = "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 16 KiB, "
          "0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB";

    entries[0]->trigger();
    QVERIFY(busy(w.parts));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    const QString reader_line = "Reader: NGP-EMU at " + dir_.filePath("NGP");
    const QString nothing_yet = "The save blocks are all erased: the game has saved nothing yet. "
                                "The file is written all the same.";
    QCOMPARE(new_lines(w.parts),
             (QStringList{reader_line, blocks, nothing_yet,
                          "Saves backed up to " + QDir::toNativeSeparators(target) + " (128 KiB).",
                          ">Success!", "<hr>"}));
    QCOMPARE(read_file(target).size(), 8 + 8 * 8 + 0x20000);

    entries[1]->trigger();
    QVERIFY(busy(w.parts));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    // The saves just backed up: every block holds its bytes already, and is left as it is.
    QCOMPARE(new_lines(w.parts).mid(6),
             (QStringList{reader_line, blocks,
                          "0 of 8 save blocks rewritten (0 erased, 0 programmed only), 8 left as "
                          "they were.",
                          "Saves restored from " + QDir::toNativeSeparators(target)
                              + " into the blocks at 0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000, "
                                "0x3F0000, 0x3F8000, 0x3FA000, 0x3FC000.",
                          ">Success!", "<hr>"}));
    QCOMPARE(reader->stop(), 0);
}

// At the size a first run opens at, Info's longest report (a flash cartridge, a game the
// catalogue knows) with the picture above it, and then a dump's result, are in view whole.
void WindowTest::whole_results_in_view_at_first()
{
    const auto reader
        = plug_in({"--cart", "flash", "--type", "0x85", "--rom", dir_.filePath("known.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("in_view.ngp");
    Window w;
    w.gui.ask_file = [&target](const JobKind&, const QString&) { return target; };
    // Bounded by the screen, with room for a frame the window manager has not drawn yet.
    const QMargins frame = harvell::assumed_frame();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size()
        - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QCOMPARE(w.gui.size(), w.gui.first_size().boundedTo(screen));
    w.gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.gui));
    // The offscreen platform's screen (800 x 600) is smaller than the window asks for; a laptop's
    // holds it, and the window opens at its own size there.
    const QSize opened = w.gui.first_size();
    w.gui.resize(opened);
    QCOMPARE(w.gui.size(), opened);

    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QVERIFY(w.parts.picture->isVisible());
    const QStringList report = new_lines(w.parts);
    QCOMPARE(report.size(), 14);  // the reader's, 12 of the report (blank lines aside), the rule
    QCOMPARE(report.value(12).left(13), QStringLiteral("Save blocks: "));
    QStringList in_view = console_lines(*w.parts.console, true);
    QCOMPARE(in_view.mid(in_view.size() - report.size()), report);

    QTest::mouseClick(w.parts.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    const QStringList dump = new_lines(w.parts).mid(report.size());
    QVERIFY2(dump.contains(">Success!"), qPrintable(dump.join('\n')));
    QVERIFY(dump.size() >= 9);
    in_view = console_lines(*w.parts.console, true);
    QCOMPARE(in_view.mid(in_view.size() - dump.size()), dump);
    QCOMPARE(w.gui.size(), opened);
    QCOMPARE(reader->stop(), 0);
}

void WindowTest::picture_of_each_cartridge_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("chips");
    QTest::addColumn<QStringList>("tooltips");  // of blocks chosen across the cartridge
    QTest::addColumn<QStringList>("legend");
    const QStringList rom = {"--rom", HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"};
    QTest::newRow("flash cartridge")
        << QStringList{"--cart", "flash", "--type", "0x85"} + rom << 2
        << QStringList{"The block at 0x000000 (64 KiB) holds part of the game.",
                       // Read from the cartridge: erased, above the game's last data.
                       "The block at 0x1E0000 (64 KiB) is neither the game's nor a save block.",
                       "The block at 0x1F0000 (32 KiB) is an erased save block.",
                       "The block at 0x1FA000 (8 KiB) is an erased save block.",
                       "The block at 0x200000 (64 KiB) is neither the game's nor a save block.",
                       "The block at 0x3FC000 (16 KiB) is an erased save block."}
        << QStringList{"The game", "Erased save block", "Other blocks"};
    QTest::newRow("cartridge sold with its game, blocks protected")
        << QStringList{"--cart", "official", "--id", "98:2F:00", "--protect", "0-1F0000"} + rom << 1
        << QStringList{"The block at 0x000000 (64 KiB) holds part of the game; its chip protects "
                       "it from erasing and writing.",
                       "The block at 0x1F0000 (32 KiB) holds part of the game; its chip protects "
                       "it from erasing and writing.",
                       "The block at 0x1F8000 (8 KiB) is an erased save block.",
                       "The block at 0x1FC000 (16 KiB) is an erased save block."}
        << QStringList{"The game", "Erased save block", "Protected by its chip"};
}

// Info draws the cartridge in the reader: its chips, and where a user points, the block the
// address says, named by its tooltip; the legend, the labels and the caption all in view.
void WindowTest::picture_of_each_cartridge()
{
    QFETCH(QStringList, options);
    QFETCH(int, chips);
    QFETCH(QStringList, tooltips);
    QFETCH(QStringList, legend);
    const auto reader = plug_in(options);
    QVERIFY(reader->mounted());
    Window w;
    w.gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.gui));
    CartridgeView& picture = *w.parts.picture;
    QVERIFY(!picture.isVisible());
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    QVERIFY(picture.isVisible());
    QCOMPARE(int(picture.map().chips.size()), chips);
    for (const QString& tooltip : tooltips) {
        const uint address = tooltip.mid(13, 8).toUInt(nullptr, 16);  // "The block at 0x..."
        const auto point = point_of(picture, address);
        QVERIFY2(point, qPrintable(tooltip));
        QCOMPARE(picture.block_at(*point)->address, address);
        QHelpEvent help(QEvent::ToolTip, *point, picture.mapToGlobal(*point));
        QApplication::sendEvent(&picture, &help);
        QCOMPARE(QToolTip::text(), tooltip);
    }
    QStringList shown;
    for (const CartridgeView::Text& entry : picture.legend())
        shown << entry.text;
    QCOMPARE(shown, legend);
    for (const CartridgeView::Text& text : picture.texts())
        QTRY_VERIFY2_WITH_TIMEOUT(picture.visibleRegion().contains(text.rect),
                                  qPrintable(text.text), job_bound_ms);
    // The picture has its own height at its width, not the one at a narrower width: where the
    // window has room for all of it, its area does not scroll.
    const auto* area = w.gui.findChild<PictureArea*>(QStringLiteral("picture_area"));
    QVERIFY(area);
    QTRY_COMPARE_WITH_TIMEOUT(picture.height(), picture.heightForWidth(picture.width()),
                              job_bound_ms);
    if (area->height() >= area->whole_height())
        QTRY_VERIFY_WITH_TIMEOUT(!area->verticalScrollBar()->isVisible(), job_bound_ms);
    QCOMPARE(reader->stop(), 0);
}

// A restore changes the save blocks: the picture shows the cartridge as the restore left it,
// drawn from what it wrote, with no Info behind it; the save blocks it did not read are shown
// as not read.
void WindowTest::restore_redraws_the_picture()
{
    const auto reader = plug_in({"--cart", "flash", "--rom", dir_.filePath("unknown.ngp")});
    QVERIFY(reader->mounted());
    const QString saves = dir_.filePath("redraw.ngf");
    const std::vector<std::uint8_t> ngf
        = build_ngf({SaveRecord{console_address(0x1FC000), std::vector<std::uint8_t>(256, 0x5A)}});
    QVERIFY(
        write_file(saves, QByteArray(reinterpret_cast<const char*>(ngf.data()), int(ngf.size()))));
    Window w;
    w.gui.ask_file = [&saves](const JobKind&, const QString&) { return saves; };
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(map_block(w.parts.picture->map(), 0x1FC000).save, SaveContent::erased);
    const QStringList before = new_lines(w.parts);
    const int log_before_restore = reader->log().size();

    w.parts.saves_button->menu()->actions()[1]->trigger();  // Restore saves...
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(
        new_lines(w.parts).mid(before.size()),
        (QStringList{"Reader: NGP-EMU at " + dir_.filePath("NGP"),
                     "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 "
                     "16 KiB, 0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB",
                     "The cartridge holds UNKNOWN; " + QDir::toNativeSeparators(saves)
                         + " does not say which game's saves it holds.",
                     "The save blocks about to be erased hold no saves: no copy was needed.",
                     "1 of 1 save blocks rewritten (0 erased, 1 programmed only), 0 left as they "
                     "were.",
                     "Saves restored from " + QDir::toNativeSeparators(saves)
                         + " into the blocks at 0x1FC000.",
                     ">Success!", "<hr>"}));
    QVERIFY(w.parts.picture->isVisibleTo(&w.gui));
    QCOMPARE(map_block(w.parts.picture->map(), 0x1FC000).save, SaveContent::data);
    QCOMPARE(map_block(w.parts.picture->map(), 0x1FA000).save, SaveContent::not_read);
    // The restore read the block it wrote, and no other save block: past their first KiB,
    // which its probe reads in ID mode.
    const QStringList restore_log = reader->log().mid(log_before_restore);
    const auto reads_at = [&restore_log](std::uint32_t address) {
        return restore_log
            .filter(QRegularExpression(QString("^read file=DUMP.ROM offset=%1 ").arg(address)))
            .size();
    };
    QVERIFY(reads_at(0x1FC400) > 0);
    QCOMPARE(reads_at(0x1FA400), 0);
    QCOMPARE(reader->stop(), 0);
}

int main(int argc, char** argv)
{
    harvell::test::use_own_data_folder();
    QApplication app(argc, argv);
    if (!harvell::test::fuse_available())
        return 77;
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

void WindowTest::another_games_saves_ask_first_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("restored all the same") << true;
    QTest::newRow("left as they were") << false;
}

// A backup whose record names another game than the cartridge's: the restore is refused before
// anything is erased, the window asks, naming both games, and restores it when told to.
void WindowTest::another_games_saves_ask_first()
{
    QFETCH(bool, answer);
    const auto reader = plug_in({"--cart", "flash", "--rom", dir_.filePath("unknown.ngp")});
    QVERIFY(reader->mounted());
    const QString saves = dir_.filePath("other game.ngf");
    const std::vector<std::uint8_t> ngf
        = build_ngf({SaveRecord{console_address(0x1FC000), std::vector<std::uint8_t>(256, 0x5A)}});
    QVERIFY(
        write_file(saves, QByteArray(reinterpret_cast<const char*>(ngf.data()), int(ngf.size()))));
    QCOMPARE(write_label(saves,
                         SaveLabel{SaveGame{"OTHERGAME", 0x4321, QString()},
                                   QDateTime::currentDateTimeUtc(),
                                   MadeBy::backup,
                                   {},
                                   {0x1FC000}}),
             QString());
    Window w;
    w.gui.ask_file = [&saves](const JobKind&, const QString&) { return saves; };
    QStringList asked;
    w.gui.ask_restore_other_game = [&asked, answer](const OtherGame& games) {
        asked << games.file_game << games.cartridge_game;
        return answer;
    };
    w.parts.saves_button->menu()->actions()[1]->trigger();  // Restore saves...
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts) && !asked.isEmpty(), job_bound_ms);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(asked, (QStringList{"OTHERGAME", "UNKNOWN"}));
    const QStringList lines = new_lines(w.parts);
    const QString refusal = QDir::toNativeSeparators(saves)
        + " holds the saves of OTHERGAME, but the cartridge holds UNKNOWN; nothing was written.";
    QVERIFY2(lines.contains(refusal), qPrintable(lines.join('|')));
    QCOMPARE(lines.mid(lines.indexOf(refusal) + 1, 2), (QStringList{">Failure!", "<hr>"}));
    QCOMPARE(lines.value(lines.size() - 2), answer ? QString(">Success!") : QString(">Failure!"));
    const QStringList log = reader->log();
    QCOMPARE(std::any_of(log.begin(), log.end(),
                         [](const QString& event) { return event.contains("0408"); }),
             answer);  // a block written only when told to
    QCOMPARE(reader->stop(), 0);
}

#include "test_window.moc"
