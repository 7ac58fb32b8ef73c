// The window's Flash button on the emulated reader, with the file dialog answered by the test:
// the job's lines in the console, the "-check" option of the command line, Stop, closing the
// window while a flash runs (asked first), and the cartridge's picture drawn after a flash.
#include "app/cartridge_view.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "button_pattern.h"
#include "cart_images.h"
#include "console_lines.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int job_bound_ms = 120000;
constexpr int startup_line_count = 5;  // the hints between two rules
constexpr int image_size = 200000;
constexpr int area_size = 0x40000;  // the four sectors the image lands in

// The console without the start-up hints, seconds replaced by "N".
QStringList new_lines(const WindowParts& w)
{
    static const QRegularExpression seconds(QStringLiteral("Time: \\d+s$"));
    QStringList lines = console_lines(*w.console).mid(startup_line_count);
    for (QString& line : lines)
        line.replace(seconds, QStringLiteral("Time: Ns"));
    return lines;
}

// The window's options from the command line it was started with, as main() takes them, and
// the settings file it remembers the verify box in.
WindowOptions start_with(QStringList arguments, const QString& settings)
{
    WindowOptions options;
    options.check = read_command_line(QStringList{"harvell"} + arguments).check;
    options.settings_file = settings;
    return options;
}

// A window on its own session, as main() builds it.
struct Window {
    Session session{harvell::test::os_platform()};
    MainWindow gui;
    WindowParts parts{gui};
    // The questions asked before the cartridge is erased, each answered yes.
    QList<harvell::EraseQuestion> erase_questions;

    Window(const std::string& reader_root, WindowOptions options)
        : gui(session, options)
    {
        session.set_device_dir(reader_root);
        gui.ask_erase = [this](const harvell::EraseQuestion& question) {
            erase_questions << question;
            return true;
        };
    }
};

}  // namespace

class FlashWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void flash_button_data();
    void flash_button();
    void stop_button_during_erase();
    void flash_draws_the_picture();
    void closing_the_window_during_a_flash_data();
    void closing_the_window_during_a_flash();

private:
    std::unique_ptr<EmulatorMount> plug_in(const std::vector<std::string>& options);
    QString image_;
    QString zeros_;  // a cartridge whose every byte needs an erase before the image
    QTemporaryDir dir_;
};

void FlashWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    image_ = dir_.filePath("window.ngp");
    QVERIFY(write_file(image_, make_image(image_size, 0x2345, 0x10, "WINDOW")));
    zeros_ = dir_.filePath("zeros.bin");
    QVERIFY(write_file(zeros_, QByteArray(area_size, '\0')));
}

std::unique_ptr<EmulatorMount> FlashWindowTest::plug_in(const std::vector<std::string>& options)
{
    auto reader = std::make_unique<EmulatorMount>(options);
    if (!reader->mounted())
        qWarning("%s\n%s", reader->error().c_str(), reader->output().c_str());
    return reader;
}

void FlashWindowTest::flash_button_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("box_left_unticked");  // by the user at the last run
    QTest::addColumn<QStringList>("check_lines");
    const QStringList checked{"check data,please wait.",
                              "Verified: the cartridge holds the file (256 KiB compared)."};
    QTest::newRow("plain: checked") << QStringList{} << false << checked;
    QTest::newRow("-check") << QStringList{"-check"} << false << checked;
    QTest::newRow("box left unticked")
        << QStringList{} << true
        << QStringList{
               "The cartridge was written, not read back: nothing checked that it holds the file."};
    QTest::newRow("box left unticked, -check") << QStringList{"-check"} << true << checked;
}

void FlashWindowTest::flash_button()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, box_left_unticked);
    QFETCH(QStringList, check_lines);

    const auto reader
        = plug_in({"--cart", "flash", "--save", dir_.filePath("saved.bin").toStdString()});
    QVERIFY(reader->mounted());
    const QString settings = dir_.filePath(QString("%1.ini").arg(QTest::currentDataTag()));
    QSettings(settings, QSettings::IniFormat).setValue("verify_after_flashing", !box_left_unticked);
    Window w(reader->root(), start_with(arguments, settings));
    w.gui.ask_file = [this](const JobKind&, const QString&) { return image_; };
    int highest_max = 0;
    const auto make_job = w.gui.make_job;
    w.gui.make_job = [&](const JobKind& kind, const JobRequest& request) {
        Job* job = make_job(kind, request);
        QObject::connect(job, &Job::progress_changed, &w.gui, [&highest_max](int, int total) {
            highest_max = std::max(highest_max, total);
        });
        return job;
    };

    QTest::mouseClick(w.parts.flash_button, Qt::LeftButton);
    QVERIFY(busy(w.parts));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    QStringList expected = {"Reader: NGP EMULATOR 1.0 at " + QString::fromStdString(reader->root()),
                            "Flashing cartridge,please wait ...",
                            "FILE: " + image_,
                            "SIZE: 200000B",
                            "Reading the cartridge to compare it with the file, please wait...",
                            "Cartridge read and compared with the file. Time: Ns",
                            "Flash finished. Time: Ns",
                            "4 of 4 sectors rewritten (0 erased, 4 programmed only), 0 left as "
                            "they were."};
    expected << check_lines << ">Success!"
             << "<hr>";
    // The line under the bar ends with the job's time.
    auto* status = w.gui.findChild<QLabel*>(QStringLiteral("progress_status"));
    QVERIFY(status);
    QVERIFY2(status->text().startsWith("Done in "), qPrintable(status->text()));
    QCOMPARE(w.parts.progress_bar->format(), QStringLiteral("Done %p%"));
    // Asked once before the erase, naming the file; nothing shown of the cartridge yet.
    QCOMPARE(w.erase_questions.size(), 1);
    QVERIFY(w.erase_questions[0].text.contains(QFileInfo(image_).fileName()));
    QVERIFY(w.erase_questions[0].text.contains("has not been read yet"));
    QCOMPARE(new_lines(w.parts), expected);
    QCOMPARE(highest_max, area_size);  // the cartridge read before the flash
    // The bar stays where the flash ended: full.
    QCOMPARE(w.parts.progress_bar->value(), w.parts.progress_bar->maximum());
    QCOMPARE(reader->stop(), 0);
    QCOMPARE(read_file(dir_.filePath("saved.bin")).left(image_size), read_file(image_));
}

void FlashWindowTest::stop_button_during_erase()
{
    const auto reader
        = plug_in({"--cart", "flash", "--busy-ms", "100", "--rom", zeros_.toStdString()});
    QVERIFY(reader->mounted());
    Window w(reader->root(), start_with({}, dir_.filePath("settings.ini")));
    w.gui.ask_file = [this](const JobKind&, const QString&) { return image_; };
    QTest::mouseClick(w.parts.flash_button, Qt::LeftButton);
    QVERIFY(reader->wait_for_log([](const LogLine& line) { return line.kind == "erase"; }));
    // The lines before the erase are on screen when the user presses Stop.
    QTRY_COMPARE(new_lines(w.parts).size(), 7);
    QTest::mouseClick(w.parts.stop_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);

    QCOMPARE(new_lines(w.parts).mid(7),
             (QStringList{Job::stop_heard_line(),
                          "The cartridge is now partly erased: flash it again before use.",
                          ">Failure!", "<hr>"}));
    QCOMPARE(count_blocks(reader->log(), "0408"), 0);
    QCOMPARE(reader->stop(), 0);
}

// The picture of an erased cartridge, then, after a flash, of the cartridge holding the game:
// the blocks the file's data reaches are the game's, drawn by the flash from what it wrote, with
// no second probe: the job's command files end with its writes.
void FlashWindowTest::flash_draws_the_picture()
{
    const auto reader = plug_in({"--cart", "flash"});
    QVERIFY(reader->mounted());
    Window w(reader->root(), start_with({}, dir_.filePath("settings.ini")));
    w.gui.ask_file = [this](const JobKind&, const QString&) { return image_; };
    QTest::mouseClick(w.parts.info_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    const CartridgeMap& map = w.parts.picture->map();
    QCOMPARE(map.game, GameBlocks::no_header);
    QCOMPARE(map.chips.size(), std::size_t(2));
    QVERIFY(!map.chips[0].blocks[0].game);
    const int info_lines = new_lines(w.parts).size();

    QTest::mouseClick(w.parts.flash_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w.parts), job_bound_ms);
    QCOMPARE(map.game, GameBlocks::file_extent);
    QCOMPARE(map.game_size, std::uint32_t(image_size));
    for (int block = 0; block < 4; ++block)
        QVERIFY(map.chips[0].blocks[std::size_t(block)].game);
    QVERIFY(!map.chips[0].blocks[4].game);
    QVERIFY(w.parts.picture->isVisibleTo(&w.gui));
    const QStringList flashed = new_lines(w.parts).mid(info_lines);
    QCOMPARE(flashed.mid(flashed.size() - 4),
             (QStringList{"check data,please wait.",
                          "Verified: the cartridge holds the file (256 KiB compared).", ">Success!",
                          "<hr>"}));
    int id_mode_commands = 0;
    for (const LogLine& line : reader->log())
        id_mode_commands
            += line.kind == "block" && line.get("code") == "0208" && line.get("value") == "90";
    QCOMPARE(id_mode_commands, 4);  // Info's probe and the flash's: two chips each
    QCOMPARE(reader->stop(), 0);
}

void FlashWindowTest::closing_the_window_during_a_flash_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

// Closing the window while a flash runs asks first. Declined, the window stays and the flash
// runs to its end. Confirmed, the job is stopped and its thread waited for before the window
// and its workers go: the erase under way ends, nothing more reaches the reader, nothing
// crashes.
void FlashWindowTest::closing_the_window_during_a_flash()
{
    QFETCH(bool, confirmed);
    const auto reader
        = plug_in({"--cart", "flash", "--busy-ms", "100", "--rom", zeros_.toStdString()});
    QVERIFY(reader->mounted());
    auto w
        = std::make_unique<Window>(reader->root(), start_with({}, dir_.filePath("settings.ini")));
    w->gui.ask_file = [this](const JobKind&, const QString&) { return image_; };
    int questions = 0;
    w->gui.ask_close_while_writing = [&questions, confirmed] {
        ++questions;
        return confirmed;
    };
    w->gui.show();
    QTest::mouseClick(w->parts.flash_button, Qt::LeftButton);
    QVERIFY(reader->wait_for_log([](const LogLine& line) { return line.kind == "erase"; }));

    QCOMPARE(w->gui.close(), confirmed);
    QCOMPARE(questions, 1);
    QCOMPARE(w->gui.isVisible(), !confirmed);
    if (!confirmed) {
        QTRY_VERIFY_WITH_TIMEOUT(idle(w->parts), job_bound_ms);
        QCOMPARE(new_lines(w->parts).mid(7),
                 (QStringList{"Erase finish. Time: Ns", "Flash finished. Time: Ns",
                              "4 of 4 sectors rewritten (4 erased, 0 programmed only), 0 left "
                              "as they were.",
                              "check data,please wait.",
                              "Verified: the cartridge holds the file (256 KiB compared).",
                              ">Success!", "<hr>"}));
        QCOMPARE(reader->log("erase").size(), std::size_t(4));  // 200000 bytes need 4 sectors
        QCOMPARE(reader->stop(), 0);
        return;
    }

    // What main() does once the window is closed and the event loop has returned.
    QVERIFY(w->gui.finish_jobs());
    w.reset();

    const std::vector<LogLine> log = reader->log();
    QVERIFY(reader->log("erase").size() < 4);
    QCOMPARE(count_blocks(log, "04F0"), 0);
    QCOMPARE(count_blocks(log, "0408"), 0);
    QCOMPARE(reader->stop(), 0);
}

int main(int argc, char** argv)
{
    harvell::test::use_own_data_folder();
    QApplication app(argc, argv);
    if (!harvell::test::fuse_available())
        return 77;
    FlashWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flash_window.moc"
