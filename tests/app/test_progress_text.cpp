// The line under the progress bar and the bar's own text: each phase in its units, the rate and
// the time left once there is something to go by, and how a job ended with its time.
#include "app/progress_text.h"

#include <QtTest>

using harvell::JobPhase;

// Qt Test calls progress_line() and end() once for each row that the _data() slot of the same name
// adds, so a new case needs only a new row. The QFETCH names and types must match the columns, and
// the values of a row follow the order of the addColumn calls.
class TestProgressText : public QObject {
    Q_OBJECT
private slots:
    void progress_line_data()
    {
        // The phase travels as an int and is cast back in progress_line(), so the enum itself need
        // not be a type that Qt's test tables can store.
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("elapsed_ms");
        QTest::addColumn<QString>("line");
        // 512 KiB in 2 s is 256 KiB/s, and the 1536 KiB still to go take 6 s at that rate.
        QTest::newRow("writing, a quarter in 2 s")
            << int(JobPhase::writing) << 512 * 1024 << 2048 * 1024 << qint64(2000)
            << "Writing: 512 of 2048 KiB, 256 KiB/s, 6 seconds left";
        // 4032 KiB are left at 64 KiB/s, which is 63 s; past a minute the seconds have two digits.
        QTest::newRow("reading, over a minute left")
            << int(JobPhase::reading) << 64 * 1024 << 4096 * 1024 << qint64(1000)
            << "Reading: 64 of 4096 KiB, 64 KiB/s, 1 min 03 s left";
        QTest::newRow("checking, under a second: nothing to go by yet")
            << int(JobPhase::checking) << 128 * 1024 << 256 * 1024 << qint64(400)
            << "Checking: 128 of 256 KiB";
        // One sector took 3 s, so the other three need 9 s.
        QTest::newRow("erasing counts sectors, no rate")
            << int(JobPhase::erasing) << 1 << 4 << qint64(3000) << "Erasing: 1 of 4 sectors, 9 seconds left";
        // The block left needs 1.5 s and the line says 2: the time left is not cut down to whole
        // seconds, unlike the 12.4 s below that end as 12.
        QTest::newRow("restoring counts blocks")
            << int(JobPhase::restoring) << 1 << 2 << qint64(1500)
            << "Restoring: 1 of 2 blocks, 2 seconds left";
        // Five seconds have passed but nothing is done, so there is no pace to work out a time
        // left from.
        QTest::newRow("the saves' backup counts blocks")
            << int(JobPhase::reading_saves) << 0 << 8 << qint64(5000)
            << "Reading the saves: 0 of 8 blocks";
        QTest::newRow("a phase just begun") << int(JobPhase::writing) << 0 << 0 << qint64(0)
                                            << "Writing: 0 of 0 KiB";
    }
    void progress_line()
    {
        QFETCH(int, phase);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(qint64, elapsed_ms);
        QFETCH(QString, line);
        QCOMPARE(harvell::progress_line(JobPhase(phase), done, total, elapsed_ms), line);
    }

    void end_data()
    {
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<qint64>("elapsed_ms");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("bar");
        // %p is QProgressBar's own placeholder for the percentage, so it has to reach the bar's
        // format unchanged.
        QTest::newRow("done") << true << false << qint64(12400) << "Done in 12 seconds." << "Done %p%";
        QTest::newRow("failed") << false << false << qint64(61000) << "Failed after 1 min 01 s."
                                << "Failed at %p%";
        // A stopped job has not succeeded either; the stopped flag decides between this text and
        // that of a failure.
        QTest::newRow("stopped") << false << true << qint64(300) << "Stopped after 0 seconds."
                                 << "Stopped at %p%";
    }
    void end()
    {
        QFETCH(bool, succeeded);
        QFETCH(bool, stopped);
        QFETCH(qint64, elapsed_ms);
        QFETCH(QString, line);
        QFETCH(QString, bar);
        QCOMPARE(harvell::finished_line(succeeded, stopped, elapsed_ms), line);
        QCOMPARE(harvell::bar_end_format(succeeded, stopped), bar);
    }
};

QTEST_MAIN(TestProgressText)
#include "test_progress_text.moc"
