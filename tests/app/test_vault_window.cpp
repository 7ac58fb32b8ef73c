// The vault window on the offscreen platform: the copies grouped by game, games and copies newest
// first, with their time on the session's clock, size, maker and blocks; opened on one game's
// newest copy; Delete asks first and removes the copy with its record; Export writes the copy and
// its record where the user says; Show in folder shows the game's folder.
#include "app/vault_window.h"
#include "jobs/files/save_vault.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace harvell;

namespace {

// The copies are dated from this fixed moment, so the expected texts do not depend on the day of
// the run. Tokyo is nine hours ahead of UTC, so noon is shown as 21:00.
const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
const SaveGame tennis{"TENNIS", 1, "Pocket Tennis (Euro, Jpn)"};
// The title ends in a byte outside ASCII and there is no catalogue name, so the list has to fall
// back on the title and show that byte as the four characters \xF5.
const SaveGame homebrew{"NEO\xF5", 2, QString()};

QByteArray read(const QString& path)
{
    // A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
    // when the file is missing.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A session on a vault of the test's own: two copies of Pocket Tennis, a newer one of a homebrew
// game, and one of a game made before copies had records; times shown in Tokyo's.
struct Vault {
    // Members are destroyed in reverse order, so the session goes before the temporary folder that
    // its vault lies in is deleted.
    QTemporaryDir dir;
    Session session{harvell::test::os_platform()};
    QString older_tennis, newer_tennis, homebrew_copy, unrecorded;

    Vault()
    {
        // The vault's folder has to be set before the SaveVault below is made from it; the same
        // session then leads the window to the same copies.
        session.set_vault_folder(dir.filePath("vault"));
        session.set_clock(Clock{[] { return noon; }, QTimeZone("Asia/Tokyo")});
        const SaveVault vault(session.vault_folder());
        // Each copy has contents of a different length, from one to four bytes, so the size column
        // tells them apart.
        older_tennis
            = vault.keep({tennis, noon, MadeBy::flash, "/roms/a.ngp", {0x1FC000}}, "a").path;
        // The block list is empty but recorded, which the window shows as "none", unlike the "not
        // recorded" of a copy without a record.
        newer_tennis
            = vault.keep({tennis, noon.addSecs(60), MadeBy::restore, "/saves/b.ngf", {}}, "bb")
                  .path;
        homebrew_copy = vault
                            .keep({homebrew,
                                   noon.addDays(1),
                                   MadeBy::flash,
                                   "/roms/c.ngp",
                                   {0x1F0000, 0x3FC000}},
                                  "ccc")
                            .path;
        // This copy is written by hand and not through keep(), so no record goes with it. The
        // window takes the game's name from the folder and the time from the file name, shown as
        // it stands: 09.00.00 becomes 09:00:00, with no shift to Tokyo's time.
        QDir().mkpath(vault.folder() + "/Old");
        unrecorded = vault.folder() + "/Old/2026-12-15 09.00.00.ngf";
        QFile old(unrecorded);
        if (old.open(QIODevice::WriteOnly))
            old.write("dddd");
    }
};

QStringList texts(const QTreeWidgetItem* item)
{
    QStringList columns;
    for (int i = 0; i < item->columnCount(); ++i)
        columns << item->text(i);
    return columns;
}

// Selects the copy whose file is `path`.
void select(QTreeWidget* list, const QString& path)
{
    // Games are the top level and copies their children. A copy is recognised by the tooltip of
    // its first column, which holds its path with native separators; if none matches, the
    // selection stays as it was.
    for (int g = 0; g < list->topLevelItemCount(); ++g)
        for (int c = 0; c < list->topLevelItem(g)->childCount(); ++c) {
            QTreeWidgetItem* copy = list->topLevelItem(g)->child(c);
            if (copy->toolTip(0) == QDir::toNativeSeparators(path))
                list->setCurrentItem(copy);
        }
}

}  // namespace

class VaultWindowTest : public QObject {
    Q_OBJECT
private slots:
    void copies_grouped_by_game_newest_first()
    {
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        auto* list = window.findChild<QTreeWidget*>("vault_list");
        QVERIFY(list);
        // Four copies make three groups, since the two of Pocket Tennis share one. The groups
        // follow their newest copy: the 17th, the 16th, then the 15th of December.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("NEO\\xF5"));
        QCOMPARE(list->topLevelItem(1)->text(0), QString("Pocket Tennis (Euro, Jpn)"));
        QCOMPARE(list->topLevelItem(2)->text(0), QString("Old"));
        // Noon UTC plus one day, in Tokyo's time. The blocks are listed in hexadecimal, in the
        // order they were recorded.
        QCOMPARE(texts(list->topLevelItem(0)->child(0)),
                 (QStringList{"2026-12-17 21:00:00", "3 bytes",
                              "a flash of " + QDir::toNativeSeparators("/roms/c.ngp"),
                              "0x1F0000, 0x3FC000"}));
        const QTreeWidgetItem* tennis_copies = list->topLevelItem(1);
        QCOMPARE(tennis_copies->childCount(), 2);
        QCOMPARE(texts(tennis_copies->child(0)),
                 (QStringList{"2026-12-16 21:01:00", "2 bytes",
                              "a restore of " + QDir::toNativeSeparators("/saves/b.ngf"), "none"}));
        QCOMPARE(tennis_copies->child(1)->text(0), QString("2026-12-16 21:00:00"));
        QCOMPARE(texts(list->topLevelItem(2)->child(0)),
                 (QStringList{"2026-12-15 09:00:00", "4 bytes", "not recorded", "not recorded"}));
        // Nothing selected: no copy to act on.
        QVERIFY(!window.findChild<QPushButton*>("vault_restore_button")->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>("vault_delete_button")->isEnabled());
        QVERIFY(!window.findChild<QLabel*>("vault_about")->text().isEmpty());
    }

    void opens_on_the_games_newest_copy()
    {
        Vault v;
        const VaultWindow window(v.session, tennis, nullptr);
        QVERIFY(window.selected());
        QCOMPARE(window.selected()->path, v.newer_tennis);
        QVERIFY(window.findChild<QPushButton*>("vault_restore_button")->isEnabled());
        // A game with no copies in the vault selects nothing, although copies of other games are
        // there.
        const VaultWindow none_kept(v.session, SaveGame{"ABSENT", 9, QString()}, nullptr);
        QVERIFY(!none_kept.selected());
    }

    void restore_names_the_copy()
    {
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        // The older copy is chosen on purpose: a window that fell back on the game's newest copy
        // would name the wrong file here.
        select(window.findChild<QTreeWidget*>("vault_list"), v.older_tennis);
        window.findChild<QPushButton*>("vault_restore_button")->click();
        QCOMPARE(window.restore_file(), v.older_tennis);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void delete_asks_first_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void delete_asks_first()
    {
        QFETCH(bool, answer);
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        QStringList asked;
        // Takes the place of the modal question, which would wait for a user. It notes what was
        // asked about and gives the row's answer.
        window.ask_delete = [&](const VaultFile& copy) {
            asked << copy.path;
            return answer;
        };
        auto* list = window.findChild<QTreeWidget*>("vault_list");
        select(list, v.homebrew_copy);
        window.findChild<QPushButton*>("vault_delete_button")->click();
        // One entry means one question, and it was about the selected copy.
        QCOMPARE(asked, QStringList{v.homebrew_copy});
        QCOMPARE(QFileInfo::exists(v.homebrew_copy), !answer);
        // The record shares the fate of its copy: both are gone after a yes, both remain after a
        // no.
        QCOMPARE(QFileInfo::exists(label_path(v.homebrew_copy)), !answer);
        // It was the only copy of its game, so the game's row goes with it and three groups become
        // two.
        QCOMPARE(list->topLevelItemCount(), answer ? 2 : 3);
        QCOMPARE(QFileInfo::exists(v.older_tennis), true);
    }

    void export_writes_the_copy_and_its_record()
    {
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        const QString target = v.dir.filePath("exported");
        // The chosen name has no extension; the window adds .ngf, which is why the file is read
        // back under target + ".ngf".
        window.ask_export_file = [&](const VaultFile&) { return target; };
        select(window.findChild<QTreeWidget*>("vault_list"), v.homebrew_copy);
        window.findChild<QPushButton*>("vault_export_button")->click();
        QCOMPARE(read(target + ".ngf"), QByteArray("ccc"));
        const std::optional<SaveLabel> label = read_label(target + ".ngf");
        // Both the label and the game in it are optional, so this check must come before the next
        // line reads through them.
        QVERIFY(label && label->game);
        QCOMPARE(label->game->title, homebrew.title);
        QCOMPARE(read(v.homebrew_copy), QByteArray("ccc"));  // the copy stays in the vault
    }

    // A game's name from a cartridge or a record is shown as it is, never taken for markup.
    void delete_question_shows_names_as_they_are()
    {
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        // Made up for the question only and not in the vault. ask_delete is not replaced in this
        // test, so the call below runs the window's own message box.
        VaultFile copy;
        copy.game = "<b>NEO</b>";
        copy.taken = noon;
        QString shown;
        int format = -1;
        // ask_delete does not return until its box is closed, so the answer must be queued before
        // the call. The timer fires in the box's own event loop, reads the text and format, and
        // presses No.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box up, shown stays empty and format stays -1, so the checks after
            // the call fail.
            if (!box)
                return;
            shown = box->text();
            format = int(box->textFormat());
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!window.ask_delete(copy));
        QVERIFY2(shown.contains("<b>NEO</b>"), qPrintable(shown));
        // Under Qt's default format, AutoText, a name with tags could be rendered as rich text,
        // and the user would not see the name as it is.
        QCOMPARE(format, int(Qt::PlainText));
    }

    void show_in_folder_shows_the_games_folder()
    {
        Vault v;
        VaultWindow window(v.session, std::nullopt, nullptr);
        QStringList shown;
        // Replaced so that the test opens no file manager and can see which folder was asked for.
        window.open_folder = [&](const QString& folder) { shown << folder; };
        select(window.findChild<QTreeWidget*>("vault_list"), v.unrecorded);
        window.findChild<QPushButton*>("vault_show_button")->click();
        QCOMPARE(shown, QStringList{QFileInfo(v.unrecorded).path()});
    }
};

QTEST_MAIN(VaultWindowTest)
#include "test_vault_window.moc"
