// The main window: start-up console, button patterns, job results, progress, starting and
// stopping jobs, plain job text, and closing the window while a job runs.
#include "app/cartridge_view.h"
#include "app/main_window.h"
#include "app/progress_text.h"
#include "app/vault_window.h"
#include "cartridge_maps.h"
#include "console_lines.h"
#include "fake_job.h"
#include "jobs/files/save_vault.h"
#include "jobs/session.h"
#include "os_platform.h"
#include "window_parts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <vector>

using harvell::MainWindow;

namespace {

const QStringList startup_lines = {
    QStringLiteral("<hr>"),
    QStringLiteral("Press Info to show cartridge info !"),
    QStringLiteral("Press Dump to dump cartridge rom !"),
    QStringLiteral("Press Flash to flash cartridge !"),
    QStringLiteral("<hr>"),
};

// "idle", "busy" or "stopping" (Stop pressed, the job not over yet) when the buttons show one of
// those patterns, else what they show.
QString button_pattern(const WindowParts& w)
{
    const bool commands = w.flash_button->isEnabled();
    if (!commands && !w.info_button->isEnabled() && !w.dump_button->isEnabled()
        && !w.saves_button->isEnabled() && !w.stop_button->isEnabled()
        && w.about_button->isEnabled())
        return QStringLiteral("stopping");
    if (w.info_button->isEnabled() == commands && w.dump_button->isEnabled() == commands
        && w.saves_button->isEnabled() == commands && w.stop_button->isEnabled() == !commands
        && w.about_button->isEnabled())
        return commands ? QStringLiteral("idle") : QStringLiteral("busy");
    return QStringLiteral("flash %1 info %2 dump %3 saves %4 stop %5 about %6")
        .arg(w.flash_button->isEnabled())
        .arg(w.info_button->isEnabled())
        .arg(w.dump_button->isEnabled())
        .arg(w.saves_button->isEnabled())
        .arg(w.stop_button->isEnabled())
        .arg(w.about_button->isEnabled());
}

struct Bar {
    int minimum, maximum, value;
    bool operator==(const Bar& o) const
    {
        return minimum == o.minimum && maximum == o.maximum && value == o.value;
    }
};

Bar bar(const WindowParts& w)
{
    return {w.progress_bar->minimum(), w.progress_bar->maximum(), w.progress_bar->value()};
}

// A window whose jobs are fake ones, but for Info (a FakeInfoJob when `info` is set); the file
// dialogs answer `file` (empty: cancelled).
struct Window {
    QTemporaryDir vault;  // the session's, so that no test writes into the user's own
    harvell::Session session{harvell::test::os_platform()};
    FakeScript dump_script;
    FakeScript flash_script;
    FakeScript backup_script;
    FakeScript restore_script;
    std::unique_ptr<MainWindow> gui;
    WindowParts parts;

    std::function<harvell::Job*()> info;
    int info_runs = 0;
    std::vector<bool> flash_checks;                  // the read-back check each Flash started with
    std::vector<harvell::JobRequest> dump_requests;  // what each Dump was asked
    QStringList dialog_folders;                      // where each file dialog opened
    QStringList opened_folders;                      // folders shown in the file manager
    std::vector<bool> restore_other_games;  // each restore: whether another game's was asked
    int close_questions = 0;                // times closing the window asked first
    bool close_answer = true;               // and what the user answered
    QList<harvell::EraseQuestion> erase_questions;  // asked before a job erased the cartridge
    bool erase_answer = true;                       // and what the user answered

    // `settings`: where the window remembers things; by default a file of this window's own.
    explicit Window(const QString& file = QString(), bool check_option = false,
                    const QString& settings = QString())
        : gui(new MainWindow(
            session,
            harvell::WindowOptions{
                check_option, settings.isEmpty() ? vault.filePath("settings.ini") : settings})),
          parts(*gui)
    {
        session.set_vault_folder(vault.path());
        gui->ask_file = [this, file](const harvell::JobKind&, const QString& folder) {
            dialog_folders << folder;
            return file;
        };
        gui->open_folder = [this](const QString& folder) { opened_folders << folder; };
        // The vault window closed at once, no copy restored.
        gui->show_vault = [](harvell::VaultWindow&) {};
        gui->ask_erase = [this](const harvell::EraseQuestion& question) {
            erase_questions << question;
            return erase_answer;
        };
        gui->ask_close_while_writing = [this] {
            ++close_questions;
            return close_answer;
        };
        gui->make_job = [this](const harvell::JobKind& kind, const harvell::JobRequest& request) {
            const QString verb = QString::fromLatin1(kind.verb);
            if (verb == "flash")
                flash_checks.push_back(request.check);
            if (verb == "dump")
                dump_requests.push_back(request);
            if (verb == "info")
                ++info_runs;
            if (verb == "info" && info)
                return info();
            FakeScript& script = verb == "flash" ? flash_script
                : verb == "save-backup"          ? backup_script
                : verb == "save-restore"         ? restore_script
                                                 : dump_script;
            if (verb == "save-restore")
                restore_other_games.push_back(request.other_game);
            return static_cast<harvell::Job*>(
                new FakeJob(session, request.file, script, request.other_game));
        };
    }
};

}  // namespace

Q_DECLARE_METATYPE(Bar)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startup_shows_hints_between_rules_and_idle_window()
    {
        Window w;
        QCOMPARE(console_lines(*w.parts.console), startup_lines);
        QCOMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(bar(w.parts) == (Bar{0, 1, 0}));
        QVERIFY(w.parts.console->isReadOnly());
        QCOMPARE(w.gui->windowTitle(), QStringLiteral("Harvell " HARVELL_VERSION));

        // The hint lines are rich text: the button's name bold and yellow, the rest plain.
        QTextBlock hint = w.parts.console->document()->begin();
        while (hint.isValid() && hint.text() != startup_lines[1])
            hint = hint.next();
        QVERIFY(hint.isValid());
        QTextCursor cursor(hint);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 7);  // "Press I"
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0xFF, 0xE5, 0x00));
    }

    void button_patterns_leave_bar_and_console_alone()
    {
        Window w;
        w.gui->show_progress(30, 60);
        w.gui->set_idle(false);
        QCOMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        w.gui->set_idle(true);
        QCOMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(bar(w.parts) == (Bar{0, 60, 30}));
        QCOMPARE(console_lines(*w.parts.console), startup_lines);
    }

    // The bar stays where the job ended: full after a success, where it was after a failure; a
    // phase with nothing to count (0 of 0, a moving bar) ends as an empty or a full one.
    void job_result_prints_line_and_returns_to_idle_data()
    {
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("times");
        QTest::addColumn<Bar>("progress");  // the last the job reported
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<Bar>("ended");
        const QString rule = QStringLiteral("<hr>");
        const QStringList success{QStringLiteral(">Success!"), rule};
        const QStringList failure{QStringLiteral(">Failure!"), rule};
        QTest::newRow("success") << true << 1 << Bar{0, 200, 50} << success << Bar{0, 200, 200};
        QTest::newRow("failure") << false << 1 << Bar{0, 200, 50} << failure << Bar{0, 200, 50};
        QTest::newRow("second result while idle")
            << true << 2 << Bar{0, 200, 50} << success + success << Bar{0, 200, 200};
        QTest::newRow("success, nothing counted")
            << true << 1 << Bar{0, 0, 0} << success << Bar{0, 1, 1};
        QTest::newRow("failure, nothing counted")
            << false << 1 << Bar{0, 0, 0} << failure << Bar{0, 1, 0};
    }

    void job_result_prints_line_and_returns_to_idle()
    {
        QFETCH(bool, succeeded);
        QFETCH(int, times);
        QFETCH(Bar, progress);
        QFETCH(QStringList, added);
        QFETCH(Bar, ended);
        Window w;
        w.gui->set_idle(false);
        w.gui->show_progress(progress.value, progress.maximum);
        for (int i = 0; i < times; ++i)
            w.gui->show_result(succeeded);
        QCOMPARE(console_lines(*w.parts.console), startup_lines + added);
        QVERIFY(bar(w.parts) == ended);
        QCOMPARE(button_pattern(w.parts), QStringLiteral("idle"));
    }

    // Each job starts from an empty bar and leaves it where it ended, Info too (which counts
    // nothing): a success full, a failure or a stop where it was.
    void bar_shows_where_each_job_ended_data()
    {
        QTest::addColumn<QStringList>("jobs");  // verb, then "+" for success or "-" for failure
        QTest::addColumn<Bar>("ended");
        QTest::newRow("dump") << QStringList{"dump+"} << Bar{0, 200, 200};
        QTest::newRow("failed dump") << QStringList{"dump-"} << Bar{0, 200, 50};
        QTest::newRow("stopped dump") << QStringList{"dump stopped"} << Bar{0, 200, 50};
        QTest::newRow("Info after a failed dump") << QStringList{"dump-", "info+"} << Bar{0, 1, 1};
        QTest::newRow("failed Info after a dump") << QStringList{"dump+", "info-"} << Bar{0, 1, 0};
    }

    void bar_shows_where_each_job_ended()
    {
        QFETCH(QStringList, jobs);
        QFETCH(Bar, ended);
        Window w(QStringLiteral("cart.ngp"));
        for (const QString& job : jobs) {
            const bool info = job.startsWith("info");
            w.dump_script.result = job.endsWith('+');
            w.dump_script.wait_for_stop = w.dump_script.stop_result = job.endsWith("stopped");
            w.info = [&w, job] {
                return new FakeInfoJob(w.session,
                                       job.endsWith('+') ? FakeInfoJob::Reports::color
                                                         : FakeInfoJob::Reports::nothing);
            };
            (info ? w.parts.info_button : w.parts.dump_button)->click();
            if (job.endsWith("stopped")) {
                QTRY_VERIFY(bar(w.parts) == (Bar{0, 200, 50}));
                w.parts.stop_button->click();
            }
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        }
        QVERIFY(bar(w.parts) == ended);
    }

    void progress_follows_the_bar_rules_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<Bar>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside the range") << 50 << 200 << Bar{0, 200, 50} << "25%";
        QTest::newRow("value beyond the maximum is ignored")
            << 2048 << 779 << Bar{0, 779, 30} << "3%";
        QTest::newRow("negative value is ignored") << -5 << 100 << Bar{0, 100, 30} << "30%";
        QTest::newRow("full bar") << 100 << 100 << Bar{0, 100, 100} << "100%";
        QTest::newRow("nothing to count: busy") << 0 << 0 << Bar{0, 0, 0} << "";
    }

    void progress_follows_the_bar_rules()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(Bar, expected);
        QFETCH(QString, text);
        Window w;
        w.gui->show_progress(30, 1000);
        w.gui->show_progress(done, total);
        QVERIFY(bar(w.parts) == expected);
        QCOMPARE(w.parts.progress_bar->text(), text);
    }

    // A job's line is plain text: a file name with markup or an ampersand shows as typed.
    void job_lines_are_shown_literally_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("tag") << "game <b>v2.ngp";
        QTest::newRow("rule") << "<hr>game.ngp";
        QTest::newRow("ampersand and entity") << "R&D &amp; &lt;1&gt;.ngp";
        QTest::newRow("double blank") << "two  blanks.ngp";
    }

    void job_lines_are_shown_literally()
    {
        QFETCH(QString, file);
        Window w(file);
        w.parts.dump_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        const QStringList added
            = {QStringLiteral("job ") + file, QStringLiteral(">Success!"), QStringLiteral("<hr>")};
        QCOMPARE(console_lines(*w.parts.console), startup_lines + added);
        QTextBlock line = w.parts.console->document()->lastBlock();
        while (line.isValid() && line.text() != added[0])
            line = line.previous();
        QVERIFY(line.isValid());
        QTextCursor cursor(line);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));
    }

    // A job's lines arrive in one go; each must be in view as it arrives unless the user has
    // scrolled up to read older output.
    void new_lines_stay_in_view_data()
    {
        QTest::addColumn<int>("user_action");  // a scroll bar action before the job, or -1
        QTest::addColumn<bool>("at_end");
        QTest::newRow("left alone") << -1 << true;
        QTest::newRow("scrolled up to read") << int(QAbstractSlider::SliderToMinimum) << false;
        QTest::newRow("scrolled back to the end") << int(QAbstractSlider::SliderToMaximum) << true;
    }

    void new_lines_stay_in_view()
    {
        QFETCH(int, user_action);
        QFETCH(bool, at_end);
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.more_lines = 40;
        w.gui->resize(500, 300);
        w.gui->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.gui.get()));
        QScrollBar* scroll = w.parts.console->verticalScrollBar();
        if (user_action >= 0) {
            // Enough older output to scroll in, then the user's own move.
            w.parts.dump_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
            scroll->triggerAction(QAbstractSlider::SliderToMinimum);
            if (user_action != int(QAbstractSlider::SliderToMinimum))
                scroll->triggerAction(QAbstractSlider::SliderAction(user_action));
        }
        const int before = scroll->value();

        w.parts.dump_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(scroll->maximum() > 0);
        if (at_end)
            QCOMPARE(scroll->value(), scroll->maximum());
        else
            QCOMPARE(scroll->value(), before);
    }

    // The box starts as the command line says and each Flash takes its state at the start.
    // The box starts ticked, and as the user left it at the last run; -check ticks it whatever
    // that was. Each Flash takes its state at the start.
    void verify_box_feeds_each_flash_data()
    {
        QTest::addColumn<bool>("check_option");
        QTest::newRow("started without -check") << false;
        QTest::newRow("started with -check") << true;
    }

    // The report choice is remembered and the clean one is not (the raw dump stays the
    // default); both reach the Dump job. Copy report is there once a dump made a report.
    void dump_choices_and_copy_report()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        {
            Window first(QStringLiteral("cart.ngp"), false, settings);
            QVERIFY(!first.parts.report_check->isChecked());
            QVERIFY(!first.parts.clean_check->isChecked());
            QVERIFY(!first.parts.copy_report_button->isEnabled());
            first.parts.dump_button->click();
            QTRY_COMPARE(button_pattern(first.parts), QStringLiteral("idle"));
            QVERIFY(!first.parts.copy_report_button->isEnabled());  // that run made none
            first.parts.report_check->click();
            first.parts.clean_check->click();
            first.dump_script.report = QStringLiteral("Harvell dump report\nCRC-32: 12345678\n");
            first.parts.dump_button->click();
            QTRY_COMPARE(button_pattern(first.parts), QStringLiteral("idle"));
            QCOMPARE(first.dump_requests.size(), std::size_t(2));
            QVERIFY(!first.dump_requests[0].report && !first.dump_requests[0].clean);
            QVERIFY(first.dump_requests[1].report && first.dump_requests[1].clean);
            QVERIFY(first.parts.copy_report_button->isEnabled());
            first.parts.copy_report_button->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), first.dump_script.report);
        }
        Window next(QStringLiteral("cart.ngp"), false, settings);
        QVERIFY(next.parts.report_check->isChecked());
        QVERIFY(!next.parts.clean_check->isChecked());
    }

    void verify_box_feeds_each_flash()
    {
        QFETCH(bool, check_option);
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        {
            Window first(QStringLiteral("cart.ngp"), false, settings);
            QVERIFY(first.parts.verify_check);
            QCOMPARE(first.parts.verify_check->text(), QStringLiteral("&Verify after flashing"));
            QVERIFY(first.parts.verify_check->isChecked());
            first.parts.flash_button->click();
            QTRY_COMPARE(button_pattern(first.parts), QStringLiteral("idle"));
            first.parts.verify_check->click();
            first.parts.flash_button->click();
            QTRY_COMPARE(button_pattern(first.parts), QStringLiteral("idle"));
            QCOMPARE(first.flash_checks, (std::vector<bool>{true, false}));
        }
        Window next(QStringLiteral("cart.ngp"), check_option, settings);
        QCOMPARE(next.parts.verify_check->isChecked(), check_option);
        next.parts.flash_button->click();
        QTRY_COMPARE(button_pattern(next.parts), QStringLiteral("idle"));
        QCOMPARE(next.flash_checks, std::vector<bool>{check_option});
    }

    // A first run opens the window within the screen, with room for the picture: the picture an
    // Info draws does not make it grow. Size and place are remembered for the next run, in the
    // window's settings (here a file of the test's own).
    void size_and_place_are_remembered()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Above the window's least size, with Qt 5 too.
        const QRect moved(screen.left() + 30, screen.top() + 20, 640, 500);
        {
            Window first(QString(), false, settings);
            const QSize opened = first.gui->size();
            QVERIFY(screen.width() >= opened.width() && screen.height() >= opened.height());
            QVERIFY(opened.width() > moved.width() && opened.height() > moved.height());
            first.gui->show();
            QVERIFY(QTest::qWaitForWindowExposed(first.gui.get()));
            first.info = [&first] {
                return new FakeInfoJob(first.session, FakeInfoJob::Reports::color, "Game",
                                       flash_map());
            };
            first.parts.info_button->click();
            QTRY_COMPARE(button_pattern(first.parts), QStringLiteral("idle"));
            QVERIFY(first.parts.picture->isVisible());
            QCOMPARE(first.gui->size(), opened);

            first.gui->setGeometry(moved);
            QCOMPARE(first.gui->geometry(), moved);
            QVERIFY(first.gui->close());
        }
        Window next(QString(), false, settings);
        next.gui->show();
        QVERIFY(QTest::qWaitForWindowExposed(next.gui.get()));
        QCOMPARE(next.gui->geometry(), moved);
    }

    // The picture is the last Info's: none before an Info or after one that found no chip.
    void picture_follows_info()
    {
        Window w;
        QVERIFY(!w.parts.picture->isVisibleTo(w.gui.get()));
        QVERIFY(w.parts.picture->map().empty());
        const std::pair<harvell::CartridgeMap, FakeInfoJob::Reports> infos[]
            = {{flash_map(), FakeInfoJob::Reports::color},
               {official_map(), FakeInfoJob::Reports::monochrome},
               {harvell::CartridgeMap(), FakeInfoJob::Reports::nothing}};
        for (const auto& [map, reports] : infos) {
            w.info = [&w, map = map, reports = reports] {
                return new FakeInfoJob(w.session, reports, "Game", map);
            };
            w.parts.info_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
            QCOMPARE(w.parts.picture->isVisibleTo(w.gui.get()), !map.empty());
            QCOMPARE(w.parts.picture->map().chips.size(), map.chips.size());
            QCOMPARE(w.parts.picture->map().game, map.game);
        }
    }

    // A job that wrote the cartridge draws what it left there, with no Info behind it: the
    // picture shows its map, even where there was none before; one that failed or was stopped
    // takes the picture down. Jobs that only read leave it.
    void picture_after_a_write_is_the_jobs_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("ends");  // "success", "failure" or "stop"
        QTest::addColumn<bool>("picture_before");
        QTest::addColumn<QString>("picture_after");  // "the job's", "unchanged" or "none"
        QTest::newRow("restore") << "save-restore"
                                 << "success" << true << "the job's";
        QTest::newRow("failed restore") << "save-restore"
                                        << "failure" << true << "none";
        QTest::newRow("stopped restore") << "save-restore"
                                         << "stop" << true << "none";
        QTest::newRow("flash") << "flash"
                               << "success" << true << "the job's";
        QTest::newRow("failed flash") << "flash"
                                      << "failure" << true << "none";
        QTest::newRow("stopped flash") << "flash"
                                       << "stop" << true << "none";
        QTest::newRow("dump") << "dump"
                              << "success" << true << "unchanged";
        QTest::newRow("backup") << "save-backup"
                                << "success" << true << "unchanged";
        QTest::newRow("flash, no picture yet") << "flash"
                                               << "success" << false << "the job's";
    }

    void picture_after_a_write_is_the_jobs()
    {
        QFETCH(QString, job);
        QFETCH(QString, ends);
        QFETCH(bool, picture_before);
        QFETCH(QString, picture_after);
        Window w(QStringLiteral("file"));
        // Info maps the cartridge erased at 0x1FA000; the job that writes it leaves data there.
        w.info = [&] {
            return new FakeInfoJob(w.session, FakeInfoJob::Reports::color, "Game", flash_map());
        };
        if (picture_before) {
            w.parts.info_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        }
        const QStringList before = console_lines(*w.parts.console);
        const int info_runs = w.info_runs;

        FakeScript& script = job == "flash" ? w.flash_script
            : job == "save-restore"         ? w.restore_script
            : job == "save-backup"          ? w.backup_script
                                            : w.dump_script;
        script.result = ends == "success";
        script.wait_for_stop = script.stop_result = ends == "stop";
        if (job == "flash" || job == "save-restore") {
            script.map = flash_map();
            set_saves(script.map, {0x1FA000}, harvell::SaveContent::data);
        }
        w.gui->start(*harvell::find_job_kind(job));
        if (ends == "stop") {
            // Stop once the job's line is in view: the window shows its own line at once.
            QTRY_COMPARE(console_lines(*w.parts.console).size(), before.size() + 1);
            w.parts.stop_button->click();
        }
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));

        QCOMPARE(w.info_runs, info_runs);  // no Info behind the job
        QCOMPARE(w.parts.picture->isVisibleTo(w.gui.get()), picture_after != "none");
        if (picture_after != "none")
            QCOMPARE(map_block(w.parts.picture->map(), 0x1FA000).save,
                     picture_after == "the job's" ? harvell::SaveContent::data
                                                  : harvell::SaveContent::erased);
        QStringList added{"job " + script.last_file};
        if (ends == "stop")
            added << harvell::Job::stop_heard_line();
        added << (ends == "success" ? ">Success!" : ">Failure!") << "<hr>";
        QCOMPARE(console_lines(*w.parts.console), before + added);
    }

    // A name typed without a suffix gets ".ngp"; the job's result line follows its own lines.
    void dump_gets_the_file_with_its_suffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("no suffix") << "gui_dump"
                                   << "gui_dump.ngp" << true;
        QTest::newRow("own suffix") << "game.ngc"
                                    << "game.ngc" << true;
        QTest::newRow("other suffix") << "game.bin"
                                      << "game.bin" << true;
        QTest::newRow("dot in the folder only") << "v1.2/game"
                                                << "v1.2/game.ngp" << true;
        QTest::newRow("failed") << "game.ngp"
                                << "game.ngp" << false;
    }

    void dump_gets_the_file_with_its_suffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        QFETCH(bool, succeeded);
        Window w(chosen);
        w.dump_script.result = succeeded;
        w.parts.dump_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.dump_script.last_file, target);
        const QStringList added
            = {QStringLiteral("job ") + target,
               succeeded ? QStringLiteral(">Success!") : QStringLiteral(">Failure!"),
               QStringLiteral("<hr>")};
        QCOMPARE(console_lines(*w.parts.console), startup_lines + added);
    }

    // A restore refused for another game's saves asks, naming both games; yes restores the same
    // file again with the other game allowed, no leaves it refused.
    void restore_of_another_games_saves_asks_first_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("restored all the same") << true;
        QTest::newRow("left refused") << false;
    }

    void restore_of_another_games_saves_asks_first()
    {
        QFETCH(bool, answer);
        Window w(QStringLiteral("saves.ngf"));
        w.restore_script.refuses_other_game = true;
        QStringList asked;
        w.gui->ask_restore_other_game = [&asked, answer](const harvell::OtherGame& games) {
            asked << games.file_game + " / " + games.cartridge_game;
            return answer;
        };
        w.parts.saves_button->menu()->findChild<QAction*>("save_restore_action")->trigger();
        QTRY_COMPARE(w.restore_script.ended.load(), answer ? 2 : 1);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(asked, QStringList{"OTHER GAME / CARTRIDGE GAME"});
        QCOMPARE(w.restore_other_games,
                 answer ? (std::vector<bool>{false, true}) : (std::vector<bool>{false}));
        QCOMPARE(w.restore_script.last_file, QStringLiteral("saves.ngf"));
    }

    // The suffix follows the system the last Info found; an Info that found none forgets it.
    void dump_suffix_follows_the_last_info_data()
    {
        QTest::addColumn<QList<int>>("infos");  // FakeInfoJob::Reports, in order
        QTest::addColumn<QString>("target");
        using R = FakeInfoJob::Reports;
        QTest::newRow("no Info") << QList<int>{} << "game.ngp";
        QTest::newRow("monochrome") << QList<int>{int(R::monochrome)} << "game.ngp";
        QTest::newRow("color") << QList<int>{int(R::color)} << "game.ngc";
        QTest::newRow("color, then no cartridge")
            << QList<int>{int(R::color), int(R::nothing)} << "game.ngp";
        QTest::newRow("monochrome, then color")
            << QList<int>{int(R::monochrome), int(R::color)} << "game.ngc";
    }

    void dump_suffix_follows_the_last_info()
    {
        QFETCH(QList<int>, infos);
        QFETCH(QString, target);
        Window w(QStringLiteral("game"));
        for (int reports : infos) {
            w.info = [&w, reports] {
                return new FakeInfoJob(w.session, FakeInfoJob::Reports(reports));
            };
            w.parts.info_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        }
        w.parts.dump_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.dump_script.last_file, target);
    }

    // The real save dialog proposes the game the last Info identified, safe for a file name,
    // with the system's suffix; without an identified game it proposes nothing.
    void dump_dialog_proposes_the_game_data()
    {
        QTest::addColumn<int>("reports");  // FakeInfoJob::Reports; -1: no Info
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("proposed");
        using R = FakeInfoJob::Reports;
        QTest::newRow("no Info") << -1 << QString() << QString();
        QTest::newRow("catalogue name, monochrome")
            << int(R::monochrome) << "Pocket Sports Series - Pocket Tennis (Euro, Jpn)"
            << "Pocket Sports Series - Pocket Tennis (Euro, Jpn).ngp";
        QTest::newRow("header title with unsafe characters, color")
            << int(R::color) << "../A/B\\C:D*E?F\"G<H>I|J\tK."
            << "A B C D E F G H I J K.ngc";
        QTest::newRow("nothing left of the title") << int(R::color) << " ./:. " << QString();
        QTest::newRow("no cartridge") << int(R::nothing) << QString() << QString();
    }

    void dump_dialog_proposes_the_game()
    {
        QFETCH(int, reports);
        QFETCH(QString, game);
        QFETCH(QString, proposed);
        harvell::Session session{harvell::test::os_platform()};
        QTemporaryDir settings;
        // Its own file dialogs.
        MainWindow gui(session, harvell::WindowOptions{false, settings.filePath("settings.ini")});
        const WindowParts parts(gui);
        FakeScript script;
        gui.make_job = [&](const harvell::JobKind& kind,
                           const harvell::JobRequest& request) -> harvell::Job* {
            if (kind.verb == QLatin1String("info"))
                return new FakeInfoJob(session, FakeInfoJob::Reports(reports), game);
            return new FakeJob(session, request.file, script);
        };
        if (reports >= 0) {
            parts.info_button->click();
            QTRY_COMPARE(button_pattern(parts), QStringLiteral("idle"));
        }

        // The dialog is modal inside the click: it is read and cancelled from a timer.
        QString shown = QStringLiteral("no dialog");
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&shown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shown = name ? name->text() : QStringLiteral("no name box");
            dialog->reject();
        });
        answer.start(20);
        parts.dump_button->click();
        answer.stop();
        QCOMPARE(shown, proposed);
        QCOMPARE(script.runs.load(), 0);
    }

    void jobs_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::newRow("dump") << false;
        QTest::newRow("flash") << true;
    }

    void cancelled_file_dialog_starts_nothing_data() { jobs_data(); }
    void cancelled_file_dialog_starts_nothing()
    {
        QFETCH(bool, flash);
        Window w;
        (flash ? w.parts.flash_button : w.parts.dump_button)->click();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QTest::qWait(50);
        QCOMPARE(w.dump_script.runs + w.flash_script.runs, 0);
    }

    void job_runs_with_chosen_file_until_stop_and_result_data() { jobs_data(); }
    void job_runs_with_chosen_file_until_stop_and_result()
    {
        QFETCH(bool, flash);
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.wait_for_stop = w.flash_script.wait_for_stop = true;
        FakeScript& script = flash ? w.flash_script : w.dump_script;
        FakeScript& other = flash ? w.dump_script : w.flash_script;

        (flash ? w.parts.flash_button : w.parts.dump_button)->click();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        QTRY_VERIFY(bar(w.parts) == (Bar{0, 200, 50}));
        QCOMPARE(console_lines(*w.parts.console).last(), QStringLiteral("job cart.ngp"));
        QCOMPARE(script.last_file, QStringLiteral("cart.ngp"));
        QCOMPARE(other.runs.load(), 0);

        // The stop is heard at once, before the job has ended: a job waiting for a reader that
        // does not answer can take its time.
        script.hold_after_stop = true;
        w.parts.stop_button->click();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("stopping"));  // until the result arrives
        QCOMPARE(console_lines(*w.parts.console).last(), harvell::Job::stop_heard_line());
        QTest::qWait(50);
        QCOMPARE(button_pattern(w.parts), QStringLiteral("stopping"));
        script.hold_after_stop = false;

        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(script.saw_stop);
        const QStringList added = {QStringLiteral("job cart.ngp"), harvell::Job::stop_heard_line(),
                                   QStringLiteral(">Success!"), QStringLiteral("<hr>")};
        QCOMPARE(console_lines(*w.parts.console), startup_lines + added);
        // The stop came after the job's last step: it succeeded, and the bar is full.
        QVERIFY(bar(w.parts) == (Bar{0, 200, 200}));
    }

    // Flash on a cartridge shown as one that cannot be written says why, without a file dialog.
    void flash_refused_before_the_file_dialog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("refused");
        QTest::newRow("game cartridge") << int(harvell::CartridgeType::game) << true;
        QTest::newRow("sold with its game") << int(harvell::CartridgeType::sold_with_game) << true;
        QTest::newRow("flash cartridge") << int(harvell::CartridgeType::flash) << false;
    }
    void flash_refused_before_the_file_dialog()
    {
        QFETCH(int, type);
        QFETCH(bool, refused);
        Window w(QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"));
        w.info = [&w, type] {
            auto* job
                = new FakeInfoJob(w.session, FakeInfoJob::Reports::color, "Game", flash_map());
            job->cartridge = harvell::CartridgeType(type);
            return job;
        };
        w.parts.info_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        const int before = console_lines(*w.parts.console).size();
        w.parts.flash_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.dialog_folders.isEmpty(), refused);
        QCOMPARE(w.erase_questions.size(), refused ? 0 : 1);
        QTRY_COMPARE(w.flash_script.runs.load(), refused ? 0 : 1);
        if (refused) {
            const QStringList added = console_lines(*w.parts.console).mid(before);
            QCOMPARE(added.size(), 2);
            QVERIFY2(added[0].contains("Flash needs a rewritable flash cartridge."),
                     qPrintable(added[0]));
            QCOMPARE(added[1], QStringLiteral("<hr>"));
        }
    }

    // Flash and a restore ask first, naming the file; Cancel starts no job.
    void erasing_jobs_ask_first_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("answer");
        QTest::newRow("flash, cancelled") << true << false;
        QTest::newRow("flash, confirmed") << true << true;
        QTest::newRow("restore, cancelled") << false << false;
        QTest::newRow("restore, confirmed") << false << true;
    }
    void erasing_jobs_ask_first()
    {
        QFETCH(bool, flash);
        QFETCH(bool, answer);
        QTemporaryDir dir;
        // One record of four bytes at the console's address of chip 0's block 0x1F8000.
        const QString saves = dir.filePath("saves.ngf");
        QFile ngf(saves);
        QVERIFY(ngf.open(QIODevice::WriteOnly));
        ngf.write(QByteArray::fromHex("53000100140000000080"
                                      "3f000400000001020304"));
        ngf.close();
        const QString file
            = flash ? QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp") : saves;
        Window w(file);
        w.erase_answer = answer;
        if (flash)
            w.parts.flash_button->click();
        else
            w.gui->findChild<QAction*>(QStringLiteral("save_restore_action"))->trigger();
        FakeScript& script = flash ? w.flash_script : w.restore_script;
        QCOMPARE(w.erase_questions.size(), 1);
        QVERIFY2(w.erase_questions[0].text.contains(QFileInfo(file).fileName()),
                 qPrintable(w.erase_questions[0].text));
        QVERIFY2(w.erase_questions[0].text.contains("has not been read yet"),
                 qPrintable(w.erase_questions[0].text));
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QTest::qWait(50);
        QCOMPARE(script.runs.load(), answer ? 1 : 0);
        if (!answer)
            QCOMPARE(console_lines(*w.parts.console).mid(startup_lines.size()),
                     (QStringList{"Cancelled: nothing was erased or written.", "<hr>"}));
    }

    // A job that finds another cartridge than the one shown ends without touching it; the
    // window shows the new one (an Info) and asks again.
    void another_cartridge_is_shown_and_asked_about_again()
    {
        Window w(QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"));
        w.info = [&w] {
            return new FakeInfoJob(w.session, FakeInfoJob::Reports::color, "Game", flash_map());
        };
        w.parts.info_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        w.flash_script.changed_cartridge = 1;
        w.parts.flash_button->click();
        QTRY_COMPARE(w.info_runs, 2);
        QTRY_COMPARE(w.erase_questions.size(), 2);
        QTRY_COMPARE(w.flash_script.runs.load(), 2);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.flash_script.last_file,
                 QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"));
    }

    // The bar names the phase under way and the line under it says how far it is; at the end
    // both say how the job ended, and a bar that did not end well looks different.
    void progress_names_the_phase_and_the_end_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("line");
        QTest::newRow("done") << false << true << "Done %p%"
                              << "Done in ";
        QTest::newRow("failed") << false << false << "Failed at %p%"
                                << "Failed after ";
        QTest::newRow("stopped") << true << false << "Stopped at %p%"
                                 << "Stopped after ";
    }
    void progress_names_the_phase_and_the_end()
    {
        QFETCH(bool, stop);
        QFETCH(bool, result);
        QFETCH(QString, bar);
        QFETCH(QString, line);
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.wait_for_stop = true;
        w.dump_script.result = result;
        w.dump_script.stop_result = true;
        auto* status = w.gui->findChild<QLabel*>(QStringLiteral("progress_status"));
        QVERIFY(status);
        const QString normal = w.parts.progress_bar->styleSheet();
        w.parts.dump_button->click();
        QTRY_COMPARE(w.parts.progress_bar->format(), QStringLiteral("Writing %p%"));
        QTRY_VERIFY2(status->text().startsWith("Writing: "), qPrintable(status->text()));
        if (stop)
            w.parts.stop_button->click();
        else
            w.dump_script.wait_for_stop = false;
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.parts.progress_bar->format(), bar);
        QVERIFY2(status->text().startsWith(line), qPrintable(status->text()));
        QCOMPARE(w.parts.progress_bar->styleSheet() == normal, result);
        // The next job starts with a plain bar. Its phase counted to the whole, the line says
        // so, not the end's mark in units of no phase (100 of 100).
        w.dump_script.wait_for_stop = true;
        w.dump_script.whole_phase = true;
        w.parts.dump_button->click();
        QCOMPARE(w.parts.progress_bar->styleSheet(), normal);
        QTRY_COMPARE(w.parts.progress_bar->maximum(), 100);
        QCOMPARE(status->text(),
                 harvell::progress_line(harvell::JobPhase::writing, 200 * 1024, 200 * 1024, 0));
        w.parts.stop_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
    }

    // A drive that comes starts a quiet Info: the status area and the picture show what it
    // found, the console only that a reader came. A drive change that leaves the reader sends
    // nothing; once it is gone, the status says so and the picture is taken down.
    void drive_changes_show_the_reader_coming_and_going()
    {
        QTemporaryDir drive;
        const QString status_file = drive.filePath(QStringLiteral("V-DRIVER.DMP"));
        QVERIFY(QFile(status_file).open(QIODevice::WriteOnly));
        Window w;
        std::atomic<bool> reading{true};
        w.info = [&w, &drive, &reading] {
            auto* job
                = new FakeInfoJob(w.session, FakeInfoJob::Reports::color, "GAME", flash_map());
            job->reader_folder = drive.path();
            job->reading = &reading;
            return job;
        };
        auto* status = w.gui->findChild<QLabel*>(QStringLiteral("reader_status"));
        QVERIFY(status);
        w.gui->drives_changed();
        // The read of how far the game reaches takes seconds: the status says what it waits for.
        QTRY_COMPARE(status->text(),
                     QStringLiteral("A reader came: reading how far the game on its cartridge "
                                    "reaches (Esc stops)..."));
        reading = false;
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(w.info_runs, 1);
        QCOMPARE(status->text().split('\n').first(), "Reader NGP-FAKE at " + drive.path());
        QVERIFY(w.parts.picture->isVisibleTo(w.gui.get()));
        QCOMPARE(console_lines(*w.parts.console).mid(startup_lines.size()),
                 (QStringList{"Reader found at " + drive.path() + ".", "<hr>"}));

        w.gui->drives_changed();  // another drive
        QTest::qWait(50);
        QCOMPARE(w.info_runs, 1);

        QVERIFY(QFile::remove(status_file));
        w.gui->drives_changed();
        QCOMPARE(status->text(), "The reader at " + drive.path() + " was removed.");
        QVERIFY(!w.parts.picture->isVisibleTo(w.gui.get()));
        QCOMPARE(w.info_runs, 1);
        QCOMPARE(console_lines(*w.parts.console).mid(startup_lines.size() + 2),
                 (QStringList{"The reader at " + drive.path() + " was removed.", "<hr>"}));

        // No reader shown: the next change looks again.
        w.gui->drives_changed();
        QTRY_COMPARE(w.info_runs, 2);
    }

    // A drive that comes while a job runs is looked at once the job has ended.
    void drive_change_during_a_job_waits_for_it()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.info = [&w] { return new FakeInfoJob(w.session, FakeInfoJob::Reports::nothing); };
        w.dump_script.wait_for_stop = true;
        w.parts.dump_button->click();
        w.gui->drives_changed();
        QTest::qWait(50);
        QCOMPARE(w.info_runs, 0);
        w.parts.stop_button->click();
        QTRY_COMPARE(w.info_runs, 1);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        auto* status = w.gui->findChild<QLabel*>(QStringLiteral("reader_status"));
        QCOMPARE(status->text(), QStringLiteral("No reader: plug one in, and it is shown here."));
    }

    // Every run is a job of its own: a Dump pressed as soon as the window is idle starts, and
    // a Stop pressed during an earlier run does not reach it.
    void next_job_starts_right_after_the_result()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.wait_for_stop = true;
        w.parts.dump_button->click();
        w.parts.stop_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        w.dump_script.wait_for_stop = false;
        w.parts.dump_button->click();
        QTRY_COMPARE(w.dump_script.ended.load(), 2);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(!w.dump_script.saw_stop);
    }

    // Tab goes through the enabled parts in the order they are read; Esc is Stop.
    void keyboard_reaches_the_buttons_and_esc_stops()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.wait_for_stop = true;
        w.gui->show();
        QApplication::setActiveWindow(w.gui.get());
        QVERIFY(QTest::qWaitForWindowActive(w.gui.get()));
        const auto tab_through = [](int count) {
            QStringList names;
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };

        w.parts.console->setFocus();
        // Copy report is left out until a dump made a report.
        QCOMPARE(tab_through(9),
                 (QStringList{"info_button", "dump_button", "flash_button", "about_button",
                              "saves_button", "verify_check", "report_check", "clean_check",
                              "console"}));

        w.parts.dump_button->click();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        w.parts.console->setFocus();
        QCOMPARE(tab_through(9),
                 (QStringList{"about_button", "verify_check", "report_check", "clean_check",
                              "stop_button", "console", "about_button", "verify_check",
                              "report_check"}));

        QTest::keyClick(w.parts.console, Qt::Key_Escape);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(w.dump_script.saw_stop);
    }

    // The focus stays on the button that started a job: Space after an Info runs Info again,
    // not About. The shortcuts start their jobs.
    void focus_stays_on_the_starting_button_and_shortcuts_start_jobs()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.info = [&w] { return new FakeInfoJob(w.session, FakeInfoJob::Reports::nothing); };
        w.gui->show();
        QApplication::setActiveWindow(w.gui.get());
        QVERIFY(QTest::qWaitForWindowActive(w.gui.get()));
        w.parts.info_button->setFocus();
        QTest::keyClick(w.parts.info_button, Qt::Key_Space);
        QTRY_COMPARE(w.info_runs, 1);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(QApplication::focusWidget(), w.parts.info_button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(w.info_runs, 2);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));

        const std::pair<Qt::Key, FakeScript*> keys[] = {{Qt::Key_D, &w.dump_script},
                                                        {Qt::Key_F, &w.flash_script},
                                                        {Qt::Key_B, &w.backup_script},
                                                        {Qt::Key_R, &w.restore_script}};
        for (const auto& [key, script] : keys) {
            QTest::keyClick(w.gui.get(), key, Qt::ControlModifier);
            QTRY_COMPARE(script->runs.load(), 1);
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        }
        QTest::keyClick(w.gui.get(), Qt::Key_I, Qt::ControlModifier);
        QTRY_COMPARE(w.info_runs, 3);
    }

    // The menu bar: File holds Dump, Flash, the recent files and Quit; Saves is the Saves
    // button's own menu; Help the manual and About. Its job entries are off while a job runs.
    void menu_bar_holds_the_jobs()
    {
        Window w(QStringLiteral("cart.ngp"));
        auto* bar = w.gui->findChild<QMenuBar*>(QStringLiteral("menu_bar"));
        QVERIFY(bar);
        QStringList titles;
        for (QAction* action : bar->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList{"&File", "&Saves", "&Help"}));
        QCOMPARE(bar->actions()[1]->menu(), w.parts.saves_button->menu());
        auto* file = w.gui->findChild<QMenu*>(QStringLiteral("file_menu"));
        QStringList entries;
        for (QAction* action : file->actions())
            if (!action->isSeparator())
                entries << action->text();
        QCOMPARE(entries, (QStringList{"&Dump...", "&Flash...", "&Recent files", "&Quit"}));

        w.flash_script.wait_for_stop = true;
        auto* flash = w.gui->findChild<QAction*>(QStringLiteral("flash_menu_action"));
        flash->trigger();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        QVERIFY(!flash->isEnabled());
        QVERIFY(!w.gui->findChild<QAction*>(QStringLiteral("dump_menu_action"))->isEnabled());
        w.parts.stop_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(flash->isEnabled());
        QCOMPARE(w.flash_script.last_file, QStringLiteral("cart.ngp"));

        // The test program has no README beside it: the manual is the manual page.
        auto* manual = w.gui->findChild<QAction*>(QStringLiteral("manual_action"));
        QVERIFY(!manual->isEnabled());
    }

    // A dropped file, or one named on the command line, goes through the same questions as the
    // buttons: a ROM file to Flash, a save file to a restore, anything else to neither.
    void dropped_files_are_offered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("job");  // empty: none
        QTest::newRow("a ROM file") << "game.ngp"
                                    << "flash";
        QTest::newRow("a Color ROM file, upper case") << "GAME.NGC"
                                                      << "flash";
        QTest::newRow("a save file") << "saves.ngf"
                                     << "save-restore";
        QTest::newRow("something else") << "notes.txt" << QString();
    }
    void dropped_files_are_offered()
    {
        QFETCH(QString, name);
        QFETCH(QString, job);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        // A valid save file of one record, and for the others bytes the preview reads.
        written.write(name.endsWith("ngf") ? QByteArray::fromHex("53000100140000000080"
                                                                 "3f000400000001020304")
                                           : QByteArray(4096, '\0'));
        written.close();
        Window w;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(w.gui.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.gui.get(), &drop);
        FakeScript& script = job == "flash" ? w.flash_script : w.restore_script;
        if (job.isEmpty()) {
            QTRY_VERIFY(
                console_lines(*w.parts.console).join('\n').contains("is neither a ROM file"));
            QCOMPARE(w.flash_script.runs + w.restore_script.runs, 0);
            return;
        }
        QTRY_COMPARE(script.runs.load(), 1);
        QCOMPARE(script.last_file, file);
        QCOMPARE(w.erase_questions.size(), 1);
        QVERIFY(w.dialog_folders.isEmpty());
    }

    // harvell FILE is offered as the window starts, while its first look at the reader may be
    // under way: it waits for that job and is asked about then.
    void a_file_offered_during_a_job_waits_for_it()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.dump_script.wait_for_stop = true;
        w.parts.dump_button->click();
        w.gui->offer_file(QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp"));
        QTest::qWait(50);
        QCOMPARE(w.erase_questions.size(), 0);
        w.parts.stop_button->click();
        QTRY_COMPARE(w.flash_script.runs.load(), 1);
        QCOMPARE(w.erase_questions.size(), 1);
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
    }

    // Each file dialog opens where a file of its kind was last chosen, also in the next run;
    // the files flashed are in File > Recent files.
    void file_dialogs_remember_their_folders()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        QVERIFY(QDir(dir.path()).mkpath("roms"));
        const QString rom = dir.filePath("roms/cart.ngp");
        {
            Window w(rom, false, settings);
            w.parts.flash_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
            w.parts.dump_button->click();
            QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
            QCOMPARE(w.dialog_folders, (QStringList{QDir::homePath(), QDir::homePath()}));
        }
        Window next(rom, false, settings);
        next.parts.flash_button->click();
        QTRY_COMPARE(button_pattern(next.parts), QStringLiteral("idle"));
        next.gui->findChild<QAction*>(QStringLiteral("save_backup_action"))->trigger();
        QTRY_COMPARE(button_pattern(next.parts), QStringLiteral("idle"));
        QCOMPARE(next.dialog_folders, (QStringList{dir.filePath("roms"), QDir::homePath()}));
        auto* recent = next.gui->findChild<QMenu*>(QStringLiteral("recent_menu"));
        QVERIFY(recent);
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);
        QCOMPARE(recent->actions()[0]->text(), QDir::toNativeSeparators(rom));
    }

    // The Saves button's menu, popped up and chosen from with the keyboard as a user does: each
    // entry asks for its file and runs its job like the other file jobs; a backup's file gets
    // the .ngf suffix when the user types none.
    void saves_menu_runs_its_jobs_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("back up") << 0 << QStringLiteral("saves") << QStringLiteral("saves.ngf");
        QTest::newRow("restore") << 1 << QStringLiteral("saves") << QStringLiteral("saves");
    }

    void saves_menu_runs_its_jobs()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        Window w(typed);
        w.gui->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.gui.get()));
        FakeScript& script = entry == 0 ? w.backup_script : w.restore_script;
        FakeScript& other = entry == 0 ? w.restore_script : w.backup_script;
        script.wait_for_stop = true;

        QMenu* menu = w.parts.saves_button->menu();
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        QCOMPARE(entries,
                 (QStringList{"Back up saves...", "Restore saves...", "", "Vault...",
                              "Restore from the vault...", "Open the vault folder"}));

        // The menu runs its own loop once shown; the keys reach it from there.
        QTimer::singleShot(0, menu, [menu, entry] {
            QTRY_VERIFY(menu->isVisible());
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        w.parts.saves_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        QTRY_VERIFY(bar(w.parts) == (Bar{0, 200, 50}));
        QCOMPARE(script.last_file, file);
        QCOMPARE(other.runs.load(), 0);

        w.parts.stop_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(script.saw_stop);
        const QStringList added = {"job " + file, harvell::Job::stop_heard_line(),
                                   QStringLiteral(">Success!"), QStringLiteral("<hr>")};
        QCOMPARE(console_lines(*w.parts.console), startup_lines + added);
    }

    // The vault's entries: Vault... opens the vault window on no copy; Restore from the vault...
    // opens it on the newest copy of the game the last Info found (on none before an Info), and
    // the copy restored there goes to the restore job as a file chosen in its dialog would; Open
    // the vault folder shows the folder and names it.
    void saves_menu_reaches_the_vault()
    {
        Window w(QStringLiteral("saves.ngf"));
        const QTemporaryDir& vault = w.vault;
        const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
        const harvell::SaveGame delta{"Delta Warp (Jpn)", 0, "Delta Warp (Jpn)"};
        const harvell::SaveVault kept(vault.path());
        kept.keep({delta, noon, harvell::MadeBy::flash, "/a.ngp", {}}, "older");
        const QString newest
            = kept.keep({delta, noon.addSecs(1), harvell::MadeBy::flash, "/a.ngp", {}}, "newer")
                  .path;
        auto* browse = w.gui->findChild<QAction*>(QStringLiteral("vault_action"));
        auto* restore = w.gui->findChild<QAction*>(QStringLiteral("restore_from_vault_action"));
        auto* open = w.gui->findChild<QAction*>(QStringLiteral("open_vault_folder_action"));
        QVERIFY(browse && restore && open);
        QCOMPARE(restore->text(), QStringLiteral("Restore from the vault..."));
        QStringList opened_on;  // the copy each vault window opened on
        bool restore_it = false;
        w.gui->show_vault = [&](harvell::VaultWindow& window) {
            opened_on << (window.selected() ? window.selected()->path : QString());
            if (restore_it)
                window.findChild<QPushButton*>(QStringLiteral("vault_restore_button"))->click();
        };

        browse->trigger();
        restore->trigger();
        QCOMPARE(opened_on, (QStringList{QString(), QString()}));
        QCOMPARE(w.restore_script.runs.load(), 0);
        w.info = [&w] {
            return new FakeInfoJob(w.session, FakeInfoJob::Reports::monochrome, "Delta Warp (Jpn)");
        };
        w.parts.info_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        restore_it = true;
        restore->trigger();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QCOMPARE(opened_on.last(), newest);
        QCOMPARE(w.restore_script.runs.load(), 1);
        QCOMPARE(w.restore_script.last_file, newest);
        QVERIFY(w.dialog_folders.isEmpty());  // no file dialog on the way

        open->trigger();
        QCOMPARE(w.opened_folders, QStringList{vault.path()});
        QCOMPARE(console_lines(*w.parts.console).last(),
                 "The vault, where jobs keep the saves they are about to erase, is "
                     + QDir::toNativeSeparators(vault.path()) + ".");
    }

    void saves_menu_cancelled_starts_nothing()
    {
        Window w;
        for (QAction* action : w.parts.saves_button->menu()->actions())
            action->trigger();
        QCOMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QTest::qWait(50);
        QCOMPARE(w.backup_script.runs + w.restore_script.runs, 0);
    }

    void closing_the_window_stops_the_job_and_waits_for_it_data()
    {
        QTest::addColumn<QString>("job");  // the verb of the job under way
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("finish_after_loop");
        const std::pair<const char*, bool> jobs[]
            = {{"dump", false}, {"flash", true}, {"save-backup", false}, {"save-restore", true}};
        for (const auto& [job, asks] : jobs) {
            QTest::addRow("%s, as at program end", job) << job << asks << true;
            QTest::addRow("%s, window destroyed at once", job) << job << asks << false;
        }
    }

    // Only a job that writes the cartridge asks before the window closes: stopping it leaves
    // the cartridge to be written again.
    void closing_the_window_stops_the_job_and_waits_for_it()
    {
        QFETCH(QString, job);
        QFETCH(bool, asks);
        QFETCH(bool, finish_after_loop);
        Window w(QStringLiteral("cart.ngp"));
        FakeScript& script = job == "flash" ? w.flash_script
            : job == "save-backup"          ? w.backup_script
            : job == "save-restore"         ? w.restore_script
                                            : w.dump_script;
        script.wait_for_stop = true;
        w.gui->show();
        w.gui->start(*harvell::find_job_kind(job));
        QTRY_COMPARE(script.runs.load(), 1);

        // Closing the last window ends the event loop, as in main().
        QTimer::singleShot(0, w.gui.get(), &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(w.close_questions, asks ? 1 : 0);
        QCOMPARE(script.ended.load(), 0);  // nothing stopped it yet
        if (finish_after_loop)
            QVERIFY(w.gui->finish_jobs());
        else
            w.gui.reset();
        QCOMPARE(script.ended.load(), 1);
        QVERIFY(script.saw_stop);
    }

    // Declined, the question leaves the window open and the flash running; once the flash is
    // over the window closes without a question, as it does when idle.
    void declined_close_keeps_the_flash_running()
    {
        Window w(QStringLiteral("cart.ngp"));
        w.close_answer = false;
        w.flash_script.wait_for_stop = true;
        w.gui->show();
        w.parts.flash_button->click();
        QTRY_COMPARE(w.flash_script.runs.load(), 1);

        QVERIFY(!w.gui->close());
        QCOMPARE(w.close_questions, 1);
        QVERIFY(w.gui->isVisible());
        QCOMPARE(button_pattern(w.parts), QStringLiteral("busy"));
        QTest::qWait(50);
        QVERIFY(!w.flash_script.saw_stop);

        w.parts.stop_button->click();
        QTRY_COMPARE(button_pattern(w.parts), QStringLiteral("idle"));
        QVERIFY(w.gui->close());
        QCOMPARE(w.close_questions, 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
