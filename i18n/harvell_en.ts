<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>EraseQuestionText</name>
    <message numerus="yes">
        <source>%n save blocks that hold data will be erased; a copy of them goes to the vault first.</source>
        <translation>
            <numerusform>%n save block that holds data will be erased; a copy of it goes to the vault first.</numerusform>
            <numerusform>%n save blocks that hold data will be erased; a copy of them goes to the vault first.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n save blocks that hold data will be rewritten; a copy of them goes to the vault first.</source>
        <translation>
            <numerusform>%n save block that holds data will be rewritten; a copy of it goes to the vault first.</numerusform>
            <numerusform>%n save blocks that hold data will be rewritten; a copy of them goes to the vault first.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EraseText</name>
    <message numerus="yes">
        <source>The erase at %1 failed: the flash chip did not become ready within %n seconds, and was reset.</source>
        <translation>
            <numerusform>The erase at %1 failed: the flash chip did not become ready within %n second, and was reset.</numerusform>
            <numerusform>The erase at %1 failed: the flash chip did not become ready within %n seconds, and was reset.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KnownDumpText</name>
    <message numerus="yes">
        <source>%1: %n dumps</source>
        <translation>
            <numerusform>%1: %n dump</numerusform>
            <numerusform>%1: %n dumps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %2: %n dumps</source>
        <translation>
            <numerusform>%1 %2: %n dump</numerusform>
            <numerusform>%1 %2: %n dumps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message numerus="yes">
        <source>Erasing: %1 of %n sectors</source>
        <translation>
            <numerusform>Erasing: %1 of %n sector</numerusform>
            <numerusform>Erasing: %1 of %n sectors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading the saves: %1 of %n blocks</source>
        <translation>
            <numerusform>Reading the saves: %1 of %n block</numerusform>
            <numerusform>Reading the saves: %1 of %n blocks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restoring: %1 of %n blocks</source>
        <translation>
            <numerusform>Restoring: %1 of %n block</numerusform>
            <numerusform>Restoring: %1 of %n blocks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReaderText</name>
    <message numerus="yes">
        <source>Drives examined: %1.</source>
        <extracomment>%1 lists the drives, each with what was wrong with it.</extracomment>
        <translation>
            <numerusform>Drive examined: %1.</numerusform>
            <numerusform>Drives examined: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WindowMain</name>
    <message numerus="yes">
        <source>harvell: the reader stopped answering and the job under way did not end within %n seconds; ending without it.</source>
        <translation>
            <numerusform>harvell: the reader stopped answering and the job under way did not end within %n second; ending without it.</numerusform>
            <numerusform>harvell: the reader stopped answering and the job under way did not end within %n seconds; ending without it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::FlashJob</name>
    <message numerus="yes">
        <source>%n KiB of the cartridge differ from the file, the first byte at %1: the cartridge does not hold the file: flash it again.</source>
        <translation>
            <numerusform>%n KiB of the cartridge differs from the file, the first byte at %1: the cartridge does not hold the file: flash it again.</numerusform>
            <numerusform>%n KiB of the cartridge differ from the file, the first byte at %1: the cartridge does not hold the file: flash it again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The cartridge holds the same game: %n save blocks that the file leaves erased keep the saves they hold.</source>
        <translation>
            <numerusform>The cartridge holds the same game: %n save block that the file leaves erased keeps the saves it holds.</numerusform>
            <numerusform>The cartridge holds the same game: %n save blocks that the file leaves erased keep the saves they hold.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 sectors rewritten (%2 erased, %3 programmed only), %4 left as they were.</source>
        <translation>
            <numerusform>%n of %1 sectors rewritten (%2 erased, %3 programmed only), %4 left as they were.</numerusform>
            <numerusform>%n of %1 sectors rewritten (%2 erased, %3 programmed only), %4 left as they were.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This cartridge was sold with its game: its flash chips protect %n blocks, which no flash can change. Nothing was erased or written.</source>
        <translation>
            <numerusform>This cartridge was sold with its game: its flash chips protect %n block, which no flash can change. Nothing was erased or written.</numerusform>
            <numerusform>This cartridge was sold with its game: its flash chips protect %n blocks, which no flash can change. Nothing was erased or written.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::SaveRestoreJob</name>
    <message numerus="yes">
        <source>The save block at %1 still reads back differently after %n tries; the restore failed there.</source>
        <translation>
            <numerusform>The save block at %1 still reads back differently after %n try; the restore failed there.</numerusform>
            <numerusform>The save block at %1 still reads back differently after %n tries; the restore failed there.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 save blocks rewritten (%2 erased, %3 programmed only), %4 left as they were.</source>
        <translation>
            <numerusform>%n of %1 save blocks rewritten (%2 erased, %3 programmed only), %4 left as they were.</numerusform>
            <numerusform>%n of %1 save blocks rewritten (%2 erased, %3 programmed only), %4 left as they were.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The vault holds %n copies: it has no copy %1; nothing was written.</source>
        <extracomment>%1 is the copy asked for, a number.</extracomment>
        <translation>
            <numerusform>The vault holds %n copy: it has no copy %1; nothing was written.</numerusform>
            <numerusform>The vault holds %n copies: it has no copy %1; nothing was written.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::VaultJob</name>
    <message numerus="yes">
        <source>The vault at %1 holds %n saves, newest first:</source>
        <translation>
            <numerusform>The vault at %1 holds %n save, newest first:</numerusform>
            <numerusform>The vault at %1 holds %n saves, newest first:</numerusform>
        </translation>
    </message>
</context>
</TS>
