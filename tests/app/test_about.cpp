// The About dialog: it names the version and the licence, its box keeps its width with every
// line whole, and every press shows a fresh dialog until Close.
#include "app/about.h"
#include "app/main_window.h"
#include "jobs/session.h"
#include "os_platform.h"
#include "window_parts.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using harvell::About;

namespace {

QStringList label_texts(const About& about)
{
    QStringList texts{about.windowTitle()};
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // Every line is shown whole in the 400-pixel box; there is no web address until the
    // project has a home.
    void names_version_and_licence_and_shows_every_line_whole()
    {
        About about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QStringList texts = label_texts(about);
        QVERIFY(texts.contains(QStringLiteral("Harvell " HARVELL_VERSION)));
        QVERIFY(texts.contains(QStringLiteral("Licence: GPL-3.0-or-later")));
        // Qt's version and the game data's, and where the manual is (here no README is
        // installed beside the program: the manual page).
        const QStringList versions
            = about.findChild<QLabel*>(QStringLiteral("versions_label"))->text().split('\n');
        QCOMPARE(versions.value(0), QStringLiteral("Qt ") + qVersion());
        QVERIFY2(versions.filter(QRegularExpression("^No-Intro 2026\\.08\\.01: \\d+ dumps$")).size() == 1,
                 qPrintable(versions.join('|')));
        QCOMPARE(versions.size(), 3);
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("manual_label"))->text(),
                 QStringLiteral("The manual: man harvell"));
        QVERIFY(!texts.join(QLatin1Char(' ')).contains(QLatin1String("example.")));
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            const QSize needed = label->wordWrap()
                ? QSize(label->width(), label->heightForWidth(label->width()))
                : label->sizeHint();
            QVERIFY2(label->width() >= needed.width() && label->height() >= needed.height(),
                     qPrintable(label->text()));
        }
        QCOMPARE(about.findChild<QGroupBox*>(QStringLiteral("group_box"))->width(), 400);
        QVERIFY(about.width() > 400);
    }

    // Each press builds a dialog, runs it modally until Close and destroys it.
    void each_press_shows_a_new_dialog_until_close()
    {
        harvell::Session session{harvell::test::os_platform()};
        harvell::MainWindow gui(session, harvell::WindowOptions());
        gui.show();
        QList<QStringList> seen;
        for (int press = 0; press < 2; ++press) {
            QTimer::singleShot(0, &gui, [&seen] {
                auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
                if (!about)
                    return;
                seen << label_texts(*about);
                about->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
            });
            WindowParts(gui).about_button->click();
            QVERIFY(gui.findChildren<About*>().isEmpty());
        }
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0], seen[1]);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
