// The About dialog: it names the version and the licence, its link opens in the browser, its box
// keeps its width, and every press shows a fresh dialog until Close.
#include "app/about.h"
#include "app/gui.h"
#include "jobs/session.h"
#include "window_parts.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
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
    void names_the_version_and_links_out_in_a_400_pixel_box()
    {
        About about(nullptr);
        about.show();
        QVERIFY(label_texts(about).contains(QStringLiteral("Harvell " HARVELL_VERSION)));
        QVERIFY(label_texts(about).contains(
            QStringLiteral("Free software under the GNU General Public License, version 3 or "
                           "later; it comes with no warranty.")));
        const QList<QLabel*> links = about.findChildren<QLabel*>();
        QVERIFY(std::any_of(links.begin(), links.end(), [](const QLabel* label) {
            return label->text().contains(QLatin1String("<a href=")) && label->openExternalLinks();
        }));
        QCOMPARE(about.findChild<QGroupBox*>(QStringLiteral("group_box"))->width(), 400);
        QVERIFY(about.width() > 400);
    }

    // Each press builds a dialog, runs it modally until Close and destroys it.
    void each_press_shows_a_new_dialog_until_close()
    {
        harvell::Session session;
        harvell::Gui gui(session, harvell::GuiOptions());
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
