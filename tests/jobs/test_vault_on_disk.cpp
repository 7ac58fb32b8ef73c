// The save vault where other processes and the disk take part: copies made at once by several
// processes for one game in one second all stay, each under its own name; a copy the disk has no
// room for costs none of the copies before it.
#include "cart_images.h"
#include "fault_support.h"
#include "jobs/files/save_vault.h"
#include "vault_files.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace harvell;
using namespace harvell::test;

class VaultOnDiskTest : public QObject {
    Q_OBJECT
private slots:
    void copies_made_at_once_all_stay();
    void a_copy_without_room_prunes_nothing();
};

void VaultOnDiskTest::copies_made_at_once_all_stay()
{
    constexpr int processes = 16;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> keepers;
    for (int i = 0; i < processes; ++i) {
        keepers.push_back(std::make_unique<QProcess>());
        keepers.back()->start(HARVELL_VAULT_KEEPER,
                              {dir.path(), "GAME", noon.toString(Qt::ISODate),
                               QStringLiteral("saves of job %1").arg(i)});
    }
    QSet<QString> reported;
    for (const auto& keeper : keepers) {
        QVERIFY(keeper->waitForFinished(60000));
        const QString path = QString::fromLocal8Bit(keeper->readAllStandardOutput()).trimmed();
        QVERIFY2(keeper->exitCode() == 0, qPrintable(path));
        reported.insert(path);
    }
    QCOMPARE(reported.size(), processes);
    QCOMPARE(copies_in(dir.filePath("GAME")).size(), processes);
    QSet<QByteArray> contents;
    for (const QString& path : reported)
        contents.insert(read_file(path));
    QCOMPARE(contents.size(), processes);  // each report names its own bytes, none written over
}

void VaultOnDiskTest::a_copy_without_room_prunes_nothing()
{
    QTemporaryDir dir;
    ScratchMount disk(dir.path(), "size=2m");
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    const SaveVault vault(disk.path());
    for (int i = 0; i < SaveVault::kept_per_game; ++i) {
        const SaveLabel label{
            SaveGame{"GAME", 1, QString()}, noon.addSecs(i), MadeBy::flash, {}, {}};
        QCOMPARE(int(vault.keep(label, QByteArray::number(i)).outcome),
                 int(SaveVault::Kept::Outcome::stored));
    }
    const QStringList before = copies_in(disk.path() + "/GAME");
    const SaveLabel big{SaveGame{"GAME", 1, QString()}, noon.addDays(1), MadeBy::flash, {}, {}};
    const SaveVault::Kept kept = vault.keep(big, QByteArray(4 * 1024 * 1024, 'x'));
    QCOMPARE(int(kept.outcome), int(SaveVault::Kept::Outcome::failed));
    QVERIFY2(kept.error.contains("No space left on device"), qPrintable(kept.error));
    QCOMPARE(copies_in(disk.path() + "/GAME"), before);
    QCOMPARE(QDir(disk.path() + "/GAME").entryList(QDir::Files | QDir::Hidden).filter(".incoming"),
             QStringList());
}

QTEST_GUILESS_MAIN(VaultOnDiskTest)
#include "test_vault_on_disk.moc"
