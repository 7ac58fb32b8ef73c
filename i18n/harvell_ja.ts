<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ArgumentsText</name>
    <message>
        <source>the reader&apos;s drive is mounted at DIR: no drive scan, no label test (the reader&apos;s firmware string is still checked)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash: read the cartridge back afterwards and compare it with FILE (the default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash: write without reading the cartridge back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show this text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show the version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a %2 argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not take %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;--lang&apos; needs a language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;--device&apos; needs a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--check and --no-check contradict each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or:</source>
        <extracomment>Begins each usage line after the first, which begins with &quot;Usage:&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without --device the reader is found as the window finds it; HARVELL_DRIVES lists directories to examine first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>identify needs no reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status: 0 success, 1 failure (info: no reader or no cartridge; identify: FILE could not be read), 2 wrong usage.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChipWaitNotice</name>
    <message>
        <source>Waiting for the chip to finish erasing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileNamesText</name>
    <message>
        <source>NGP Roms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GameReportText</name>
    <message>
        <source>--Game cart information--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIZE: %1KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System: Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System: Monochrome</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdentifyFileText</name>
    <message>
        <source>The file %1 is larger than a cartridge (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File: %1, %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cartridge header: the file does not start with the console&apos;s licence text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTable</name>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show the reader, the flash cartridge type and the game in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy the cartridge in the reader into the ROM file FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write the ROM file FILE (at most 4 MiB) onto the flash cartridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name the game in the ROM file FILE, check it against known dumps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back up saves...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy the cartridge&apos;s saves into FILE.ngf (an emulator&apos;s save file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore saves...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write the saves in FILE.ngf back into the cartridge, checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the saves the vault keeps (what jobs erased), newest first</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobText</name>
    <message>
        <source>%1 KiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnownDumpText</name>
    <message>
        <source>%1: matches %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: matches %2 in the first %3 of this %4 image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no entry; for game id %2 it lists %3 at %4, larger than this %5 image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC-32 %1 (no SHA-1: libgcrypt cannot compute it).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC-32 %1, SHA-1 %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cartridge that has been played keeps its saves in its flash, so its dump can differ from the known one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageText</name>
    <message>
        <source>show the texts in LANG: en (English) or ja (Japanese); without it, in the system&apos;s language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressBarText</name>
    <message>
        <source>%1 busy</source>
        <extracomment>%1 is an empty progress bar: the device is busy with nothing to count.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  %2  %3 left</source>
        <extracomment>%1 is the bar and percentage, %2 the rate, %3 the time left (minutes:seconds).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReaderText</name>
    <message>
        <source>no volume label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>label &quot;%1&quot; is not a reader&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status file %1 unreadable: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status file %1 unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status file %1 unreadable: %2 of the %3 bytes of its firmware record came back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>firmware string &quot;%1&quot; is not a reader&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reader: %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No removable drive was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Drives examined: %1.</source>
        <extracomment>%1 lists the drives, each with what was wrong with it.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunJobText</name>
    <message>
        <source>%1 A second Ctrl-C ends the program at once.</source>
        <extracomment>%1 says that the job stops after the step under way.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveBlocksText</name>
    <message>
        <source>Can not read the cartridge: the reader&apos;s data came back short.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The flash chip at %1 stayed in ID mode: the reader may have lost a command.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cartridge in the reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No flash chip answered the probe: a cartridge without one keeps no saves, or the reader lost the probe&apos;s commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The flash chip at %1 did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read which blocks of the flash chip at %1 are protected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every block of this cartridge is protected: it keeps no saves.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save blocks: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveVault</name>
    <message>
        <source>Unknown game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not make the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SavesBeforeEraseText</name>
    <message>
        <source>Can not read the save block at %1 to keep a copy of it; nothing was erased.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The save blocks about to be erased hold no saves: no copy was needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saves about to be erased were kept in the vault: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saves about to be erased are already in the vault: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was erased: the saves could not be kept in the vault first.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserFilesText</name>
    <message>
        <source>the file could not be written in full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not save %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a ROM file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a save file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file (a device, a pipe or a socket).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not save %1: it is a folder; it was left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not save %1: it is not a regular file (a device or a pipe); it was left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped; no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowCommandLine</name>
    <message>
        <source>tick &quot;Verify after flashing&quot; at start: Flash then reads the cartridge back and compares it with the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads and writes Neo Geo Pocket cartridges through a USB reader/writer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: harvell [options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HARVELL_DRIVES names the reader&apos;s folder when the drive scan cannot find it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowMain</name>
    <message>
        <source>harvell: %1 Ignored (harvell --help lists the options).</source>
        <extracomment>%1 names the options and arguments the program does not know.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>harvell: the reader stopped answering and the job under way did not end within %n seconds; ending without it.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::About</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnok Driver Series</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harvell %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>make game backups from owned cartridges and play them on PC,</source>
        <extracomment>The first item of the list of what the program enables.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>test written by yourself games directly on console</source>
        <extracomment>The second item of the list of what the program enables.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(rewritable cartridge required).</source>
        <extracomment>A note under the second item of the list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::CartridgeView</name>
    <message>
        <source>The game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save block holding data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erased save block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save block not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected by its chip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chip %1 at %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enlarged: %1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No game header in the first block: no block is drawn as the game&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game takes the first %1, the size the game catalogue gives.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: only its header&apos;s block is drawn as the game&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: its header&apos;s block and the protected blocks are drawn as the game&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is a save block holding data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is an erased save block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is a save block; it was not read, so whether it holds data is not known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) holds part of the game; its chip protects it from erasing and writing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) holds part of the game.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is protected by its chip from erasing and writing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is neither the game&apos;s nor a save block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block at %1 (%2) is not a save block; whether the game uses it is not known.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::DumpJob</name>
    <message>
        <source>Can not open device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not Detected Cartridge size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash chip %1 (at %2) did not come back to read mode after %3 resets; no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cartridge in the reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cartridge read differently the second time (a flash chip may have stayed in ID mode); no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump rom success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the flash chip IDs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the game catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the game catalogue by game id %2, %3; the header&apos;s title is &quot;%4&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge size not known: reading the whole %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read the cartridge at address %1 (%2 of %3 bytes); no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump rom fail!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::FlashJob</name>
    <message>
        <source>Can not open device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cartridge was written, not read back: nothing checked that it holds the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not found flash cart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read which blocks of the flash chip are protected; nothing was erased or written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>This cartridge was sold with its game: its flash chip protects %n blocks, which no flash can change. Nothing was erased or written.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>open rom file error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ROM file is larger than %1 bytes, the most a cartridge holds. Nothing was erased or written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flashing cartridge,please wait ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FILE: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIZE: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge is not empty,please wait erase...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cartridge is now partly erased: flash it again before use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped before the erase: the cartridge was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase failed: the flash chip did not become ready. It was reset; the cartridge is partly erased and nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase failed: the reader stopped answering. The cartridge is partly erased and nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase finish. Time: %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read the key from the reader; the cartridge was erased but nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not encipher the header; the cartridge was erased but nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cartridge is now partly written: flash it again before use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not send the data at address %1 to the reader; the cartridge is only partly written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash finished. Time: %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check data,please wait.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check was stopped: the cartridge was not verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reader stopped answering during the check (at address %1); the cartridge was not verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reader&apos;s data came back short during the check, at address %1 (%2 of %3 bytes); the cartridge was not verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n KiB of the cartridge differ from the file, the first byte at %1: the cartridge does not hold the file: flash it again.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::InfoJob</name>
    <message>
        <source>Can not found device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--Device information--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: the report is not complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not Detected Cartridge info.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--Flash cart information--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash type: Brindle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash type: Varnok V1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash size: 32mbit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not detected cartridge info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::Job</name>
    <message>
        <source>The reader is in use by another Harvell (process %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reader is in use by another Harvell.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not lock the reader (its status file %1: %2); nothing was sent to the reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping: the job ends after the step under way, as soon as the reader answers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Failure!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::MainWindow</name>
    <message>
        <source>Harvell %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore from the vault...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the vault folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify after flashing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash then reads the cartridge back and compares it with the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartridge being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A job is writing the cartridge. Closing the window stops it, and a cartridge left partly erased or written must be written again before use.

Close the window anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROM File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The vault, where jobs keep the saves they are about to erase, is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1  to show cartridge info !</source>
        <extracomment>%1 is the Info button&apos;s caption.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1  to dump cartridge rom !</source>
        <extracomment>%1 is the Dump button&apos;s caption.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1  to flash cartridge !</source>
        <extracomment>%1 is the Flash button&apos;s caption.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::SaveBackupJob</name>
    <message>
        <source>Can not open device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read the save block at %1; no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves backed up to %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::SaveRestoreJob</name>
    <message>
        <source>Can not open device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <extracomment>%1 is why no save block was found, a whole sentence.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped after %1 of %2 blocks; the others were not touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves restored from %1 into the blocks at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than any save file of a cartridge; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is shorter than a save file&apos;s header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it starts with %1, not 53 00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is cut short: its header says %1 bytes, the file has %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its records do not add up to the %1 bytes its header says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a save file: %2; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no saves; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) falls in the block at %4, which holds the game sold with the cartridge and is protected; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) is not in a save block of this cartridge; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) runs past the end of the save block at %4; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not send the save block at %1 to the reader; it is erased.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read the save block at %1 back to check it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The save block at %1 reads back differently from what was written; writing it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The save block at %1 still reads back differently after %n tries; the restore failed there.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>That block is now erased.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That block now holds part of what was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No block was restored before it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The blocks restored before it: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The blocks held no saves before the restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saves from before the restore are in the vault: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped during the erase of the save block at %1: that block may be partly erased. %2 of %3 blocks were restored before it; the others were not touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase of the save block at %1 failed: the flash chip did not become ready. It was reset; the block may be partly erased.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase of the save block at %1 failed: the reader stopped answering.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>harvell::VaultJob</name>
    <message>
        <source>The vault at %1 holds no saves yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The vault at %1 holds %n saves, newest first:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1  %2  %3  %4</source>
        <comment>one save in the vault: date and time, game, size, file</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
