// Where Harvell keeps its files, named once, and the move from where earlier versions kept them:
// every copy of the vault arrives (a name taken by other bytes gets the next number, the same
// bytes are not kept twice), the settings arrive when none are there yet, and the old places are
// left empty.
#include "cart_images.h"
#include "jobs/files/app_places.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace harvell;
using namespace harvell::test;

namespace {

using Files = QMap<QString, QByteArray>;  // path in the vault -> bytes

void put(const QString& vault, const Files& files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY(QDir().mkpath(QFileInfo(vault + "/" + it.key()).path()));
        QVERIFY(write_file(vault + "/" + it.key(), it.value()));
    }
}

Files held_in(const QString& vault)
{
    Files files;
    const QDir root(vault);
    for (const QString& game : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(root.filePath(game)).entryList(QDir::Files))
            files.insert(game + "/" + name, read_file(root.filePath(game + "/" + name)));
    return files;
}

}  // namespace

Q_DECLARE_METATYPE(Files)

class AppPlacesTest : public QObject {
    Q_OBJECT
private slots:
    void the_vault_moves_whole_data()
    {
        QTest::addColumn<Files>("earlier");
        QTest::addColumn<Files>("there");
        QTest::addColumn<Files>("after");
        const Files earlier{{"GAME/2026-12-16 14.30.15.ngf", "a"},
                            {"GAME/2026-12-16 14.30.15 (2).ngf", "b"},
                            {"Other game/2026-12-17 09.00.00.ngf", "c"}};
        QTest::newRow("into no vault") << earlier << Files{} << earlier;
        QTest::newRow("a copy there already, the same bytes")
            << earlier << Files{{"GAME/2026-12-16 14.30.15.ngf", "a"}} << earlier;
        QTest::newRow("names taken by other bytes")
            << earlier
            << Files{{"GAME/2026-12-16 14.30.15.ngf", "new"},
                     {"GAME/2026-12-16 14.30.15 (2).ngf", "newer"}}
            << Files{{"GAME/2026-12-16 14.30.15.ngf", "new"},
                     {"GAME/2026-12-16 14.30.15 (2).ngf", "newer"},
                     {"GAME/2026-12-16 14.30.15 (3).ngf", "a"},
                     {"GAME/2026-12-16 14.30.15 (4).ngf", "b"},
                     {"Other game/2026-12-17 09.00.00.ngf", "c"}};
    }

    void the_vault_moves_whole()
    {
        QFETCH(Files, earlier);
        QFETCH(Files, there);
        QFETCH(Files, after);
        QTemporaryDir dir;
        const QString from = dir.filePath("Harvell/Harvell/vault");
        const QString to = dir.filePath("Harvell/vault");
        put(from, earlier);
        put(to, there);
        carry_over_vault(from, to);
        // Which copy gets which free number follows the folder's order: names and bytes apart.
        const Files held = held_in(to);
        QCOMPARE(held.keys(), after.keys());
        QList<QByteArray> bytes = held.values();
        QList<QByteArray> expected = after.values();
        std::sort(bytes.begin(), bytes.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(bytes, expected);
        QVERIFY(!QFileInfo::exists(from));
    }

    void settings_move_when_none_are_there_data()
    {
        QTest::addColumn<bool>("there");
        QTest::newRow("none there yet") << false;
        QTest::newRow("settings there already") << true;
    }

    void settings_move_when_none_are_there()
    {
        QFETCH(bool, there);
        QTemporaryDir dir;
        QSettings earlier(dir.filePath("earlier.conf"), QSettings::IniFormat);
        earlier.setValue("verify_after_flashing", false);
        earlier.setValue("window_geometry", QByteArray("\x01\x02", 2));
        const QString now = dir.filePath("settings.ini");
        if (there)
            QSettings(now, QSettings::IniFormat).setValue("verify_after_flashing", true);
        carry_over_settings(earlier, now);
        const QSettings moved(now, QSettings::IniFormat);
        QCOMPARE(moved.value("verify_after_flashing").toBool(), there);
        QCOMPARE(moved.contains("window_geometry"), !there);
        QCOMPARE(earlier.allKeys().isEmpty(), !there);
    }

    // On the first start, from the places earlier versions used ("Harvell/Harvell") to the ones
    // named once.
    void from_the_earlier_places()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString config
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(vault_folder(), data + "/Harvell/vault");
        QCOMPARE(settings_file(), config + "/Harvell/settings.ini");
        put(data + "/Harvell/Harvell/vault", {{"GAME/2026-12-16 14.30.15.ngf", "a"}});
        {
            QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, "Harvell", "Harvell");
            earlier.setValue("verify_after_flashing", false);
        }
#ifndef Q_OS_WIN
        // Windows keeps them in the registry.
        QVERIFY(QFileInfo::exists(config + "/Harvell/Harvell.conf"));
#endif
        carry_over_earlier_places();
        QCOMPARE(held_in(vault_folder()), (Files{{"GAME/2026-12-16 14.30.15.ngf", "a"}}));
        QVERIFY(!QFileInfo::exists(data + "/Harvell/Harvell"));
        QCOMPARE(QSettings(settings_file(), QSettings::IniFormat).value("verify_after_flashing"),
                 QVariant(false));
        QVERIFY(!QFileInfo::exists(config + "/Harvell/Harvell.conf"));
        QVERIFY(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Harvell", "Harvell")
                    .allKeys()
                    .isEmpty());
    }
};

int main(int argc, char** argv)
{
    // The user's own folders are never touched: the test's own, set before Qt reads them (on
    // Windows, Qt's test folders).
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
#ifdef Q_OS_WIN
    // Those outlive a run, as does the registry: each run starts with neither holding Harvell's.
    QStandardPaths::setTestModeEnabled(true);
    for (const auto where :
         {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation})
        QDir(QStandardPaths::writableLocation(where) + "/Harvell").removeRecursively();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Harvell", "Harvell").clear();
#endif
    QCoreApplication app(argc, argv);
    AppPlacesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_app_places.moc"
