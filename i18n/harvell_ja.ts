<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ArgumentsText</name>
    <message>
        <source>the reader&apos;s drive is mounted at DIR: no drive scan, no label test (the reader&apos;s firmware string is still checked)</source>
        <translation>リーダーのドライブは DIR にマウントされている: ドライブの探索もラベルの確認もしない（リーダーのファームウェア文字列は確認する）</translation>
    </message>
    <message>
        <source>show this text</source>
        <translation>この説明を表示する</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>バージョンを表示する</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>不明なオプション &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>不明なコマンド &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a %2 argument</source>
        <translation>&apos;%1&apos; には引数 %2 が必要です</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>余分な引数 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not take %2</source>
        <translation>&apos;%1&apos; に %2 は指定できません</translation>
    </message>
    <message>
        <source>option &apos;--lang&apos; needs a language</source>
        <translation>オプション &apos;--lang&apos; には言語の指定が必要です</translation>
    </message>
    <message>
        <source>option &apos;--device&apos; needs a directory</source>
        <translation>オプション &apos;--device&apos; にはディレクトリの指定が必要です</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>コマンドが指定されていません</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>使い方:</translation>
    </message>
    <message>
        <source>or:</source>
        <extracomment>Begins each usage line after the first, which begins with &quot;Usage:&quot;.</extracomment>
        <translation>または:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>コマンド:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Without --device the reader is found as the window finds it; HARVELL_DRIVES lists directories to examine first.</source>
        <translation>--device を指定しない場合、リーダーはウィンドウと同じ方法で探します。HARVELL_DRIVES には先に調べるディレクトリを並べます。</translation>
    </message>
    <message>
        <source>identify needs no reader.</source>
        <translation>identify にはリーダーは不要です。</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>オプション &apos;%1&apos; には値を指定できません</translation>
    </message>
    <message>
        <source>%1 and %2 contradict each other</source>
        <extracomment>%1 and %2 are two options given together, such as --check and --no-check.</extracomment>
        <translation>%1 と %2 は同時に指定できません</translation>
    </message>
    <message>
        <source>Exit status: 0 success, 1 failure (info: no reader, no cartridge, or one that could not be read; identify: FILE could not be read) or standard output that could not be written, 2 wrong usage.</source>
        <translation>終了ステータス: 0 成功、1 失敗（info: リーダーまたはカートリッジがない、またはカートリッジを読めなかった、identify: FILE を読めなかった）または標準出力に書き込めなかった、2 使い方の誤り。</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value, %2</source>
        <extracomment>%2 names the value, such as TEXT or N.</extracomment>
        <translation>オプション &apos;%1&apos; には値 %2 が必要です</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes a number from 1, not &apos;%2&apos;</source>
        <translation>オプション &apos;%1&apos; には 1 以上の数を指定します (&apos;%2&apos; ではなく)</translation>
    </message>
    <message>
        <source>print each line of the job as a JSON object {&quot;line&quot;: TEXT}, then {&quot;result&quot;: {...}}: success, the file saved, the hashes and verdicts, Info&apos;s cartridge map; progress stays on standard error</source>
        <translation>ジョブの各行を JSON オブジェクト {&quot;line&quot;: TEXT} として出力し、最後に {&quot;result&quot;: {...}}（成否、保存したファイル、ハッシュと判定、Info のカートリッジの配置）を出力する。進行状況は標準エラー出力のまま</translation>
    </message>
</context>
<context>
    <name>ChipWaitNotice</name>
    <message>
        <source>Waiting for the chip to finish erasing...</source>
        <translation>チップの消去が終わるのを待っています...</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>harvell-cli: can not write standard output: %1</source>
        <translation>harvell-cli: 標準出力に書き込めません: %1</translation>
    </message>
    <message>
        <source>With --other-game, save-restore restores it all the same.</source>
        <translation>--other-game を付けると、save-restore はそれでも復元します。</translation>
    </message>
</context>
<context>
    <name>DumpReportText</name>
    <message>
        <source>not available (libgcrypt cannot compute it)</source>
        <translation>なし（libgcrypt で計算できません）</translation>
    </message>
    <message>
        <source>no cartridge</source>
        <translation>カートリッジなし</translation>
    </message>
    <message>
        <source>game cartridge (no flash chip answered)</source>
        <translation>ゲームカートリッジ（フラッシュチップの応答なし）</translation>
    </message>
    <message>
        <source>rewritable flash cartridge</source>
        <translation>書き換え可能なフラッシュカートリッジ</translation>
    </message>
    <message>
        <source>flash cartridge sold with its game (its chips protect blocks)</source>
        <translation>ゲーム入りで販売されたフラッシュカートリッジ（チップがブロックを保護）</translation>
    </message>
    <message>
        <source>holds data</source>
        <translation>データあり</translation>
    </message>
    <message>
        <source>erased</source>
        <translation>消去済み</translation>
    </message>
    <message>
        <source>not read</source>
        <translation>未読み出し</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 seconds, %2 KiB a second</source>
        <extracomment>%1 is the time taken, %2 the rate.</extracomment>
        <translation>%1 秒、毎秒 %2 KiB</translation>
    </message>
    <message>
        <source>Cartridge: %1</source>
        <translation>カートリッジ: %1</translation>
    </message>
    <message>
        <source>Chip %1 at %2: maker %3, device %4, type %5</source>
        <translation>チップ %1（%2）: メーカー %3、デバイス %4、タイプ %5</translation>
    </message>
    <message>
        <source>Protected blocks: %1</source>
        <translation>保護されたブロック: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Save blocks: %1</source>
        <translation>セーブブロック: %1</translation>
    </message>
    <message>
        <source>Header: none (the cartridge does not start with the console&apos;s licence text)</source>
        <translation>ヘッダー: なし（カートリッジの先頭が本体のライセンス文ではありません）</translation>
    </message>
    <message>
        <source>Licence text: %1</source>
        <translation>ライセンス文: %1</translation>
    </message>
    <message>
        <source>Game id: %1</source>
        <translation>ゲーム ID: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>バージョン: %1</translation>
    </message>
    <message>
        <source>Title: %1</source>
        <translation>タイトル: %1</translation>
    </message>
    <message>
        <source>Catalogue: %1</source>
        <translation>カタログ: %1</translation>
    </message>
    <message>
        <source>Harvell dump report</source>
        <translation>Harvell ダンプレポート</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>ファイル: %1</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>フォルダー: %1</translation>
    </message>
    <message>
        <source>Size: %1 bytes (%2)</source>
        <translation>サイズ: %1 バイト（%2）</translation>
    </message>
    <message>
        <source>Dumped: %1</source>
        <translation>吸い出し日時: %1</translation>
    </message>
    <message>
        <source>Time taken: %1</source>
        <translation>所要時間: %1</translation>
    </message>
    <message>
        <source>Software: Harvell %1, Qt %2, %3</source>
        <translation>ソフトウェア: Harvell %1、Qt %2、%3</translation>
    </message>
    <message>
        <source>Reader firmware: %1</source>
        <translation>リーダーのファームウェア: %1</translation>
    </message>
    <message>
        <source>Blocks read again: none</source>
        <translation>再読み出ししたブロック: なし</translation>
    </message>
</context>
<context>
    <name>EraseQuestionText</name>
    <message>
        <source>%1 (Color)</source>
        <translation>%1（カラー）</translation>
    </message>
    <message>
        <source>The cartridge has not been read yet: what it holds is not known.</source>
        <translation>カートリッジはまだ読み取られていないため、内容は不明です。</translation>
    </message>
    <message>
        <source>The cartridge holds no game.</source>
        <translation>カートリッジにはゲームがありません。</translation>
    </message>
    <message>
        <source>The cartridge holds %1.</source>
        <translation>カートリッジには %1 が入っています。</translation>
    </message>
    <message>
        <source>No save block that holds data is erased.</source>
        <translation>データのあるセーブブロックは消去されません。</translation>
    </message>
    <message numerus="yes">
        <source>%n save blocks that hold data will be erased; a copy of them goes to the vault first.</source>
        <translation>
            <numerusform>データのあるセーブブロック %n 個が消去されます。先にその写しを保管庫に残します。</numerusform>
        </translation>
    </message>
    <message>
        <source>The cartridge in the reader is a game cartridge, which cannot be written: Flash needs a rewritable flash cartridge.</source>
        <translation>リーダーのカートリッジはゲームカートリッジで、書き込めません。書き込みには書き換え可能なフラッシュカートリッジが必要です。</translation>
    </message>
    <message>
        <source>The cartridge in the reader was sold with its game: its flash chips protect the game, which no flash can change. Flash needs a rewritable flash cartridge.</source>
        <translation>リーダーのカートリッジはゲーム付きで販売されたもので、フラッシュチップがゲームを保護しているため書き換えられません。書き込みには書き換え可能なフラッシュカートリッジが必要です。</translation>
    </message>
    <message>
        <source>The file %1 holds %2, %3.</source>
        <translation>ファイル %1 には %2 が入っています（%3）。</translation>
    </message>
    <message>
        <source>The file %1 holds no game header, %2.</source>
        <translation>ファイル %1 にはゲームのヘッダーがありません（%2）。</translation>
    </message>
    <message>
        <source>Flashing erases and rewrites the parts of the cartridge that differ from the file.</source>
        <translation>書き込みでは、カートリッジのうちファイルと異なる部分を消去して書き直します。</translation>
    </message>
    <message>
        <source>The file holds a build of the same game: the saves the cartridge holds are kept where the file leaves them room.</source>
        <translation>ファイルは同じゲームのビルドです。カートリッジのセーブは、ファイルが空けている場所に残ります。</translation>
    </message>
    <message>
        <source>Flash the cartridge?</source>
        <translation>カートリッジに書き込みますか？</translation>
    </message>
    <message>
        <source>&amp;Flash</source>
        <translation>書き込む(&amp;F)</translation>
    </message>
    <message>
        <source>The saves in %1 go into the cartridge&apos;s save blocks.</source>
        <translation>%1 のセーブをカートリッジのセーブブロックに書き込みます。</translation>
    </message>
    <message>
        <source>The blocks they go into hold no data.</source>
        <translation>書き込み先のブロックにはデータがありません。</translation>
    </message>
    <message numerus="yes">
        <source>%n save blocks that hold data will be rewritten; a copy of them goes to the vault first.</source>
        <translation>
            <numerusform>データのあるセーブブロック %n 個が書き直されます。先にその写しを保管庫に残します。</numerusform>
        </translation>
    </message>
    <message>
        <source>Restore the saves?</source>
        <translation>セーブを復元しますか？</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>復元する(&amp;R)</translation>
    </message>
</context>
<context>
    <name>EraseText</name>
    <message numerus="yes">
        <source>The erase at %1 failed: the flash chip did not become ready within %n seconds, and was reset.</source>
        <translation>
            <numerusform>%1 の消去に失敗しました: フラッシュチップが %n 秒以内に準備完了にならなかったため、リセットしました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped during the erase at %1, which may be left partly done.</source>
        <translation>%1 の消去中に停止しました。消去は途中までしか終わっていない可能性があります。</translation>
    </message>
    <message>
        <source>The erase at %1 failed: the reader stopped answering.</source>
        <translation>%1 の消去に失敗しました: リーダーが応答しなくなりました。</translation>
    </message>
</context>
<context>
    <name>FileNamesText</name>
    <message>
        <source>NGP Roms</source>
        <translation>NGP ROM</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>Save files</source>
        <translation>セーブファイル</translation>
    </message>
</context>
<context>
    <name>GameReportText</name>
    <message>
        <source>--Game cart information--</source>
        <translation>--ゲームカートリッジ情報--</translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation>説明: %1</translation>
    </message>
    <message>
        <source>Title: %1</source>
        <translation>タイトル: %1</translation>
    </message>
    <message>
        <source>SIZE: %1KB</source>
        <translation>サイズ: %1KB</translation>
    </message>
    <message>
        <source>System: Color</source>
        <translation>システム: カラー</translation>
    </message>
    <message>
        <source>System: Monochrome</source>
        <translation>システム: モノクロ</translation>
    </message>
    <message>
        <source>The name is taken from game id %1 alone, which no CRC-32 confirms; the header&apos;s title is &quot;%2&quot;.</source>
        <translation>この名前はゲーム ID %1 だけによるもので、CRC-32 による裏付けはありません。ヘッダーのタイトルは「%2」です。</translation>
    </message>
</context>
<context>
    <name>IdentifyFileText</name>
    <message>
        <source>The file %1 is larger than a cartridge (%2).</source>
        <translation>ファイル %1 はカートリッジ（%2）より大きいです。</translation>
    </message>
    <message>
        <source>File: %1, %2.</source>
        <translation>ファイル: %1、%2。</translation>
    </message>
    <message>
        <source>No cartridge header: the file does not start with the console&apos;s licence text.</source>
        <translation>カートリッジのヘッダーがありません: ファイルが本体のライセンス文字列で始まっていません。</translation>
    </message>
</context>
<context>
    <name>JobTable</name>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>show the reader, the flash cartridge type and the game in it</source>
        <translation>リーダー、フラッシュカートリッジの種類、中のゲームを表示する</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>吸い出し</translation>
    </message>
    <message>
        <source>copy the cartridge in the reader into the ROM file FILE</source>
        <translation>リーダー内のカートリッジを ROM ファイル FILE にコピーする</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>書き込み</translation>
    </message>
    <message>
        <source>write the ROM file FILE (at most 4 MiB) onto the flash cartridge</source>
        <translation>ROM ファイル FILE（最大 4 MiB）をフラッシュカートリッジに書き込む</translation>
    </message>
    <message>
        <source>name the game in the ROM file FILE, check it against known dumps</source>
        <translation>ROM ファイル FILE のゲーム名を示し、既知のダンプと照合する</translation>
    </message>
    <message>
        <source>Back up saves...</source>
        <translation>セーブをバックアップ...</translation>
    </message>
    <message>
        <source>copy the cartridge&apos;s saves into FILE.ngf (an emulator&apos;s save file)</source>
        <translation>カートリッジのセーブを FILE.ngf（エミュレーターのセーブファイル）にコピーする</translation>
    </message>
    <message>
        <source>Restore saves...</source>
        <translation>セーブを復元...</translation>
    </message>
    <message>
        <source>write the saves in FILE.ngf back into the cartridge, checked</source>
        <translation>FILE.ngf のセーブをカートリッジに書き戻し、検証する</translation>
    </message>
    <message>
        <source>list the saves the vault keeps (what jobs erased), newest first</source>
        <translation>保管庫にあるセーブ（ジョブが消去したもの）を新しい順に一覧する</translation>
    </message>
    <message>
        <source>flash: read the cartridge back afterwards and compare it with FILE (the default)</source>
        <translation>flash: 書き込み後にカートリッジを読み戻して FILE と比較する（既定）</translation>
    </message>
    <message>
        <source>flash: write without reading the cartridge back</source>
        <translation>flash: カートリッジを読み戻さずに書き込む</translation>
    </message>
    <message>
        <source>flash: erase and program every sector FILE covers; without it the cartridge is read first and only the sectors that differ are rewritten</source>
        <translation>flash: FILE の範囲のすべてのセクターを消去して書き込む。指定しない場合は先にカートリッジを読み出し、異なるセクターだけを書き直す</translation>
    </message>
    <message>
        <source>save-restore: restore saves whose record names another game than the cartridge&apos;s</source>
        <translation>save-restore: 記録がカートリッジとは別のゲームを示すセーブも復元する</translation>
    </message>
    <message>
        <source>save-restore: restore copy N of the vault&apos;s listing instead of FILE.ngf</source>
        <translation>save-restore: FILE.ngf の代わりに保管庫の一覧の N 番目のコピーを復元する</translation>
    </message>
    <message>
        <source>vault: only the games whose name holds TEXT</source>
        <translation>vault: 名前に TEXT を含むゲームだけを一覧する</translation>
    </message>
    <message>
        <source>dump: also write a report (hashes, reader, cartridge, header, verdicts) as FILE.txt</source>
        <translation>dump: レポート（ハッシュ、リーダー、カートリッジ、ヘッダー、判定）も FILE.txt に書き出す</translation>
    </message>
    <message>
        <source>dump: write FILE with the save blocks taken as erased, and the saves as FILE with the suffix .ngf</source>
        <translation>dump: セーブブロックを消去済みとみなした FILE と、セーブを拡張子 .ngf の FILE に書き出す</translation>
    </message>
</context>
<context>
    <name>JobText</name>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
</context>
<context>
    <name>KnownDumpText</name>
    <message>
        <source>%1: matches %2</source>
        <translation>%1: %2 と一致</translation>
    </message>
    <message>
        <source>%1: matches %2 in the first %3 of this %4 image</source>
        <translation>%1: この %4 のイメージの先頭 %3 が %2 と一致</translation>
    </message>
    <message>
        <source>%1: no entry; for game id %2 it lists %3 at %4, larger than this %5 image</source>
        <translation>%1: 該当なし。ゲーム ID %2 には %3（%4）が登録されており、この %5 のイメージより大きい</translation>
    </message>
    <message>
        <source>%1: no entry</source>
        <translation>%1: 該当なし</translation>
    </message>
    <message>
        <source>CRC-32 %1 (no SHA-1: libgcrypt cannot compute it).</source>
        <translation>CRC-32 %1（SHA-1 なし: libgcrypt で計算できません）。</translation>
    </message>
    <message>
        <source>CRC-32 %1, SHA-1 %2.</source>
        <translation>CRC-32 %1、SHA-1 %2。</translation>
    </message>
    <message>
        <source>A cartridge that has been played keeps its saves in its flash, so its dump can differ from the known one.</source>
        <translation>遊んだことのあるカートリッジはフラッシュにセーブを保存しているため、ダンプが既知のものと異なることがあります。</translation>
    </message>
    <message>
        <source>%1: matches %2 once its save blocks are taken as erased: this cartridge holds saves</source>
        <translation>%1: セーブブロックを消去済みとみなすと %2 と一致。このカートリッジにはセーブがあります</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n dumps</source>
        <translation>
            <numerusform>%1: %n 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %2: %n dumps</source>
        <translation>
            <numerusform>%1 %2: %n 件</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageText</name>
    <message>
        <source>show the texts in LANG: en (English) or ja (Japanese); without it, in the system&apos;s language</source>
        <translation>表示言語を LANG にする: en（英語）または ja（日本語）。指定しない場合はシステムの言語</translation>
    </message>
</context>
<context>
    <name>ProbeText</name>
    <message>
        <source>Can not read the cartridge: the reader&apos;s data came back short.</source>
        <translation>カートリッジを読めません: リーダーからのデータが不足しました。</translation>
    </message>
    <message>
        <source>Flash chip %1 (at %2) is still erasing, as a stopped flash or restore leaves it; try again when it is done.</source>
        <translation>フラッシュチップ %1（%2）はまだ消去中です（書き込みや復元を停止するとこうなります）。消去が終わってからもう一度試してください。</translation>
    </message>
    <message>
        <source>Flash chip %1 (at %2) did not come back to read mode after %3 resets.</source>
        <translation>フラッシュチップ %1（%2）は %3 回リセットしても読み出しモードに戻りませんでした。</translation>
    </message>
    <message>
        <source>Flash chip %1 (at %2) did not answer the ID probe after %3 tries: the reader may be losing commands, and what the cartridge is is not known.</source>
        <translation>フラッシュチップ %1（%2）は %3 回試しても ID の問い合わせに応答しませんでした: リーダーがコマンドを取りこぼしている可能性があり、カートリッジの種類はわかりません。</translation>
    </message>
    <message>
        <source>The reader stopped answering while flash chip %1 (at %2) was waited for.</source>
        <translation>フラッシュチップ %1（%2）を待っている間にリーダーが応答しなくなりました。</translation>
    </message>
    <message>
        <source>Stopped while flash chip %1 (at %2) was still erasing.</source>
        <translation>フラッシュチップ %1（%2）がまだ消去中の間に停止しました。</translation>
    </message>
    <message>
        <source>A flash chip was still erasing when the job began (an earlier job was stopped during an erase); it was waited for and reset.</source>
        <translation>ジョブの開始時にフラッシュチップがまだ消去中でした（前のジョブが消去中に停止されました）。終わるのを待ってリセットしました。</translation>
    </message>
    <message>
        <source>Can not send the reader a command: its drive takes no file (is it mounted read-only?). What the cartridge is is not known.</source>
        <translation>リーダーにコマンドを送れません: ドライブにファイルを書き込めません（読み取り専用でマウントされていませんか？）。カートリッジの種類はわかりません。</translation>
    </message>
</context>
<context>
    <name>ProgressBarText</name>
    <message>
        <source>%1 busy</source>
        <extracomment>%1 is an empty progress bar: the device is busy with nothing to count.</extracomment>
        <translation>%1 処理中</translation>
    </message>
    <message>
        <source>%1  %2  %3 left</source>
        <extracomment>%1 is the bar and percentage, %2 the rate, %3 the time left (minutes:seconds).</extracomment>
        <translation>%1  %2  残り %3</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>Reading: %1 of %2 KiB</source>
        <translation>読み取り中: %2 KiB 中 %1 KiB</translation>
    </message>
    <message>
        <source>Writing: %1 of %2 KiB</source>
        <translation>書き込み中: %2 KiB 中 %1 KiB</translation>
    </message>
    <message>
        <source>Checking: %1 of %2 KiB</source>
        <translation>検証中: %2 KiB 中 %1 KiB</translation>
    </message>
    <message numerus="yes">
        <source>Erasing: %1 of %n sectors</source>
        <translation>
            <numerusform>消去中: %n セクター中 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reading the saves: %1 of %n blocks</source>
        <translation>
            <numerusform>セーブ読み取り中: %n ブロック中 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restoring: %1 of %n blocks</source>
        <translation>
            <numerusform>復元中: %n ブロック中 %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading %p%</source>
        <translation>読み取り中 %p%</translation>
    </message>
    <message>
        <source>Erasing %p%</source>
        <translation>消去中 %p%</translation>
    </message>
    <message>
        <source>Writing %p%</source>
        <translation>書き込み中 %p%</translation>
    </message>
    <message>
        <source>Checking %p%</source>
        <translation>検証中 %p%</translation>
    </message>
    <message>
        <source>Reading the saves %p%</source>
        <translation>セーブ読み取り中 %p%</translation>
    </message>
    <message>
        <source>Restoring %p%</source>
        <translation>復元中 %p%</translation>
    </message>
    <message>
        <source>Done %p%</source>
        <translation>完了 %p%</translation>
    </message>
    <message>
        <source>Stopped at %p%</source>
        <translation>停止 %p%</translation>
    </message>
    <message>
        <source>Failed at %p%</source>
        <translation>失敗 %p%</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n 秒</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1, %2 left</source>
        <extracomment>%1 is what is done, %2 the time left.</extracomment>
        <translation>%1、残り %2</translation>
    </message>
    <message>
        <source>%1, %2 KiB/s, %3 left</source>
        <extracomment>%1 is what is done, %2 the rate in KiB a second, %3 the time left.</extracomment>
        <translation>%1、%2 KiB/秒、残り %3</translation>
    </message>
    <message>
        <source>Done in %1.</source>
        <translation>%1 で完了しました。</translation>
    </message>
    <message>
        <source>Stopped after %1.</source>
        <translation>%1 で停止しました。</translation>
    </message>
    <message>
        <source>Failed after %1.</source>
        <translation>%1 で失敗しました。</translation>
    </message>
</context>
<context>
    <name>ReaderStatusText</name>
    <message>
        <source>Flash cartridge, %1</source>
        <extracomment>%1 is its size, such as &quot;4096 KiB&quot;.</extracomment>
        <translation>フラッシュカートリッジ、%1</translation>
    </message>
    <message>
        <source>Cartridge sold with its game, %1</source>
        <translation>ゲーム付きで販売されたカートリッジ、%1</translation>
    </message>
    <message>
        <source>Game cartridge</source>
        <translation>ゲームカートリッジ</translation>
    </message>
    <message>
        <source>No cartridge in the reader</source>
        <translation>リーダーにカートリッジがありません</translation>
    </message>
    <message>
        <source>What the cartridge holds is not known: press Info.</source>
        <translation>カートリッジの内容は不明です。「情報」を押してください。</translation>
    </message>
    <message>
        <source>No game</source>
        <translation>ゲームなし</translation>
    </message>
    <message>
        <source>%1 (Color)</source>
        <translation>%1（カラー）</translation>
    </message>
    <message>
        <source>%1, %2 in the catalogue</source>
        <extracomment>%1 is the game&apos;s name, %2 its size.</extracomment>
        <translation>%1、カタログでは %2</translation>
    </message>
    <message>
        <source>Save blocks with data: %1 of %2</source>
        <translation>データのあるセーブブロック: %2 個中 %1 個</translation>
    </message>
    <message>
        <source>Save blocks with data: %1 of %2 (%3 not read)</source>
        <translation>データのあるセーブブロック: %2 個中 %1 個（%3 個は未読）</translation>
    </message>
    <message>
        <source>No reader: plug one in, and it is shown here.</source>
        <translation>リーダーがありません。接続するとここに表示されます。</translation>
    </message>
    <message>
        <source>Reader %1 at %2</source>
        <extracomment>%1 is the reader&apos;s firmware, %2 the folder of its drive.</extracomment>
        <translation>リーダー %1（%2）</translation>
    </message>
    <message>
        <source>The reader at %1 was removed.</source>
        <translation>%1 のリーダーが取り外されました。</translation>
    </message>
    <message>
        <source>A drive came: looking for the reader...</source>
        <translation>ドライブが接続されました。リーダーを探しています...</translation>
    </message>
    <message>
        <source>%1, data in its first %2</source>
        <extracomment>%1 is the game&apos;s name, %2 a size.</extracomment>
        <translation>%1、データは先頭 %2にあります</translation>
    </message>
    <message>
        <source>A reader came: reading how far the game on its cartridge reaches (Esc stops)...</source>
        <translation>リーダーが接続されました: カートリッジのゲームがどこまであるかを読み取っています（Esc で停止）...</translation>
    </message>
</context>
<context>
    <name>ReaderText</name>
    <message>
        <source>no volume label</source>
        <translation>ボリュームラベルなし</translation>
    </message>
    <message>
        <source>label &quot;%1&quot; is not a reader&apos;s</source>
        <translation>ラベル &quot;%1&quot; はリーダーのものではありません</translation>
    </message>
    <message>
        <source>status file %1 unreadable: %2</source>
        <translation>ステータスファイル %1 を読めません: %2</translation>
    </message>
    <message>
        <source>status file %1 unreadable</source>
        <translation>ステータスファイル %1 を読めません</translation>
    </message>
    <message>
        <source>status file %1 unreadable: %2 of the %3 bytes of its firmware record came back</source>
        <translation>ステータスファイル %1 を読めません: ファームウェア記録 %3 バイトのうち %2 バイトしか返りませんでした</translation>
    </message>
    <message>
        <source>firmware string &quot;%1&quot; is not a reader&apos;s</source>
        <translation>ファームウェア文字列 &quot;%1&quot; はリーダーのものではありません</translation>
    </message>
    <message>
        <source>Reader: %1 at %2</source>
        <translation>リーダー: %1（%2）</translation>
    </message>
    <message>
        <source>No removable drive was found.</source>
        <translation>リムーバブルドライブが見つかりませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Drives examined: %1.</source>
        <extracomment>%1 lists the drives, each with what was wrong with it.</extracomment>
        <translation>
            <numerusform>調べたドライブ: %1。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunJobText</name>
    <message>
        <source>%1 A second Ctrl-C ends the program at once.</source>
        <extracomment>%1 says that the job stops after the step under way.</extracomment>
        <translation>%1 もう一度 Ctrl-C を押すと、プログラムはすぐに終了します。</translation>
    </message>
</context>
<context>
    <name>SaveBlocksText</name>
    <message>
        <source>No cartridge in the reader.</source>
        <translation>リーダーにカートリッジが入っていません。</translation>
    </message>
    <message>
        <source>Every block of this cartridge is protected: it keeps no saves.</source>
        <translation>このカートリッジはすべてのブロックが保護されています: セーブは保存されません。</translation>
    </message>
    <message>
        <source>Save blocks: %1</source>
        <translation>セーブブロック: %1</translation>
    </message>
    <message>
        <source>No flash chip answered the probe: a cartridge without one keeps no saves.</source>
        <translation>どのフラッシュチップも問い合わせに応答しませんでした: フラッシュチップのないカートリッジにはセーブがありません。</translation>
    </message>
</context>
<context>
    <name>SaveLabelText</name>
    <message>
        <source>a flash of %1</source>
        <translation>%1 の書き込み</translation>
    </message>
    <message>
        <source>a restore of %1</source>
        <translation>%1 の復元</translation>
    </message>
    <message>
        <source>a backup</source>
        <translation>バックアップ</translation>
    </message>
</context>
<context>
    <name>SaveVault</name>
    <message>
        <source>Unknown game</source>
        <translation>不明なゲーム</translation>
    </message>
    <message>
        <source>Can not make the folder %1.</source>
        <translation>フォルダー %1 を作成できません。</translation>
    </message>
</context>
<context>
    <name>SavesBeforeEraseText</name>
    <message>
        <source>Can not read the save block at %1 to keep a copy of it; nothing was erased.</source>
        <translation>%1 のセーブブロックを読めないため、コピーを保管できません。何も消去していません。</translation>
    </message>
    <message>
        <source>The save blocks about to be erased hold no saves: no copy was needed.</source>
        <translation>消去するセーブブロックにセーブはありません: コピーは不要でした。</translation>
    </message>
    <message>
        <source>The saves about to be erased were kept in the vault: %1</source>
        <translation>消去するセーブを保管庫に保管しました: %1</translation>
    </message>
    <message>
        <source>The saves about to be erased are already in the vault: %1</source>
        <translation>消去するセーブはすでに保管庫にあります: %1</translation>
    </message>
    <message>
        <source>Nothing was erased: the saves could not be kept in the vault first.</source>
        <translation>何も消去していません: 先にセーブを保管庫に保管できませんでした。</translation>
    </message>
</context>
<context>
    <name>UserFilesText</name>
    <message>
        <source>the file could not be written in full</source>
        <translation>ファイルを最後まで書き込めませんでした</translation>
    </message>
    <message>
        <source>Can not save %1: %2</source>
        <translation>%1 を保存できません: %2</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>ファイル %1 は存在しません。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a ROM file.</source>
        <translation>%1 はフォルダーで、ROM ファイルではありません。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a save file.</source>
        <translation>%1 はフォルダーで、セーブファイルではありません。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a device, a pipe or a socket).</source>
        <translation>%1 は通常のファイルではありません（デバイス、パイプまたはソケットです）。</translation>
    </message>
    <message>
        <source>Can not read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>The file %1 is empty.</source>
        <translation>ファイル %1 は空です。</translation>
    </message>
    <message>
        <source>Can not save %1: it is a folder; it was left as it is.</source>
        <translation>%1 を保存できません: フォルダーです。そのままにしてあります。</translation>
    </message>
    <message>
        <source>Can not save %1: it is not a regular file (a device or a pipe); it was left as it is.</source>
        <translation>%1 を保存できません: 通常のファイルではありません（デバイスまたはパイプです）。そのままにしてあります。</translation>
    </message>
    <message>
        <source>Stopped; no file was written.</source>
        <translation>停止しました。ファイルは書き込んでいません。</translation>
    </message>
</context>
<context>
    <name>WindowCommandLine</name>
    <message>
        <source>tick &quot;Verify after flashing&quot; at start: Flash then reads the cartridge back and compares it with the file</source>
        <translation>起動時に「書き込み後に検証」をオンにする: 書き込みの後にカートリッジを読み戻してファイルと比較する</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>このヘルプを表示して終了する</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終了する</translation>
    </message>
    <message>
        <source>Reads and writes Neo Geo Pocket cartridges through a USB reader/writer.</source>
        <translation>USB リーダー/ライターでネオジオポケットのカートリッジを読み書きします。</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>余分な引数 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; の後に不要な値があります。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; の後に値がありません。</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>不明なオプション &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <extracomment>%1 lists the options, separated by commas.</extracomment>
        <translation>不明なオプション: %1。</translation>
    </message>
    <message>
        <source>Usage: harvell [options] [FILE]</source>
        <translation>使い方: harvell [オプション] [ファイル]</translation>
    </message>
    <message>
        <source>FILE, a ROM file or a save file (.ngf), is offered for flashing or restoring, through the same questions as the buttons.
HARVELL_DRIVES names the reader&apos;s folder when the drive scan cannot find it.</source>
        <translation>ファイル（ROM ファイルまたはセーブファイル .ngf）を指定すると、ボタンと同じ確認を経て書き込みまたは復元を行います。
ドライブの探索でリーダーが見つからない場合は、HARVELL_DRIVES でリーダーのフォルダーを指定します。</translation>
    </message>
</context>
<context>
    <name>WindowMain</name>
    <message>
        <source>harvell: %1 Ignored (harvell --help lists the options).</source>
        <extracomment>%1 names the options and arguments the program does not know.</extracomment>
        <translation>harvell: %1 無視しました（オプションの一覧は harvell --help）。</translation>
    </message>
    <message numerus="yes">
        <source>harvell: the reader stopped answering and the job under way did not end within %n seconds; ending without it.</source>
        <translation>
            <numerusform>harvell: リーダーが応答しなくなり、実行中のジョブが %n 秒以内に終わりませんでした。ジョブを待たずに終了します。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>harvell::About</name>
    <message>
        <source>About</source>
        <translation>このソフトについて</translation>
    </message>
    <message>
        <source>Varnok Driver Series</source>
        <translation>Varnok Driver Series</translation>
    </message>
    <message>
        <source>Harvell %1</source>
        <translation>Harvell %1</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:</source>
        <translation>このプログラムとデバイス（あわせてセット）でできること:</translation>
    </message>
    <message>
        <source>make game backups from owned cartridges and play them on PC,</source>
        <extracomment>The first item of the list of what the program enables.</extracomment>
        <translation>持っているカートリッジからゲームをバックアップし、PC で遊ぶ</translation>
    </message>
    <message>
        <source>test written by yourself games directly on console</source>
        <extracomment>The second item of the list of what the program enables.</extracomment>
        <translation>自作のゲームを実機で直接テストする</translation>
    </message>
    <message>
        <source>(rewritable cartridge required).</source>
        <extracomment>A note under the second item of the list.</extracomment>
        <translation>（書き換え可能なカートリッジが必要です）</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Qt %1</source>
        <translation>Qt %1</translation>
    </message>
    <message>
        <source>The manual: man harvell</source>
        <translation>マニュアル: man harvell</translation>
    </message>
    <message>
        <source>The manual</source>
        <translation>マニュアル</translation>
    </message>
</context>
<context>
    <name>harvell::CartridgeView</name>
    <message>
        <source>The game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>Save block holding data</source>
        <translation>データのあるセーブブロック</translation>
    </message>
    <message>
        <source>Erased save block</source>
        <translation>消去済みのセーブブロック</translation>
    </message>
    <message>
        <source>Save block not read</source>
        <translation>未読のセーブブロック</translation>
    </message>
    <message>
        <source>Other blocks</source>
        <translation>その他のブロック</translation>
    </message>
    <message>
        <source>Protected by its chip</source>
        <translation>チップが保護</translation>
    </message>
    <message>
        <source>Chip %1 at %2, %3</source>
        <translation>チップ %1（%2、%3）</translation>
    </message>
    <message>
        <source>Enlarged: %1 from %2</source>
        <translation>拡大: %2 から %1</translation>
    </message>
    <message>
        <source>No game header in the first block: no block is drawn as the game&apos;s.</source>
        <translation>最初のブロックにゲームのヘッダーがありません: ゲームのブロックとして描いたものはありません。</translation>
    </message>
    <message>
        <source>The game takes the first %1, the size the game catalogue gives.</source>
        <translation>ゲームは先頭の %1 を占めます（ゲームカタログのサイズ）。</translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: only its header&apos;s block is drawn as the game&apos;s.</source>
        <translation>ゲームカタログにないゲームです: ヘッダーのあるブロックだけをゲームのものとして描いています。</translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: its header&apos;s block and the protected blocks are drawn as the game&apos;s.</source>
        <translation>ゲームカタログにないゲームです: ヘッダーのあるブロックと保護されたブロックをゲームのものとして描いています。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is a save block holding data.</source>
        <translation>%1 のブロック（%2）はデータのあるセーブブロックです。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is an erased save block.</source>
        <translation>%1 のブロック（%2）は消去済みのセーブブロックです。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is a save block; it was not read, so whether it holds data is not known.</source>
        <translation>%1 のブロック（%2）はセーブブロックです。読んでいないため、データがあるかはわかりません。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) holds part of the game; its chip protects it from erasing and writing.</source>
        <translation>%1 のブロック（%2）にはゲームの一部があります。チップが消去と書き込みから保護しています。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) holds part of the game.</source>
        <translation>%1 のブロック（%2）にはゲームの一部があります。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is protected by its chip from erasing and writing.</source>
        <translation>%1 のブロック（%2）はチップが消去と書き込みから保護しています。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is neither the game&apos;s nor a save block.</source>
        <translation>%1 のブロック（%2）はゲームのものでもセーブブロックでもありません。</translation>
    </message>
    <message>
        <source>The block at %1 (%2) is not a save block; whether the game uses it is not known.</source>
        <translation>%1 のブロック（%2）はセーブブロックではありません。ゲームが使っているかはわかりません。</translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: read from the cartridge, its data outside the save blocks ends after the first %1; the blocks up to there are drawn as the game&apos;s.</source>
        <extracomment>%1 is a size, such as &quot;1646 KiB&quot;.</extracomment>
        <translation>ゲームカタログにないゲームです: カートリッジから読み取ったところ、セーブブロック以外のデータは先頭 %1で終わっています。そこまでのブロックをゲームのものとして描いています。</translation>
    </message>
    <message>
        <source>The game is not in the game catalogue: the file written holds data outside the save blocks in its first %1; the blocks up to there are drawn as the game&apos;s.</source>
        <extracomment>%1 is a size, such as &quot;1646 KiB&quot;.</extracomment>
        <translation>ゲームカタログにないゲームです: 書き込んだファイルのセーブブロック以外のデータは先頭 %1にあります。そこまでのブロックをゲームのものとして描いています。</translation>
    </message>
</context>
<context>
    <name>harvell::DumpJob</name>
    <message>
        <source>Can not open device.</source>
        <translation>デバイスを開けません。</translation>
    </message>
    <message>
        <source>Can not Detected Cartridge size.</source>
        <translation>カートリッジのサイズを検出できません。</translation>
    </message>
    <message>
        <source>No cartridge in the reader.</source>
        <translation>リーダーにカートリッジが入っていません。</translation>
    </message>
    <message>
        <source>The cartridge read differently the second time (a flash chip may have stayed in ID mode); no file was written.</source>
        <translation>2 回目の読み出し結果が異なりました（フラッシュチップが ID モードのままだった可能性があります）。ファイルは書き込んでいません。</translation>
    </message>
    <message>
        <source>Dump rom success!</source>
        <translation>ROM の吸い出しに成功しました！</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>%1 に保存しました</translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the flash chip IDs.</source>
        <translation>カートリッジのサイズ: %1（フラッシュチップの ID から）。</translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the game catalogue.</source>
        <translation>カートリッジのサイズ: %1（ゲームカタログから）。</translation>
    </message>
    <message>
        <source>Cartridge size: %1, from the game catalogue by game id %2, %3; the header&apos;s title is &quot;%4&quot;.</source>
        <translation>カートリッジのサイズ: %1（ゲームカタログのゲーム ID %2、%3 から）。ヘッダーのタイトルは &quot;%4&quot; です。</translation>
    </message>
    <message>
        <source>Cartridge size not known: reading the whole %1.</source>
        <translation>カートリッジのサイズが不明です: %1 全体を読み出します。</translation>
    </message>
    <message>
        <source>Can not read the cartridge at address %1 (%2 of %3 bytes); no file was written.</source>
        <translation>アドレス %1 でカートリッジを読めません（%3 バイト中 %2 バイト）。ファイルは書き込んでいません。</translation>
    </message>
    <message>
        <source>Dump rom fail!</source>
        <translation>ROM の吸い出しに失敗しました！</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>ファイルは書き込んでいません。</translation>
    </message>
    <message>
        <source>Report saved as %1</source>
        <translation>レポートを %1 に保存しました</translation>
    </message>
    <message>
        <source>The whole %1 is the same %2 repeated: the file holds those %2.</source>
        <translation>%1 全体が同じ %2 の繰り返しです。ファイルにはその %2 を保存します。</translation>
    </message>
    <message>
        <source>No save block lies in the dump: the file is the image as read, and no save file was written.</source>
        <translation>ダンプの範囲にセーブブロックはありません。ファイルは読み出したままのイメージで、セーブファイルは書き出していません。</translation>
    </message>
    <message>
        <source>Clean dump: the save blocks are taken as erased in the file; its saves are in %1.</source>
        <translation>クリーンダンプ: ファイルではセーブブロックを消去済みとしました。セーブは %1 にあります。</translation>
    </message>
    <message>
        <source>Read again: the first KiB at %1, after the data, to see that no chip left read mode: the same both times.</source>
        <extracomment>%1 lists addresses of 1 KiB blocks.</extracomment>
        <translation>再読み出し: データの後に %1 の先頭 1 KiB を読み、どのチップも読み出しモードのままか確かめました。2 回とも同じでした。</translation>
    </message>
</context>
<context>
    <name>harvell::FlashJob</name>
    <message>
        <source>Can not open device.</source>
        <translation>デバイスを開けません。</translation>
    </message>
    <message>
        <source>The cartridge was written, not read back: nothing checked that it holds the file.</source>
        <translation>カートリッジに書き込みましたが、読み戻していません: ファイルどおりに書き込めたかは確認していません。</translation>
    </message>
    <message>
        <source>Can not found flash cart.</source>
        <translation>フラッシュカートリッジが見つかりません。</translation>
    </message>
    <message>
        <source>open rom file error.</source>
        <translation>ROM ファイルを開けません。</translation>
    </message>
    <message>
        <source>The ROM file is larger than %1 bytes, the most a cartridge holds. Nothing was erased or written.</source>
        <translation>ROM ファイルがカートリッジの最大容量 %1 バイトより大きいです。消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Flashing cartridge,please wait ...</source>
        <translation>カートリッジに書き込んでいます。お待ちください...</translation>
    </message>
    <message>
        <source>FILE: %1</source>
        <translation>ファイル: %1</translation>
    </message>
    <message>
        <source>SIZE: %1</source>
        <translation>サイズ: %1</translation>
    </message>
    <message>
        <source>Cartridge is not empty,please wait erase...</source>
        <translation>カートリッジは空ではありません。消去が終わるまでお待ちください...</translation>
    </message>
    <message>
        <source>The cartridge is now partly erased: flash it again before use.</source>
        <translation>カートリッジは一部が消去された状態です: 使う前にもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>Stopped before the erase: the cartridge was not changed.</source>
        <translation>消去の前に停止しました: カートリッジは変更していません。</translation>
    </message>
    <message>
        <source>Erase finish. Time: %1s</source>
        <translation>消去が終わりました。時間: %1 秒</translation>
    </message>
    <message>
        <source>Can not read the key from the reader; the cartridge was erased but nothing was written.</source>
        <translation>リーダーから鍵を読めません。カートリッジは消去しましたが、何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Can not encipher the header; the cartridge was erased but nothing was written.</source>
        <translation>ヘッダーを暗号化できません。カートリッジは消去しましたが、何も書き込んでいません。</translation>
    </message>
    <message>
        <source>The cartridge is now partly written: flash it again before use.</source>
        <translation>カートリッジは一部だけ書き込まれた状態です: 使う前にもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>Can not send the data at address %1 to the reader; the cartridge is only partly written.</source>
        <translation>アドレス %1 のデータをリーダーに送れません。カートリッジは一部だけ書き込まれた状態です。</translation>
    </message>
    <message>
        <source>Flash finished. Time: %1s</source>
        <translation>書き込みが終わりました。時間: %1 秒</translation>
    </message>
    <message>
        <source>check data,please wait.</source>
        <translation>データを検証しています。お待ちください。</translation>
    </message>
    <message>
        <source>The check was stopped: the cartridge was not verified.</source>
        <translation>検証を停止しました: カートリッジは検証していません。</translation>
    </message>
    <message>
        <source>The reader stopped answering during the check (at address %1); the cartridge was not verified.</source>
        <translation>検証中にリーダーが応答しなくなりました（アドレス %1）。カートリッジは検証していません。</translation>
    </message>
    <message>
        <source>The reader&apos;s data came back short during the check, at address %1 (%2 of %3 bytes); the cartridge was not verified.</source>
        <translation>検証中、アドレス %1 でリーダーからのデータが不足しました（%3 バイト中 %2 バイト）。カートリッジは検証していません。</translation>
    </message>
    <message numerus="yes">
        <source>%n KiB of the cartridge differ from the file, the first byte at %1: the cartridge does not hold the file: flash it again.</source>
        <translation>
            <numerusform>カートリッジの %n KiB がファイルと異なり、最初の違いは %1 にあります: カートリッジの内容はファイルと一致しません。もう一度書き込んでください。</numerusform>
        </translation>
    </message>
    <message>
        <source>The cartridge already holds the file: nothing was erased or written.</source>
        <translation>カートリッジにはすでにこのファイルが書き込まれています: 消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Reading the cartridge to compare it with the file, please wait...</source>
        <translation>ファイルと比較するためにカートリッジを読み出しています。お待ちください...</translation>
    </message>
    <message>
        <source>Stopped while the cartridge was read: nothing was erased or written.</source>
        <translation>カートリッジの読み出し中に停止しました: 消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Can not read the cartridge at address %1 (%2 of %3 bytes); nothing was erased or written.</source>
        <translation>アドレス %1 でカートリッジを読めません（%3 バイト中 %2 バイト）。消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Cartridge read and compared with the file. Time: %1s</source>
        <translation>カートリッジを読み出し、ファイルと比較しました。時間: %1 秒</translation>
    </message>
    <message numerus="yes">
        <source>The cartridge holds the same game: %n save blocks that the file leaves erased keep the saves they hold.</source>
        <translation>
            <numerusform>カートリッジには同じゲームが入っています: ファイルでは消去されている %n 個のセーブブロックは、保存されているセーブをそのまま残します。</numerusform>
        </translation>
    </message>
    <message>
        <source>Can not read the key from the reader; nothing was erased or written.</source>
        <translation>リーダーから鍵を読めません。消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Can not encipher the header; nothing was erased or written.</source>
        <translation>ヘッダーを暗号化できません。消去も書き込みもしていません。</translation>
    </message>
    <message>
        <source>Stopped before the writes: the cartridge was not changed.</source>
        <translation>書き込みの前に停止しました: カートリッジは変更していません。</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 sectors rewritten (%2 erased, %3 programmed only), %4 left as they were.</source>
        <translation>
            <numerusform>%1 個中 %n 個のセクターを書き直しました（消去 %2 個、書き込みのみ %3 個）。%4 個はそのままです。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was erased or written.</source>
        <translation>消去も書き込みもしていません。</translation>
    </message>
    <message numerus="yes">
        <source>This cartridge was sold with its game: its flash chips protect %n blocks, which no flash can change. Nothing was erased or written.</source>
        <translation>
            <numerusform>このカートリッジはゲームと一緒に販売されたものです: フラッシュチップが %n 個のブロックを保護しており、書き込みでは変更できません。消去も書き込みもしていません。</numerusform>
        </translation>
    </message>
    <message>
        <source>The cartridge is partly erased and nothing was written: flash it again before use.</source>
        <translation>カートリッジは一部が消去された状態で、何も書き込んでいません: 使う前にもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>Verified: the cartridge holds the file (%1 KiB compared).</source>
        <translation>検証済み：カートリッジの内容はファイルと一致しています（%1 KiB を比較）。</translation>
    </message>
</context>
<context>
    <name>harvell::InfoJob</name>
    <message>
        <source>Can not found device.</source>
        <translation>デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>--Device information--</source>
        <translation>--デバイス情報--</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>デバイス: %1</translation>
    </message>
    <message>
        <source>Stopped: the report is not complete.</source>
        <translation>停止しました: 情報は途中までです。</translation>
    </message>
    <message>
        <source>Can not Detected Cartridge info.</source>
        <translation>カートリッジの情報を検出できません。</translation>
    </message>
    <message>
        <source>--Flash cart information--</source>
        <translation>--フラッシュカートリッジ情報--</translation>
    </message>
    <message>
        <source>Flash type: Brindle.</source>
        <translation>フラッシュの種類: Brindle。</translation>
    </message>
    <message>
        <source>Flash type: Varnok V1.</source>
        <translation>フラッシュの種類: Varnok V1。</translation>
    </message>
    <message>
        <source>Flash size: 32mbit.</source>
        <translation>フラッシュの容量: 32Mbit。</translation>
    </message>
    <message>
        <source>Can not detected cartridge info</source>
        <translation>カートリッジの情報を検出できません</translation>
    </message>
</context>
<context>
    <name>harvell::Job</name>
    <message>
        <source>The reader is in use by another Harvell (process %1).</source>
        <translation>リーダーは別の Harvell（プロセス %1）が使用中です。</translation>
    </message>
    <message>
        <source>The reader is in use by another Harvell.</source>
        <translation>リーダーは別の Harvell が使用中です。</translation>
    </message>
    <message>
        <source>Can not lock the reader (its status file %1: %2); nothing was sent to the reader.</source>
        <translation>リーダーをロックできません（ステータスファイル %1: %2）。リーダーには何も送っていません。</translation>
    </message>
    <message>
        <source>Stopping: the job ends after the step under way, as soon as the reader answers.</source>
        <translation>停止しています: リーダーが応答しだい、実行中の手順の後でジョブを終えます。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
    <message>
        <source>&gt;Failure!</source>
        <translation>&gt;失敗！</translation>
    </message>
    <message>
        <source>The cartridge in the reader is not the one shown: another was put in since. Nothing was erased or written.</source>
        <translation>リーダーのカートリッジは表示中のものではありません。別のカートリッジに差し替えられています。何も消去・書き込みしていません。</translation>
    </message>
</context>
<context>
    <name>harvell::MainWindow</name>
    <message>
        <source>Harvell %1</source>
        <translation>Harvell %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>About</source>
        <translation>このソフトについて</translation>
    </message>
    <message>
        <source>Saves</source>
        <translation>セーブ</translation>
    </message>
    <message>
        <source>Restore from the vault...</source>
        <translation>保管庫から復元...</translation>
    </message>
    <message>
        <source>Open the vault folder</source>
        <translation>保管庫のフォルダーを開く</translation>
    </message>
    <message>
        <source>Verify after flashing</source>
        <translation>書き込み後に検証</translation>
    </message>
    <message>
        <source>Flash then reads the cartridge back and compares it with the file.</source>
        <translation>書き込みの後にカートリッジを読み戻し、ファイルと比較します。</translation>
    </message>
    <message>
        <source>Cartridge being written</source>
        <translation>カートリッジに書き込み中</translation>
    </message>
    <message>
        <source>A job is writing the cartridge. Closing the window stops it, and a cartridge left partly erased or written must be written again before use.

Close the window anyway?</source>
        <translation>ジョブがカートリッジに書き込んでいます。ウィンドウを閉じるとジョブは停止し、一部だけ消去または書き込まれたカートリッジは、使う前にもう一度書き込む必要があります。

それでもウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>ROM ファイルを選択</translation>
    </message>
    <message>
        <source>ROM File.</source>
        <translation>ROM ファイル</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択</translation>
    </message>
    <message>
        <source>Save File.</source>
        <translation>セーブファイル</translation>
    </message>
    <message>
        <source>The vault, where jobs keep the saves they are about to erase, is %1.</source>
        <translation>ジョブが消去する前のセーブを保管する保管庫は %1 です。</translation>
    </message>
    <message>
        <source>Press %1  to show cartridge info !</source>
        <extracomment>%1 is the Info button&apos;s caption.</extracomment>
        <translation>%1 を押すとカートリッジの情報を表示します！</translation>
    </message>
    <message>
        <source>Press %1  to dump cartridge rom !</source>
        <extracomment>%1 is the Dump button&apos;s caption.</extracomment>
        <translation>%1 を押すとカートリッジの ROM を吸い出します！</translation>
    </message>
    <message>
        <source>Press %1  to flash cartridge !</source>
        <extracomment>%1 is the Flash button&apos;s caption.</extracomment>
        <translation>%1 を押すとカートリッジに書き込みます！</translation>
    </message>
    <message>
        <source>Another game&apos;s saves</source>
        <translation>別のゲームのセーブ</translation>
    </message>
    <message>
        <source>The file holds the saves of %1, but the cartridge holds %2. Restoring them replaces the saves of %2.

Restore them all the same?</source>
        <translation>このファイルは %1 のセーブですが、カートリッジには %2 が入っています。復元すると %2 のセーブが置き換わります。

それでも復元しますか?</translation>
    </message>
    <message>
        <source>Vault...</source>
        <translation>保管庫...</translation>
    </message>
    <message>
        <source>Save a report
with each dump</source>
        <translation>吸い出しごとに
レポートを保存</translation>
    </message>
    <message>
        <source>Dump then also writes a text report beside the file: its hashes, the reader, the cartridge and the databases&apos; verdicts.</source>
        <translation>吸い出し時に、ファイルの隣にテキストのレポート（ハッシュ、リーダー、カートリッジ、データベースの判定）も書き出します。</translation>
    </message>
    <message>
        <source>Clean dump</source>
        <translation>クリーンダンプ</translation>
    </message>
    <message>
        <source>Dump then writes the image with its save blocks taken as erased, and the saves beside it as a .ngf file.</source>
        <translation>吸い出し時に、セーブブロックを消去済みとみなしたイメージと、その隣にセーブを .ngf ファイルとして書き出します。</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>レポートをコピー</translation>
    </message>
    <message>
        <source>Copies the last dump&apos;s report to the clipboard.</source>
        <translation>最後の吸い出しのレポートをクリップボードにコピーします。</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Dump...</source>
        <translation>吸い出し(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Flash...</source>
        <translation>書き込み(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Saves</source>
        <translation>セーブ(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>The &amp;manual</source>
        <translation>マニュアル(&amp;M)</translation>
    </message>
    <message>
        <source>The manual is the manual page: man harvell.</source>
        <translation>マニュアルはマニュアルページです: man harvell</translation>
    </message>
    <message>
        <source>&amp;About Harvell</source>
        <translation>Harvell について(&amp;A)</translation>
    </message>
    <message>
        <source>%1 is neither a ROM file (.ngp, .ngpc, .ngc) nor a save file (.ngf): nothing was started.</source>
        <translation>%1 は ROM ファイル（.ngp、.ngpc、.ngc）でもセーブファイル（.ngf）でもありません。何も開始していません。</translation>
    </message>
    <message>
        <source>%1 Harvell %2</source>
        <extracomment>The window&apos;s title after a job that ended while the window was not active: %1 is the job&apos;s result line, %2 the version.</extracomment>
        <translation>%1 Harvell %2</translation>
    </message>
    <message>
        <source>Cancelled: nothing was erased or written.</source>
        <translation>取り消しました。何も消去・書き込みしていません。</translation>
    </message>
    <message>
        <source>Reader found at %1.</source>
        <translation>%1 にリーダーが見つかりました。</translation>
    </message>
</context>
<context>
    <name>harvell::SaveBackupJob</name>
    <message>
        <source>Can not open device.</source>
        <translation>デバイスを開けません。</translation>
    </message>
    <message>
        <source>Can not read the save block at %1; no file was written.</source>
        <translation>%1 のセーブブロックを読めません。ファイルは書き込んでいません。</translation>
    </message>
    <message>
        <source>Saves backed up to %1 (%2).</source>
        <translation>セーブを %1 にバックアップしました（%2）。</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>ファイルは書き込んでいません。</translation>
    </message>
    <message>
        <source>The save blocks are all erased: the game has saved nothing yet. The file is written all the same.</source>
        <translation>セーブブロックはすべて消去済みです: このゲームはまだ何もセーブしていません。ファイルはそのまま書き出します。</translation>
    </message>
    <message>
        <source>%1 The backup holds the saves all the same, but not which game they are of.</source>
        <extracomment>%1 is why the record could not be saved, a whole sentence.</extracomment>
        <translation>%1 バックアップにセーブは入っていますが、どのゲームのものかは記録されていません。</translation>
    </message>
</context>
<context>
    <name>harvell::SaveRestoreJob</name>
    <message>
        <source>Can not open device.</source>
        <translation>デバイスを開けません。</translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <extracomment>%1 is why no save block was found, a whole sentence.</extracomment>
        <translation>%1 何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Stopped after %1 of %2 blocks; the others were not touched.</source>
        <translation>%2 個中 %1 個のブロックの後で停止しました。残りのブロックには触れていません。</translation>
    </message>
    <message>
        <source>Saves restored from %1 into the blocks at %2.</source>
        <translation>%1 のセーブを %2 のブロックに復元しました。</translation>
    </message>
    <message>
        <source>%1 is larger than any save file of a cartridge; nothing was written.</source>
        <translation>%1 はどのカートリッジのセーブファイルよりも大きいです。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>it is shorter than a save file&apos;s header</source>
        <translation>セーブファイルのヘッダーより短い</translation>
    </message>
    <message>
        <source>it starts with %1, not 53 00</source>
        <translation>先頭が 53 00 ではなく %1</translation>
    </message>
    <message>
        <source>it is cut short: its header says %1 bytes, the file has %2</source>
        <translation>途中で切れている（ヘッダーでは %1 バイト、ファイルは %2 バイト）</translation>
    </message>
    <message>
        <source>its records do not add up to the %1 bytes its header says</source>
        <translation>レコードの合計がヘッダーの示す %1 バイトにならない</translation>
    </message>
    <message>
        <source>%1 is not a save file: %2; nothing was written.</source>
        <translation>%1 はセーブファイルではありません: %2。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>%1 holds no saves; nothing was written.</source>
        <translation>%1 にはセーブがありません。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) falls in the block at %4, which holds the game sold with the cartridge and is protected; nothing was written.</source>
        <translation>レコード %1（本体アドレス %2、%3 バイト）は %4 のブロックにあり、このブロックにはカートリッジと一緒に販売されたゲームがあって保護されています。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) is not in a save block of this cartridge; nothing was written.</source>
        <translation>レコード %1（本体アドレス %2、%3 バイト）はこのカートリッジのセーブブロックにありません。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Record %1 (console address %2, %3 bytes) runs past the end of the save block at %4; nothing was written.</source>
        <translation>レコード %1（本体アドレス %2、%3 バイト）は %4 のセーブブロックの終わりを越えています。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Can not read the save block at %1 back to check it.</source>
        <translation>%1 のセーブブロックを検証のために読み戻せません。</translation>
    </message>
    <message>
        <source>The save block at %1 reads back differently from what was written; writing it again.</source>
        <translation>%1 のセーブブロックを読み戻した内容が書き込んだものと異なります。もう一度書き込みます。</translation>
    </message>
    <message numerus="yes">
        <source>The save block at %1 still reads back differently after %n tries; the restore failed there.</source>
        <translation>
            <numerusform>%1 のセーブブロックは %n 回試しても読み戻した内容が異なります。復元はそこで失敗しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>That block is now erased.</source>
        <translation>そのブロックは消去された状態です。</translation>
    </message>
    <message>
        <source>That block now holds part of what was written.</source>
        <translation>そのブロックには書き込んだ内容の一部があります。</translation>
    </message>
    <message>
        <source>The blocks held no saves before the restore.</source>
        <translation>復元の前、ブロックにセーブはありませんでした。</translation>
    </message>
    <message>
        <source>The saves from before the restore are in the vault: %1</source>
        <translation>復元前のセーブは保管庫にあります: %1</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>何も書き込んでいません。</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 save blocks rewritten (%2 erased, %3 programmed only), %4 left as they were.</source>
        <translation>
            <numerusform>%1 個中 %n 個のセーブブロックを書き直しました（消去 %2 個、書き込みのみ %3 個）。%4 個はそのままです。</numerusform>
        </translation>
    </message>
    <message>
        <source>That block may be partly erased.</source>
        <translation>そのブロックは一部が消去されている可能性があります。</translation>
    </message>
    <message>
        <source>Can not send the save block at %1 to the reader.</source>
        <translation>%1 のセーブブロックをリーダーに送れません。</translation>
    </message>
    <message>
        <source>That block is now erased, or holds part of what was written.</source>
        <translation>そのブロックは消去された状態か、書き込んだ内容の一部がある状態です。</translation>
    </message>
    <message>
        <source>No block was restored.</source>
        <translation>復元したブロックはありません。</translation>
    </message>
    <message>
        <source>Blocks already restored: %1.</source>
        <translation>復元済みのブロック: %1。</translation>
    </message>
    <message numerus="yes">
        <source>The vault holds %n copies: it has no copy %1; nothing was written.</source>
        <extracomment>%1 is the copy asked for, a number.</extracomment>
        <translation>
            <numerusform>保管庫のコピーは %n 個です: コピー %1 はありません。何も書き込んでいません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy %1 of the vault: %2, the saves of %3 from %4.</source>
        <translation>保管庫のコピー %1: %2 (%3 のセーブ、%4)</translation>
    </message>
    <message>
        <source>no game (its header names none)</source>
        <translation>ゲームなし (ヘッダーにゲームがありません)</translation>
    </message>
    <message>
        <source>The cartridge holds %1; %2 does not say which game&apos;s saves it holds.</source>
        <translation>カートリッジには %1 が入っています。%2 にはどのゲームのセーブかが記録されていません。</translation>
    </message>
    <message>
        <source>%1 (game id %2)</source>
        <translation>%1 (ゲーム ID %2)</translation>
    </message>
    <message>
        <source>%1 holds the saves of %2; restoring them onto %3 as asked.</source>
        <translation>%1 は %2 のセーブです。指定どおり %3 に復元します。</translation>
    </message>
    <message>
        <source>%1 holds the saves of %2, but the cartridge holds %3; nothing was written.</source>
        <translation>%1 は %2 のセーブですが、カートリッジには %3 が入っています。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>%1 holds no saves: none of its records holds a byte; nothing was written.</source>
        <translation>%1 にはセーブがありません: どのレコードにも 1 バイトもありません。何も書き込んでいません。</translation>
    </message>
</context>
<context>
    <name>harvell::VaultJob</name>
    <message>
        <source>The vault at %1 holds no saves yet.</source>
        <translation>%1 の保管庫にはまだセーブがありません。</translation>
    </message>
    <message numerus="yes">
        <source>The vault at %1 holds %n saves, newest first:</source>
        <translation>
            <numerusform>%1 の保管庫には %n 個のセーブがあります（新しい順）:</numerusform>
        </translation>
    </message>
    <message>
        <source>not recorded</source>
        <translation>記録なし</translation>
    </message>
    <message>
        <source>None of them is of a game whose name holds %1.</source>
        <translation>名前に %1 を含むゲームのものはありません。</translation>
    </message>
</context>
<context>
    <name>harvell::VaultWindow</name>
    <message>
        <source>not recorded</source>
        <translation>記録なし</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>The vault</source>
        <translation>保管庫</translation>
    </message>
    <message>
        <source>The vault keeps, by itself, a copy of the saves a flash or a restore is about to erase, so that none is lost: the newest %1 of each game, in %2.</source>
        <translation>保管庫は、書き込みや復元で消去される前のセーブのコピーを自動で保管し、セーブが失われないようにします: ゲームごとに新しいものから %1 個を %2 に保管します。</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Made by</source>
        <translation>作成元</translation>
    </message>
    <message>
        <source>Blocks with data</source>
        <translation>データのあるブロック</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>Writes the copy into the save blocks of the cartridge in the reader, as Restore saves... does.</source>
        <translation>「セーブを復元...」と同じように、このコピーをリーダーのカートリッジのセーブブロックに書き込みます。</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>フォルダーで表示</translation>
    </message>
    <message>
        <source>Export as .ngf...</source>
        <translation>.ngf として書き出す...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete a copy</source>
        <translation>コピーの削除</translation>
    </message>
    <message>
        <source>Delete the copy of the saves of %1 from %2? The vault may hold the only copy of those saves.</source>
        <translation>%2 の %1 のセーブのコピーを削除しますか? 保管庫にしかないセーブかもしれません。</translation>
    </message>
    <message>
        <source>Export as .ngf</source>
        <translation>.ngf として書き出す</translation>
    </message>
    <message>
        <source>Can not delete %1.</source>
        <translation>%1 を削除できません。</translation>
    </message>
</context>
</TS>
