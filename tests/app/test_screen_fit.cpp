// The window fits the screen's available area, frame included: where a window goes on a screen
// too small for it, and the real window on a 1366x768 screen at 150%, in English and Japanese,
// first opened, remembered from a larger screen, and with the picture of a cartridge above the
// console.
#include "app/console.h"
#include "app/main_window.h"
#include "app/screen_fit.h"
#include "cartridge_maps.h"
#include "fake_job.h"
#include "i18n/language.h"
#include "jobs/session.h"
#include "os_platform.h"
#include "window_parts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using harvell::MainWindow;

namespace {

// 1366x768 at 150%: the area a window has, in device-independent pixels.
const QSize small_screen(911, 512);

// Where `widget` is inside `window`'s own rectangle.
QRect rect_in(const QWidget& widget, const QWidget& window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

}  // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void fit_on_screen_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("fits: left as it is")
            << QRect(100, 100, 600, 300) << QSize(300, 200) << QRect(100, 100, 600, 300);
        QTest::newRow("too tall: shorter, title bar on the screen")
            << QRect(100, 10, 600, 900) << QSize(300, 200) << QRect(100, 32, 600, 472);
        QTest::newRow("off to the right and bottom: moved in")
            << QRect(700, 400, 600, 300) << QSize(300, 200) << QRect(303, 204, 600, 300);
        QTest::newRow("off to the left and top: moved in")
            << QRect(-300, -50, 600, 300) << QSize(300, 200) << QRect(8, 32, 600, 300);
        QTest::newRow("remembered on a larger screen: the whole area")
            << QRect(0, 0, 1900, 1000) << QSize(300, 200) << QRect(8, 32, 895, 472);
        QTest::newRow("a minimum larger than the area: the title bar stays reachable")
            << QRect(200, 200, 600, 300) << QSize(1000, 600) << QRect(8, 32, 1000, 600);
    }
    void fit_on_screen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, fitted);
        QCOMPARE(harvell::fit_on_screen(wanted, QMargins(8, 32, 8, 8),
                                        QRect(QPoint(0, 0), small_screen), minimum),
                 fitted);
    }

    void window_on_a_small_screen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("remembered_larger");
        QTest::newRow("English, first run") << "en" << false;
        QTest::newRow("English, remembered from 1920x1080") << "en" << true;
        QTest::newRow("Japanese, first run") << "ja" << false;
        QTest::newRow("Japanese, remembered from 1920x1080") << "ja" << true;
    }
    void window_on_a_small_screen()
    {
        QFETCH(QString, language);
        QFETCH(bool, remembered_larger);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (available.size() != small_screen)
            QSKIP(qPrintable(QStringLiteral("this Qt's offscreen platform gives a screen of %1x%2, "
                                            "not 1366x768 at 150%")
                                 .arg(available.width())
                                 .arg(available.height())));
        const harvell::Translation translation(language);
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        if (remembered_larger) {
            QWidget large;
            large.setGeometry(40, 60, 1800, 980);
            QSettings(settings, QSettings::IniFormat)
                .setValue(QStringLiteral("window_geometry"), large.saveGeometry());
        }
        harvell::Session session(harvell::test::os_platform());
        MainWindow gui(session, harvell::WindowOptions{false, settings});
        gui.make_job = [&session](const harvell::JobKind&, const harvell::JobRequest&) {
            return static_cast<harvell::Job*>(
                new FakeInfoJob(session, FakeInfoJob::Reports::color, "Game", flash_map()));
        };
        const QMargins frame = harvell::assumed_frame();
        auto fits = [&] {
            const QRect g = gui.geometry();
            return g.width() + frame.left() + frame.right() <= available.width()
                && g.height() + frame.top() + frame.bottom() <= available.height();
        };
        QVERIFY2(fits(), qPrintable(QStringLiteral("%1x%2").arg(gui.width()).arg(gui.height())));
        gui.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gui));
        QVERIFY(available.contains(gui.frameGeometry()));

        // With the picture of a two-chip cartridge, the bar, Stop and eight lines of the
        // console are still in the window.
        const WindowParts parts(gui);
        parts.info_button->click();
        QTRY_VERIFY(parts.picture->isVisibleTo(&gui));
        QTRY_VERIFY(parts.info_button->isEnabled());
        QVERIFY(fits());
        const QRect inside = gui.rect();
        QVERIFY(inside.contains(rect_in(*parts.progress_bar, gui)));
        QVERIFY(inside.contains(rect_in(*parts.stop_button, gui)));
        QVERIFY(parts.console->height()
                >= harvell::Console::least_lines * parts.console->fontMetrics().lineSpacing());

        // The splitter moves room between the picture and the console; the console keeps its
        // eight lines, the picture a few.
        auto* splitter = gui.findChild<QSplitter*>(QStringLiteral("splitter"));
        QVERIFY(splitter);
        const int least = harvell::Console::least_lines * parts.console->fontMetrics().lineSpacing();
        splitter->setSizes({splitter->height(), 0});
        QVERIFY(parts.console->height() >= least);
        const int console_least = parts.console->height();
        splitter->setSizes({0, splitter->height()});
        QVERIFY(parts.console->height() >= console_least);
        QVERIFY(parts.picture->parentWidget()->height() > 0);  // made smaller, not collapsed
    }
};

int main(int argc, char* argv[])
{
    // The offscreen platform's screen: 1366x768 device pixels at 144 dpi, which Qt scales by
    // 150%, as Windows does.
    QTemporaryDir dir;
    const QString screens = dir.filePath("screens.json");
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly)
        || file.write("{\"screens\":[{\"name\":\"small\",\"x\":0,\"y\":0,\"width\":1366,"
                      "\"height\":768,\"logicalDpi\":144,\"logicalBaseDpi\":96,\"dpr\":1}]}")
            < 0)
        return 1;
    file.close();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
#endif
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
