// The window in the language asked for: its buttons, menu, the hints in its console and a job's
// lines; a language Harvell has no translation for shows English.
#include "app/main_window.h"
#include "console_lines.h"
#include "i18n/language.h"
#include "jobs/session.h"
#include "os_platform.h"
#include "window_parts.h"

#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void window_speaks_the_language_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("captions");    // Info, Dump, Flash, Stop, Saves, the box
        QTest::addColumn<QString>("saves_entry");     // the Saves menu's first entry
        QTest::addColumn<QString>("hint");            // the console's first hint
        QTest::addColumn<QStringList>("dump_lines");  // a dump refused before the reader

        // Each with its Alt key, the same in every language.
        const QStringList english_captions{"&Info", "&Dump",  "F&lash",
                                           "S&top", "Sav&es", "&Verify after flashing"};
        const QStringList english_dump{"Dump rom fail!",
                                       "Can not save {dir}: it is a folder; it was left as it is.",
                                       ">Failure!"};
        QTest::newRow("Japanese")
            << "ja"
            << "ja" << QStringList{"情報(&I)", "吸い出し(&D)", "書き込み(&L)",
                                   "停止(&T)", "セーブ(&E)",   "書き込み後に検証(&V)"}
            << "セーブをバックアップ..."
            << "情報 を押すとカートリッジの情報を表示します！"
            << QStringList{"ROM の吸い出しに失敗しました！",
                           "{dir} を保存できません: フォルダーです。そのままにしてあります。",
                           ">失敗！"};
        QTest::newRow("English") << "en"
                                 << "en" << english_captions << "Back up saves..."
                                 << "Press Info to show cartridge info !" << english_dump;
        QTest::newRow("a locale name")
            << "ja_JP.UTF-8"
            << "ja" << QStringList{"情報(&I)"} << "セーブをバックアップ..."
            << "情報 を押すとカートリッジの情報を表示します！" << QStringList{};
        QTest::newRow("no translation: English")
            << "de"
            << "en" << english_captions << "Back up saves..."
            << "Press Info to show cartridge info !" << english_dump;
    }

    void window_speaks_the_language()
    {
        QFETCH(QString, requested);
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        QFETCH(QString, saves_entry);
        QFETCH(QString, hint);
        QFETCH(QStringList, dump_lines);

        const harvell::Translation translation(requested);
        QCOMPARE(translation.language(), language);
        QTemporaryDir dir;
        harvell::Session session{harvell::test::os_platform()};
        session.set_vault_folder(dir.filePath("vault"));
        harvell::MainWindow window(session,
                                   harvell::WindowOptions{false, dir.filePath("settings.ini")});
        const WindowParts parts(window);
        // The dump's file is a folder: the job refuses it before it looks for the reader.
        const QString folder = dir.filePath("game.ngp");
        QVERIFY(QDir().mkpath(folder));
        window.ask_file = [&folder](const harvell::JobKind&, const QString&) { return folder; };
        window.show();

        const QList<QAbstractButton*> shown{parts.info_button,  parts.dump_button,
                                            parts.flash_button, parts.stop_button,
                                            parts.saves_button, parts.verify_check};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(shown[i]->text(), captions[i]);
        // Every button, box and menu of the window has an Alt key, and no two share one.
        QStringList texts;
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (!button->objectName().startsWith(QLatin1String("qt_")))  // Qt's own, unseen
                texts << button->text();
        for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
            for (const QAction* menu : bar->actions())
                texts << menu->text();
        QSet<QKeySequence> keys;
        for (const QString& text : texts) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            QVERIFY2(!key.isEmpty(), qPrintable(text + " has no Alt key"));
            QVERIFY2(!keys.contains(key), qPrintable(text + " shares its Alt key"));
            keys << key;
        }
        QCOMPARE(keys.size(), 13);
        QCOMPARE(parts.saves_button->menu()->actions().value(0)->text(), saves_entry);
        const QStringList startup = console_lines(*parts.console, true);
        QCOMPARE(startup.value(1), hint);
        if (dump_lines.isEmpty())
            return;

        parts.dump_button->click();
        QTRY_VERIFY_WITH_TIMEOUT(parts.dump_button->isEnabled(), 60000);
        const QStringList lines = console_lines(*parts.console, true).mid(startup.size());
        QCOMPARE(lines.mid(0, 3),
                 dump_lines.replaceInStrings("{dir}", QDir::toNativeSeparators(folder)));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
