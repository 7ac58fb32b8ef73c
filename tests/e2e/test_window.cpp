// The window on the emulated reader, found through HARVELL_DRIVES: Info writes its report
// into the console; Dump goes from the button through the job's signals to the console
// lines, the progress bar and back to the idle pattern.
#include "app/console.h"
#include "app/gui.h"
#include "button_pattern.h"
#include "cart_images.h"
#include "console_lines.h"
#include "emulated_reader.h"
#include "jobs/dump_thread.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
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
QStringList new_lines(const Gui& gui)
{
    return console_lines(*gui.console).mid(startup_lines.size());
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void info_button();
    void dump_button();
    void dump_into_missing_folder();
    void dump_dialog_cancelled();
    void stop_button_during_dump();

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
    Session::program().set_listed_drives(drives_listed_in_environment());
    return reader;
}

void WindowTest::info_button()
{
    const auto reader = plug_in(
        {"--cart", "flash", "--type", "0x85", "--rom", HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"});
    QVERIFY(reader->mounted());
    Gui gui;
    QTest::mouseClick(gui.info_button, Qt::LeftButton);
    // Synchronous: the report is complete when the click returns, and the window stays idle.
    QVERIFY(idle(gui));
    QCOMPARE(
        new_lines(gui),
        (QStringList{"--Device information--", "Device: NGP-EMU", "--Flash cart information--",
                     "Flash type: Brindle.", "Flash size: 32mbit.", "--Game cart information--",
                     "Title: ASTEROIDS   ", "System: Color", "<hr>"}));
    QCOMPARE(reader->stop(), 0);
}

void WindowTest::dump_button()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("window.ngp");
    Gui gui;
    gui.ask_dump_file = [&target] { return target; };
    int highest_max = 0;
    QObject::connect(gui.dump_thread, &JobThread::set_progress, &gui,
                     [&highest_max](int, int max) { highest_max = std::max(highest_max, max); });

    QTest::mouseClick(gui.dump_button, Qt::LeftButton);
    QVERIFY(busy(gui));
    QTRY_VERIFY_WITH_TIMEOUT(idle(gui), job_bound_ms);

    const QStringList lines = new_lines(gui);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QStringLiteral("Cartridge size: 32KB, from the game catalogue."));
    QCOMPARE(lines.at(1), QStringLiteral("Dump rom success!"));
    QVERIFY(lines.at(2).startsWith("CRC-32 "));
    QCOMPARE(lines.mid(3), (QStringList{">Success!", "<hr>"}));
    QCOMPARE(highest_max, 32768);
    QCOMPARE(gui.progress_bar->maximum(), 1);
    QCOMPARE(gui.progress_bar->value(), 0);
    QCOMPARE(read_file(target), read_file(dir_.filePath("catalogued.ngp")));
    QCOMPARE(reader->stop(), 0);
}

void WindowTest::dump_into_missing_folder()
{
    const auto reader = plug_in({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("missing/window.ngp");
    Gui gui;
    gui.ask_dump_file = [&target] { return target; };
    QTest::mouseClick(gui.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(gui), job_bound_ms);

    const QStringList lines = new_lines(gui);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), QStringLiteral("Dump rom fail!"));
    QVERIFY2(lines.at(2).startsWith("Can not save " + QDir::toNativeSeparators(target) + ": "),
             qPrintable(lines.at(2)));
    QCOMPARE(lines.mid(3), (QStringList{">Failure!", "<hr>"}));
    QVERIFY(!QFile::exists(target));
}

void WindowTest::dump_dialog_cancelled()
{
    Gui gui;
    gui.ask_dump_file = [] { return QString(); };
    QTest::mouseClick(gui.dump_button, Qt::LeftButton);
    QVERIFY(idle(gui));
    QVERIFY(!gui.dump_thread->isRunning());
    QCOMPARE(new_lines(gui), QStringList{});
}

void WindowTest::stop_button_during_dump()
{
    // No catalogue row and no chip IDs: 4 MiB at the reader's real pace, time to press Stop.
    const auto reader
        = plug_in({"--cart", "rom", "--rom", dir_.filePath("unknown.ngp"), "--throttle"});
    QVERIFY(reader->mounted());
    const QString target = dir_.filePath("stopped.ngp");
    QVERIFY(write_file(target, "kept"));
    Gui gui;
    gui.ask_dump_file = [&target] { return target; };
    QTest::mouseClick(gui.dump_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        gui.progress_bar->maximum() == 0x400000 && gui.progress_bar->value() > 0, job_bound_ms);
    QTest::mouseClick(gui.stop_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(gui), job_bound_ms);
    QCOMPARE(new_lines(gui).mid(1), (QStringList{">Failure!", "<hr>"}));
    QCOMPARE(read_file(target), QByteArray("kept"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!harvell::test::fuse_available())
        return 77;
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window.moc"
