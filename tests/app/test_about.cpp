// The About dialog: its texts, the fixed width of the box, and a fresh dialog on every press.
#include "app/about.h"
#include "app/gui.h"
#include "fake_job.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QtTest>

using harvell::About;

namespace {

QStringList texts(const About& about)
{
    return {about.windowTitle(),
            about.group_box->title(),
            about.name_label->text(),
            about.copyright_label->text(),
            about.license_label->text(),
            about.site_label->text(),
            about.description_label->text(),
            about.close_button->text()};
}

// The links of a rich-text label as "shown text -> target".
QStringList links(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor())
                found << it.fragment().text() + " -> " + it.fragment().charFormat().anchorHref();
        }
    }
    return found;
}

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void shows_its_texts_in_a_400_pixel_box()
    {
        About about(nullptr);
        about.show();
        QCOMPARE(
            texts(about),
            (QStringList{"About", "Varnok Driver Series", "Harvell",
                         "Copyright (C) 2026 The Harvell developers",
                         "Version " HARVELL_VERSION ". Free software under the GNU General "
                         "Public License, version 3 or later; it comes with no warranty.",
                         "Web site: <a href=https://harvell.example.org>harvell.example.org</a>",
                         "This program and device, called set, enables to:\n"
                         "- make game backups from owned cartridges and play them on PC,\n"
                         "- test written by yourself games directly on console \n"
                         "  (rewritable cartridge required).\n",
                         "Close"}));
        QVERIFY(about.site_label->openExternalLinks());
        QCOMPARE(links(*about.site_label),
                 QStringList{"harvell.example.org -> https://harvell.example.org"});
        QCOMPARE(about.group_box->width(), 400);
        QVERIFY(about.width() > 400);
    }

    // Each press builds a dialog, runs it modally until Close and destroys it.
    void each_press_shows_a_new_dialog_until_close()
    {
        harvell::Gui gui(nullptr, new FakeJob<harvell::DumpThread>,
                         new FakeJob<harvell::FlashThread>);
        gui.show();
        QList<QStringList> seen;
        for (int press = 0; press < 2; ++press) {
            QTimer::singleShot(0, &gui, [&seen] {
                auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
                if (!about)
                    return;
                seen << texts(*about);
                about->close_button->click();
            });
            gui.about_button->click();
            QVERIFY(gui.findChildren<About*>().isEmpty());
        }
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0], seen[1]);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
