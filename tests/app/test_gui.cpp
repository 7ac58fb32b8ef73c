// The main window: start-up console, button patterns, job results, progress, starting and
// stopping jobs, and closing the window while a job runs.
#include "app/console.h"
#include "app/gui.h"
#include "console_lines.h"
#include "fake_job.h"

#include <QApplication>
#include <QColor>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include <memory>

using harvell::DumpThread;
using harvell::FlashThread;
using harvell::Gui;

namespace {

// Drives a real main window whose two workers are fakes, pressing its buttons and reading back the
// console, the progress bar and the button states. These five lines are what a new window's
// console holds, so later tests expect them followed by whatever a job added. A click starts a
// worker in its own thread and its reports arrive through the event loop, so results are awaited
// with the QTRY macros. What a click changes directly is compared at once.
const QStringList startup_lines = {
    QStringLiteral("<hr>"),
    QStringLiteral("Press Info to show cartridge info !"),
    QStringLiteral("Press Dump to dump cartridge rom !"),
    QStringLiteral("Press Flash to flash cartridge !"),
    QStringLiteral("<hr>"),
};

// "idle" or "busy" when the buttons show one of the two patterns, else what they show.
QString button_pattern(const Gui& gui)
{
    // Flash stands for the three command buttons: Info and Dump must agree with it, Stop must be
    // its opposite, and About stays enabled in both patterns.
    const bool commands = gui.flash_button->isEnabled();
    if (gui.info_button->isEnabled() == commands && gui.dump_button->isEnabled() == commands
        && gui.stop_button->isEnabled() == !commands && gui.about_button->isEnabled())
        return commands ? QStringLiteral("idle") : QStringLiteral("busy");
    // A mixture comes back spelled out, so a failed comparison prints the state of each button.
    return QStringLiteral("flash %1 info %2 dump %3 stop %4 about %5")
        .arg(gui.flash_button->isEnabled())
        .arg(gui.info_button->isEnabled())
        .arg(gui.dump_button->isEnabled())
        .arg(gui.stop_button->isEnabled())
        .arg(gui.about_button->isEnabled());
}

// The bar's range and value as one unit, so a test cannot check the value and forget the range it
// belongs to.
struct Bar {
    int minimum, maximum, value;
    bool operator==(const Bar& o) const
    {
        return minimum == o.minimum && maximum == o.maximum && value == o.value;
    }
};

Bar bar(const Gui& gui)
{
    return {gui.progress_bar->minimum(), gui.progress_bar->maximum(), gui.progress_bar->value()};
}

// A window with fake workers; the file dialogs answer `file` (empty: cancelled).
struct Window {
    // No delete here: the window is handed both workers, and the closing test relies on the worker
    // being destroyed along with it.
    FakeJob<DumpThread>* dump = new FakeJob<DumpThread>;
    FakeJob<FlashThread>* flash = new FakeJob<FlashThread>;
    // Declared after the workers because members are initialised in this order, and the
    // constructor passes both pointers on.
    std::unique_ptr<Gui> gui;

    explicit Window(const QString& file = QString())
        : gui(new Gui(nullptr, dump, flash))
    {
        // Replaces the dialog, which would otherwise wait for a user. The name is captured by
        // value, since the constructor's argument is gone by the time a button is pressed.
        gui->ask_dump_file = [file] { return file; };
        gui->ask_flash_file = [file] { return file; };
    }
};

}  // namespace

// Lets the progress table hold a Bar in its "expected" column.
Q_DECLARE_METATYPE(Bar)

class TestGui : public QObject {
    Q_OBJECT
private slots:
    void startup_shows_hints_between_rules_and_idle_window()
    {
        Window w;
        QCOMPARE(console_lines(*w.gui->console), startup_lines);
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
        QVERIFY(bar(*w.gui) == (Bar{0, 1, 0}));
        QCOMPARE(w.gui->windowTitle(), QStringLiteral("Harvell 1.0 build 160916"));

        // The hint lines are rich text: the button's name bold and yellow, the rest plain.
        QTextBlock hint = w.gui->console->document()->begin();
        // Finds the hint by its text, so the test does not depend on how many text blocks the rule
        // above it takes up.
        while (hint.isValid() && hint.text() != startup_lines[1])
            hint = hint.next();
        QVERIFY(hint.isValid());
        QTextCursor cursor(hint);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 7);  // "Press I"
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0xFF, 0xE5, 0x00));
    }

    void console_has_its_blue_background_and_stays_read_only()
    {
        Window w;
        QCOMPARE(w.gui->console->palette().color(QPalette::Active, QPalette::Base),
                 QColor(112, 146, 190));
        // Checked for the disabled state as well, where a style's own palette could otherwise show
        // through.
        QCOMPARE(w.gui->console->palette().color(QPalette::Disabled, QPalette::Base),
                 QColor(112, 146, 190));
        QVERIFY(w.gui->console->isReadOnly());
        // family() returns the name that was asked for, not the font found, so this holds on a
        // system without Courier.
        QCOMPARE(w.gui->console->font().family(), QStringLiteral("Courier"));
        QCOMPARE(w.gui->console->font().pointSize(), 9);
    }

    void button_patterns_leave_bar_and_console_alone()
    {
        Window w;
        // Moves the bar off its idle state first; from 0 of 1, a pattern change that reset it
        // would go unnoticed.
        w.gui->setProgress(30, 60);
        w.gui->setEnabledButtons(false);
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("busy"));
        w.gui->setEnabledButtons(true);
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
        QVERIFY(bar(*w.gui) == (Bar{0, 60, 30}));
        QCOMPARE(console_lines(*w.gui->console), startup_lines);
    }

    void job_result_prints_line_and_returns_to_idle_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("added");
        const QString rule = QStringLiteral("<hr>");
        QTest::newRow("success") << 1 << 1 << QStringList{QStringLiteral(">Success!"), rule};
        QTest::newRow("failure") << 0 << 1 << QStringList{QStringLiteral(">Failure!"), rule};
        // Only 1 and 0 have a line of their own; other values, negative ones included, still print
        // the rule and end the job.
        QTest::newRow("2: rule only") << 2 << 1 << QStringList{rule};
        QTest::newRow("-1: rule only") << -1 << 1 << QStringList{rule};
        QTest::newRow("second result while idle")
            << 1 << 2
            << QStringList{QStringLiteral(">Success!"), rule, QStringLiteral(">Success!"), rule};
    }

    void job_result_prints_line_and_returns_to_idle()
    {
        QFETCH(int, err);
        QFETCH(int, times);
        QFETCH(QStringList, added);
        Window w;
        // Starts from a running job's state, busy and a quarter full, so that the return to idle
        // is a real change.
        w.gui->setEnabledButtons(false);
        w.gui->setProgress(50, 200);
        for (int i = 0; i < times; ++i)
            w.gui->print_error(err);
        QCOMPARE(console_lines(*w.gui->console), startup_lines + added);
        QVERIFY(bar(*w.gui) == (Bar{0, 1, 0}));
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
    }

    void progress_follows_the_bar_rules_data()
    {
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("max");
        QTest::addColumn<Bar>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside the range") << 50 << 200 << Bar{0, 200, 50} << "25%";
        // The new range is taken though the value is not: 30 stays, and 30 of 779 is 3.85 percent,
        // shown cut down to 3.
        QTest::newRow("value beyond the maximum is ignored")
            << 2048 << 779 << Bar{0, 779, 30} << "3%";
        QTest::newRow("negative value is ignored") << -5 << 100 << Bar{0, 100, 30} << "30%";
        // The maximum itself is still a valid value.
        QTest::newRow("full bar") << 100 << 100 << Bar{0, 100, 100} << "100%";
    }

    void progress_follows_the_bar_rules()
    {
        QFETCH(int, ile);
        QFETCH(int, max);
        QFETCH(Bar, expected);
        QFETCH(QString, text);
        Window w;
        // Leaves a known value behind for the rows whose value is ignored. 30 fits in each of the
        // ranges that follow, so narrowing the range does not disturb it.
        w.gui->setProgress(30, 1000);
        w.gui->setProgress(ile, max);
        QVERIFY(bar(*w.gui) == expected);
        QCOMPARE(w.gui->progress_bar->text(), text);
    }

    void canceled_empties_the_console()
    {
        Window w;
        // The startup hints go too, and the buttons remain idle.
        w.gui->canceled();
        QVERIFY(w.gui->console->toPlainText().isEmpty());
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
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
        (flash ? w.gui->flash_button : w.gui->dump_button)->click();
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
        QVERIFY(!w.dump->isRunning() && !w.flash->isRunning());
        // Counting runs also catches a worker that started and had already finished when
        // isRunning() was asked.
        QCOMPARE(w.dump->runs + w.flash->runs, 0);
    }

    void job_runs_with_chosen_file_until_stop_and_result_data() { jobs_data(); }
    void job_runs_with_chosen_file_until_stop_and_result()
    {
        QFETCH(bool, flash);
        Window w(QStringLiteral("cart.ngp"));
        // Keeps the job running until Stop, so the busy state can be examined without racing
        // against its end.
        w.dump->wait_for_stop = w.flash->wait_for_stop = true;
        // The two fakes are unrelated pointer types, so one arm is cast to the common base to give
        // the conditional a type.
        harvell::JobThread* worker = flash ? static_cast<harvell::JobThread*>(w.flash) : w.dump;
        harvell::JobThread* other = flash ? static_cast<harvell::JobThread*>(w.dump) : w.flash;

        (flash ? w.gui->flash_button : w.gui->dump_button)->click();
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("busy"));
        QCOMPARE(worker->file_name, QStringLiteral("cart.ngp"));
        QVERIFY(other->file_name.isEmpty());
        // Waits for the fake's report of 50 out of 200 to cross from the worker's thread.
        QTRY_VERIFY(bar(*w.gui) == (Bar{0, 200, 50}));
        QCOMPARE(console_lines(*w.gui->console).last(), QStringLiteral("job cart.ngp"));

        w.gui->stop_button->click();
        QCOMPARE(button_pattern(*w.gui), QStringLiteral("busy"));  // until the result arrives
        // Stop raises the flag of both workers, not just of the one that is running.
        QCOMPARE(w.dump->cancel_flag.load(), 1);
        QCOMPARE(w.flash->cancel_flag.load(), 1);

        QTRY_COMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
        const QStringList added
            = {QStringLiteral("job cart.ngp"), QStringLiteral(">Success!"), QStringLiteral("<hr>")};
        QCOMPARE(console_lines(*w.gui->console), startup_lines + added);
        QVERIFY(bar(*w.gui) == (Bar{0, 1, 0}));
        // The idle pattern follows the result, which comes before the thread ends, so the thread
        // is still given time to finish.
        QVERIFY(worker->wait(5000));
    }

    // The result is emitted before run() returns; a Dump pressed in between must still start.
    void next_job_starts_right_after_the_result()
    {
        Window w(QStringLiteral("cart.ngp"));
        // Keeps the thread alive for 200 ms after its result, so the second press comes while the
        // first run has not yet returned.
        w.dump->linger_ms = 200;
        w.gui->dump_button->click();
        QTRY_COMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
        w.gui->dump_button->click();
        // The second run may have to wait for the first to return, so the count is awaited, not
        // read at once.
        QTRY_COMPARE(w.dump->runs.load(), 2);
        QTRY_COMPARE(button_pattern(*w.gui), QStringLiteral("idle"));
    }

    void closing_the_window_stops_the_job_and_waits_for_it_data()
    {
        QTest::addColumn<bool>("finish_after_loop");
        QTest::newRow("as at program end") << true;
        QTest::newRow("window destroyed at once") << false;
    }

    void closing_the_window_stops_the_job_and_waits_for_it()
    {
        QFETCH(bool, finish_after_loop);
        // Lives outside the inner block because the worker writes to it while the window is being
        // destroyed.
        bool finished_at_destruction = false;
        {
            Window w(QStringLiteral("cart.ngp"));
            // The job ends only when asked to, so a window that merely waited for it would hang
            // here.
            w.dump->wait_for_stop = true;
            w.dump->finished_at_destruction = &finished_at_destruction;
            w.gui->show();
            w.gui->dump_button->click();
            QVERIFY(w.dump->isRunning());

            // Closing the last window ends the event loop, as in main().
            QTimer::singleShot(0, w.gui.get(), &QWidget::close);
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(w.dump->isRunning());  // nothing stopped it yet
            // One row stops the job by an explicit call after the loop; the other leaves it to the
            // window's destruction.
            if (finish_after_loop) {
                // Returns only once the thread has ended, so both checks can follow without
                // waiting.
                w.gui->finish_jobs();
                QVERIFY(w.dump->isFinished());
                QCOMPARE(w.dump->cancel_flag.load(), 1);
            }
        }
        // Read after the window is gone. Destroying a QThread that is still running is fatal in
        // Qt, so the thread must have finished by then in both rows.
        QVERIFY(finished_at_destruction);
    }
};

QTEST_MAIN(TestGui)
#include "test_gui.moc"
