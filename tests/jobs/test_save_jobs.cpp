// Saves backed up and restored through the emulated reader: round trips from a flash and from
// official cartridges onto a cartridge with the same game and other saves, compared over the
// whole cartridge, the saves a restore overwrote kept in the vault; files in both record forms;
// every refusal with the cartridge untouched; cartridges sold with their game whatever their
// type byte; a dropped command file caught by the read-back and written again; a block that
// never reads back right, explained; Stop between blocks and during an erase.
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/files/save_label.h"
#include "jobs/files/save_vault.h"
#include "jobs/job.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int cart_size = 0x400000;

struct Block {
    quint32 address;
    quint32 size;
};
using Blocks = QList<Block>;

// The backup's bytes in block `b` of a cartridge: differs per cartridge (`seed`) and per block.
void fill(QByteArray& cart, const Block& b, int seed)
{
    for (quint32 i = 0; i < b.size; ++i)
        cart[int(b.address + i)] = char((i * 13 + b.address / 0x2000 + seed * 101) & 0xFF);
}

QByteArray bytes_of(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QStringList erases(const std::vector<LogLine>& log)
{
    QStringList lines;
    for (const LogLine& line : log)
        if (line.kind == "erase")
            lines << QString::fromStdString(line.get("sector"));
    return lines;
}

QString sector(quint32 address)
{
    return QString("0x%1").arg(QString::number(address, 16).toUpper().rightJustified(6, '0'));
}

// The bytes of `blocks` in `cart`, as records of a save file give them.
QByteArray blocks_of(const QByteArray& cart, const Blocks& blocks)
{
    QByteArray bytes;
    for (const Block& b : blocks)
        bytes += cart.mid(int(b.address), int(b.size));
    return bytes;
}

// The bytes a save file's records hold, in order; a null array when it is no save file.
QByteArray records_of(const QString& ngf)
{
    const QByteArray file = read_file(ngf);
    const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                     std::size_t(file.size()));
    if (parse.problem != NgfProblem::none)
        return QByteArray();
    QByteArray bytes;
    for (const SaveRecord& r : parse.records)
        bytes += QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()));
    return bytes;
}

const QString kept_in_vault = QStringLiteral("The saves about to be erased were kept in the vault: ");

QString blocks_line(const Blocks& blocks)
{
    QStringList parts;
    for (const Block& b : blocks)
        parts << QString("%1 %2 KiB").arg(sector(b.address)).arg(b.size / 1024);
    return "Save blocks: " + parts.join(", ");
}

// A cartridge's 4 MiB: `game` from 0, `free_fill` in the free space of the chips the options
// name (both windows unless `one_chip`), then the save blocks filled with `seed`.
QByteArray cartridge(const QByteArray& game, int free_fill, bool one_chip, const Blocks& saves,
                     int seed)
{
    QByteArray cart(cart_size, char(0xFF));
    const int chips_end = one_chip ? 0x200000 : cart_size;
    for (int i = game.size(); i < chips_end; ++i)
        cart[i] = char((i * 3 + free_fill) & 0xFF);
    cart.replace(0, game.size(), game);
    for (const Block& b : saves)
        fill(cart, b, seed);
    return cart;
}

struct SaveRun {
    JobRecord record;
    std::vector<LogLine> log;
    QByteArray after;  // the 4 MiB the emulator saved when it was unplugged
};

using MakeJob = std::function<Job*(Session&)>;

// Console-address records: bytes placed at cartridge addresses.
struct Piece {
    quint32 cart_address;
    QByteArray bytes;
};

// A .ngf by hand: the u32 length form, or the u16 form with `padding` after each length.
QByteArray ngf_by_hand(const QList<Piece>& pieces, std::optional<quint16> padding = std::nullopt)
{
    QByteArray body;
    auto put = [&body](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            body.append(char((v >> (8 * i)) & 0xFF));
    };
    for (const Piece& p : pieces) {
        put(console_address(p.cart_address), 4);
        if (padding) {
            put(quint32(p.bytes.size()), 2);
            put(*padding, 2);
        } else {
            put(quint32(p.bytes.size()), 4);
        }
        body += p.bytes;
    }
    QByteArray file;
    for (quint32 v : {quint32(0x0053), quint32(pieces.size())})
        file.append(char(v & 0xFF)).append(char(v >> 8));
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        file.append(char((length >> (8 * i)) & 0xFF));
    return file + body;
}

}  // namespace

Q_DECLARE_METATYPE(Blocks)

class SaveJobsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void round_trip_data();
    void round_trip();
    void both_record_forms_data();
    void both_record_forms();
    void refusals_data();
    void refusals();
    void dropped_write_is_caught_by_the_read_back();
    void block_that_never_reads_back_right();
    void no_erase_without_the_vault_copy();
    void sold_with_its_game_data();
    void sold_with_its_game();
    void stop_during_a_restore_data();
    void stop_during_a_restore();
    void backup_stops_between_blocks();
    void another_games_saves_data();
    void another_games_saves();
    void backup_of_erased_blocks();
    void restore_a_copy_by_its_number();
    void long_erase_is_shown();

private:
    std::optional<SaveRun> run(const QStringList& options, const QByteArray& contents,
                               const MakeJob& make, const ProgressHook& hook = {});
    QString file(const QString& name, const QByteArray& bytes);

    QTemporaryDir dir_;
    std::unique_ptr<Session> session_;
    QByteArray known_game_;    // 1 MiB, in the catalogue by its game id
    QByteArray unknown_game_;  // 2 MiB, not in the catalogue
};

// The flash cartridge of the refusals and the partial restores: a game the catalogue does not
// know, so its save blocks are the top four of each chip.
const QStringList flash_cart = {"--cart", "flash", "--type", "0x85"};
const Blocks flash_top_blocks
    = {{0x1F0000, 0x8000}, {0x1F8000, 0x2000}, {0x1FA000, 0x2000}, {0x1FC000, 0x4000},
       {0x3F0000, 0x8000}, {0x3F8000, 0x2000}, {0x3FA000, 0x2000}, {0x3FC000, 0x4000}};

void SaveJobsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<Session>(harvell::test::os_platform());
    session_->set_vault_folder(dir_.filePath("vault"));
    known_game_ = make_image(0x100000, 7, 0x00, "BASEBALLSTAR");
    unknown_game_ = make_image(0x200000, 0x1234, 0x10, "SAVETEST");
}

QString SaveJobsTest::file(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    return write_file(path, bytes) ? path : QString();
}

std::optional<SaveRun> SaveJobsTest::run(const QStringList& options, const QByteArray& contents,
                                         const MakeJob& make, const ProgressHook& hook)
{
    const QString saved = dir_.filePath("saved.bin");
    QFile::remove(saved);
    EmulatorMount emulator;
    std::vector<std::string> arguments{"--save", saved.toStdString(), "--rom",
                                       file("contents.bin", contents).toStdString()};
    for (const QString& option : options)
        arguments.push_back(option.toStdString());
    if (!emulator.start(arguments)) {
        qWarning("%s\n%s", emulator.error().c_str(), emulator.output().c_str());
        return std::nullopt;
    }
    session_->set_device_dir(emulator.root());
    SaveRun result;
    result.record = run_job(make(*session_), hook);
    result.log = emulator.log();
    if (emulator.stop() != 0 || !result.record.done)
        return std::nullopt;
    result.after = read_file(saved);
    return result;
}

void SaveJobsTest::round_trip_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("known_game");
    QTest::addColumn<bool>("one_chip");
    QTest::addColumn<Blocks>("blocks");

    QTest::newRow("flash cartridge, a 1 MiB game the catalogue knows")
        << flash_cart << true << false << (Blocks{{0x0F0000, 0x10000}} + flash_top_blocks);
    QTest::newRow("official cartridge, one chip")
        << QStringList{"--cart", "official", "--id", "98:2F:02", "--protect", "0-1F0000"} << false
        << true << Blocks{{0x1F8000, 0x2000}, {0x1FA000, 0x2000}, {0x1FC000, 0x4000}};
    QTest::newRow("official cartridge, two chips")
        << QStringList{"--cart",      "official",  "--id",
                       "98:2F,98:2F", "--protect", "0-1F8000,200000-3FA000"}
        << false << false << Blocks{{0x1FA000, 0x2000}, {0x1FC000, 0x4000}, {0x3FC000, 0x4000}};
}

// Back up from one cartridge, restore onto another with the same game and other saves: its save
// blocks then hold the backup, and every other byte is as it was.
void SaveJobsTest::round_trip()
{
    QFETCH(QStringList, options);
    QFETCH(bool, known_game);
    QFETCH(bool, one_chip);
    QFETCH(Blocks, blocks);
    const QByteArray& game = known_game ? known_game_ : unknown_game_;
    const QByteArray source = cartridge(game, 1, one_chip, blocks, 1);
    const QByteArray target = cartridge(game, 2, one_chip, blocks, 2);
    const QString ngf = dir_.filePath("backup.ngf");
    QFile::remove(ngf);

    const auto backup = run(options, source, [&](Session& s) { return new SaveBackupJob(s, ngf); });
    QVERIFY(backup);
    QCOMPARE(backup->record.results, QList<int>{1});
    QVERIFY(backup->record.lines.first().startsWith("Reader: "));
    QCOMPARE(backup->record.lines.value(1), blocks_line(blocks));
    const int block_count = int(blocks.size());
    QCOMPARE(backup->record.progress.last(), qMakePair(block_count, block_count));
    QCOMPARE(erases(backup->log), QStringList());
    QCOMPARE(count_blocks(backup->log, "0408"), 0);
    QCOMPARE(backup->after, source);

    // Records of at most 32 KiB at console addresses, covering the blocks with their bytes.
    const QByteArray saved = read_file(ngf);
    const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(saved.constData()),
                                     std::size_t(saved.size()));
    QCOMPARE(int(parse.problem), int(NgfProblem::none));
    QByteArray covered(cart_size, char(0xFF));
    int covered_bytes = 0;
    for (const SaveRecord& r : parse.records) {
        QVERIFY(r.bytes.size() <= ngf_max_record);
        const std::optional<std::uint32_t> at = cartridge_address(r.address);
        QVERIFY(at);
        QCOMPARE(bytes_of(r.bytes), source.mid(int(*at), int(r.bytes.size())));
        covered.replace(int(*at), int(r.bytes.size()), bytes_of(r.bytes));
        covered_bytes += int(r.bytes.size());
    }
    int block_bytes = 0;
    for (const Block& b : blocks)
        block_bytes += int(b.size);
    QCOMPARE(covered_bytes, block_bytes);

    const auto restore
        = run(options, target, [&](Session& s) { return new SaveRestoreJob(s, ngf); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{1});
    QStringList erased;
    QByteArray expected = target;
    for (const Block& b : blocks) {
        erased << sector(b.address);
        expected.replace(int(b.address), int(b.size), source.mid(int(b.address), int(b.size)));
    }
    const QStringList lines = restore->record.lines;
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[1], blocks_line(blocks));
    QVERIFY2(lines[2].startsWith(kept_in_vault), qPrintable(lines[2]));
    // Every block gets bytes its old ones lack a bit of: each is erased.
    QCOMPARE(lines[3], QString("%1 of %1 save blocks rewritten (%1 erased, 0 programmed only), 0 "
                               "left as they were.")
                           .arg(blocks.size()));
    QCOMPARE(lines[4],
             QString("Saves restored from %1 into the blocks at %2.").arg(ngf, erased.join(", ")));
    QCOMPARE(erases(restore->log), erased);
    QVERIFY(restore->after == expected);
    // What the restore overwrote is kept: the vault's copy holds the blocks as they were, and its
    // record says that a restore of the backup made it.
    const QString copy = lines[2].mid(kept_in_vault.size());
    QCOMPARE(records_of(copy), blocks_of(target, blocks));
    const std::optional<SaveLabel> label = read_label(copy);
    QVERIFY(label && label->game);
    QCOMPARE(int(label->made_by), int(MadeBy::restore));
    QCOMPARE(label->source, ngf);
    QCOMPARE(int(label->blocks_with_data.size()), int(blocks.size()));
}

void SaveJobsTest::both_record_forms_data()
{
    QTest::addColumn<bool>("u16_form");
    QTest::newRow("u32 lengths") << false;
    QTest::newRow("u16 lengths, padding not zero") << true;
}

// Records from an emulator's file land where they say; only their blocks are erased.
void SaveJobsTest::both_record_forms()
{
    QFETCH(bool, u16_form);
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QList<Piece> pieces = {{0x1FA100, QByteArray(0x100, char(0x5A))},
                                 {0x3FC000, QByteArray("chip one save", 13)},
                                 {0x1FA180, QByteArray(0x10, char(0x00))}};
    const QString ngf = file(
        "hand.ngf", ngf_by_hand(pieces, u16_form ? std::optional<quint16>(0xA5A5) : std::nullopt));
    const auto restore
        = run(flash_cart, target, [&](Session& s) { return new SaveRestoreJob(s, ngf); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{1});
    QCOMPARE(erases(restore->log), (QStringList{"0x1FA000", "0x3FC000"}));
    QByteArray expected = target;
    for (const Piece& p : pieces)  // in file order: the later record wins
        expected.replace(int(p.cart_address), p.bytes.size(), p.bytes);
    QVERIFY(restore->after == expected);
}

void SaveJobsTest::refusals_data()
{
    QTest::addColumn<QByteArray>("ngf");
    QTest::addColumn<QString>("line");  // the last line, %1 the file

    const QByteArray good = ngf_by_hand({{0x1FA000, QByteArray(16, 'g')}});
    QTest::newRow("a record outside the save blocks")
        << ngf_by_hand({{0x1FA000, QByteArray(16, 'g')}, {0x100000, QByteArray(16, 'x')}})
        << "Record 2 (console address 0x300000, 16 bytes) is not in a save block of this "
           "cartridge; nothing was written.";
    QTest::newRow("a record where the console sees no chip")
        << ngf_by_hand({{0x1FA000, QByteArray(16, 'g')}}).replace(8, 4, "\x00\x00\x40\x00", 4)
        << "Record 1 (console address 0x400000, 16 bytes) is not in a save block of this "
           "cartridge; nothing was written.";
    QTest::newRow("a record crossing a block")
        << ngf_by_hand({{0x1F9F00, QByteArray(0x200, 'c')}})
        << "Record 1 (console address 0x3F9F00, 512 bytes) runs past the end of the save block "
           "at 0x1F8000; nothing was written.";
    QTest::newRow("a truncated file")
        << good.chopped(3)
        << "%1 is not a save file: it is cut short: its header says 32 bytes, the file has 29; "
           "nothing was written.";
    QTest::newRow("a wrong magic") << QByteArray("PK\x03\x04", 4) + good.mid(4)
                                   << "%1 is not a save file: it starts with 50 4B, not 53 00; "
                                      "nothing was written.";
    QByteArray extra_record = good;
    extra_record[2] = 2;
    QTest::newRow("records short of the count")
        << extra_record
        << "%1 is not a save file: its records do not add up to the 32 bytes its header says; "
           "nothing was written.";
    QTest::newRow("no records") << ngf_by_hand({}) << "%1 holds no saves; nothing was written.";
    QTest::newRow("one empty record")
        << ngf_by_hand({{0x1FA000, QByteArray()}})
        << "%1 holds no saves: none of its records holds a byte; nothing was written.";
    QTest::newRow("empty records only, one outside the save blocks")
        << ngf_by_hand({{0x1FA000, QByteArray()}, {0x100000, QByteArray()}})
        << "%1 holds no saves: none of its records holds a byte; nothing was written.";
    QTest::newRow("an empty file") << QByteArray() << "The file %1 is empty.";
}

// The whole file is refused before anything is erased or written.
void SaveJobsTest::refusals()
{
    QFETCH(QByteArray, ngf);
    QFETCH(QString, line);
    const QString path = file("refused.ngf", ngf);
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const auto restore
        = run(flash_cart, target, [&](Session& s) { return new SaveRestoreJob(s, path); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{0});
    QCOMPARE(restore->record.lines.last(), line.contains("%1") ? line.arg(path) : line);
    QCOMPARE(erases(restore->log), QStringList());
    QCOMPARE(count_blocks(restore->log, "0408"), 0);
    QVERIFY(restore->after == target);
}

// The reader ignores the command file that programs the second block: its read-back finds it
// erased, the block is written again, and the restore ends with every block right.
void SaveJobsTest::dropped_write_is_caught_by_the_read_back()
{
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QList<Piece> pieces = {{0x1F8000, QByteArray(0x40, 'a')},
                                 {0x1FC000, QByteArray(0x40, 'b')},
                                 {0x3FC000, QByteArray(0x40, 'c')}};
    const QString ngf = file("three.ngf", ngf_by_hand(pieces));
    const MakeJob restore = [&](Session& s) { return new SaveRestoreJob(s, ngf); };
    const auto clean = run(flash_cart, target, restore);
    QVERIFY(clean);
    QCOMPARE(clean->record.results, QList<int>{1});
    std::string dropped_seq;
    for (const LogLine& line : clean->log)
        if (line.kind == "block" && line.get("code") == "0408" && line.hex("addr") == 0x1FC000)
            dropped_seq = line.get("seq");
    QVERIFY(!dropped_seq.empty());

    const auto run_dropped
        = run(flash_cart + QStringList{"--drop-every", QString::fromStdString(dropped_seq)}, target,
              restore);
    QVERIFY(run_dropped);
    QCOMPARE(run_dropped->record.results, QList<int>{1});
    QCOMPARE(run_dropped->record.lines.count(
                 "The save block at 0x1FC000 reads back differently from what was written; "
                 "writing it again."),
             1);
    // Its second try only programs: the block the first left erased takes the bytes without one.
    QCOMPARE(erases(run_dropped->log), (QStringList{"0x1F8000", "0x1FC000", "0x3FC000"}));
    QVERIFY(run_dropped->after == clean->after);
}

// Every write lands with a bit flipped: the first block is tried three times, then the job says
// what that block now holds, that none was restored before it, and where the saves from before
// are; the blocks after it are not touched.
void SaveJobsTest::block_that_never_reads_back_right()
{
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QList<Piece> pieces
        = {{0x1F8000, QByteArray(0x40, 'a')}, {0x3FC000, QByteArray(0x40, 'c')}};
    const QString ngf = file("two_blocks.ngf", ngf_by_hand(pieces));
    const auto restore = run(flash_cart + QStringList{"--corrupt-writes"}, target,
                             [&](Session& s) { return new SaveRestoreJob(s, ngf); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{0});
    QCOMPARE(erases(restore->log), (QStringList{"0x1F8000", "0x1F8000", "0x1F8000"}));
    const QStringList lines = restore->record.lines;
    QVERIFY2(lines.size() >= 5 && lines[3].startsWith(kept_in_vault), qPrintable(lines.join('|')));
    const QString vault_file = lines[3].mid(kept_in_vault.size());
    QCOMPARE(lines.mid(lines.size() - 4),
             (QStringList{"The save block at 0x1F8000 still reads back differently after 3 tries; "
                          "the restore failed there.",
                          "That block now holds part of what was written.",
                          "No block was restored.",
                          "The saves from before the restore are in the vault: " + vault_file}));
    QCOMPARE(records_of(vault_file),
             blocks_of(target, {{0x1F8000, 0x2000}, {0x3FC000, 0x4000}}));
    QCOMPARE(restore->after.mid(0x3FC000, 0x4000), target.mid(0x3FC000, 0x4000));
}

// Where the copy for the vault cannot be made, nothing is erased.
void SaveJobsTest::no_erase_without_the_vault_copy()
{
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QString ngf = file("one_block.ngf", ngf_by_hand({{0x1FC000, QByteArray(0x40, 'a')}}));
    const QString blocked = file("not_a_folder", "a file where the vault would go");
    session_->set_vault_folder(blocked);
    const auto restore
        = run(flash_cart, target, [&](Session& s) { return new SaveRestoreJob(s, ngf); });
    session_->set_vault_folder(dir_.filePath("vault"));
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{0});
    QCOMPARE(restore->record.lines.last(),
             QString("Nothing was erased: the saves could not be kept in the vault first."));
    QCOMPARE(erases(restore->log), QStringList());
    QVERIFY(restore->after == target);
}

void SaveJobsTest::sold_with_its_game_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("type byte 0x00") << "00";
    QTest::newRow("type byte 0x80, as a flash cartridge's would be") << "80";
}

// A cartridge whose chip protects the blocks of its game, whatever its type byte: the save
// blocks are the unprotected ones, and a restore refuses, before any erase, a record in a
// protected block, naming it.
void SaveJobsTest::sold_with_its_game()
{
    QFETCH(QString, type);
    const QStringList official
        = {"--cart", "official", "--id", "98:2F:" + type, "--protect", "0-1F0000"};
    const Blocks unprotected = {{0x1F8000, 0x2000}, {0x1FA000, 0x2000}, {0x1FC000, 0x4000}};
    const QByteArray cart = cartridge(unknown_game_, 1, true, unprotected, 1);
    const QString ngf = dir_.filePath("game.ngf");
    QFile::remove(ngf);
    const auto backup = run(official, cart, [&](Session& s) { return new SaveBackupJob(s, ngf); });
    QVERIFY(backup);
    QCOMPARE(backup->record.results, QList<int>{1});
    QCOMPARE(backup->record.lines.value(1), blocks_line(unprotected));
    QCOMPARE(records_of(ngf), blocks_of(cart, unprotected));

    const QString into_game
        = file("into_game.ngf", ngf_by_hand({{0x1FC000, QByteArray(0x10, 's')},
                                             {0x010000, QByteArray(0x10, 'x')}}));
    const auto restore
        = run(official, cart, [&](Session& s) { return new SaveRestoreJob(s, into_game); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{0});
    QCOMPARE(restore->record.lines.last(),
             QString("Record 2 (console address 0x210000, 16 bytes) falls in the block at "
                     "0x010000, which holds the game sold with the cartridge and is protected; "
                     "nothing was written."));
    QCOMPARE(erases(restore->log), QStringList());
    QCOMPARE(count_blocks(restore->log, "0408"), 0);
    QVERIFY(restore->after == cart);
}

void SaveJobsTest::stop_during_a_restore_data()
{
    QTest::addColumn<QString>("busy_reads");  // status reads each erase keeps the chip busy
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("restored");  // blocks restored before the stop
    QTest::newRow("erases need no wait: between blocks")
        << "0"
        << "Stopped after 2 of 3 blocks; the others were not touched." << 2;
    QTest::newRow("an erase keeps the chip busy: during its wait")
        << "1000"
        << "Stopped during the erase at 0x1FC000, which may be left partly done." << 1;
}

// Stop asked as the second of three blocks is restored. Where its erase needs no wait that
// block is finished and checked; where the chip stays busy the wait ends at the stop and the
// block is left erased. The third block is never touched.
void SaveJobsTest::stop_during_a_restore()
{
    QFETCH(QString, busy_reads);
    QFETCH(QString, line);
    QFETCH(int, restored);

    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QList<Piece> pieces = {{0x1F8000, QByteArray(0x40, 'a')},
                                 {0x1FC000, QByteArray(0x40, 'b')},
                                 {0x3FC000, QByteArray(0x40, 'c')}};
    const QString ngf = file("three.ngf", ngf_by_hand(pieces));
    const auto stopped = run(
        flash_cart + QStringList{"--busy-reads", busy_reads}, target,
        [&](Session& s) { return new SaveRestoreJob(s, ngf); },
        [](int ile, int max, const auto& stop) {
            if (ile == 1 && max == 3)
                stop();
        });
    QVERIFY(stopped);
    QCOMPARE(stopped->record.results, QList<int>{0});
    QVERIFY(stopped->record.last.stopped);
    // What stopped it, the blocks restored before, and where the saves from before are.
    const QStringList lines = stopped->record.lines;
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('|')));
    QCOMPARE(lines.mid(lines.size() - 3, 2),
             (QStringList{line, restored == 2 ? "Blocks already restored: 0x1F8000, 0x1FC000."
                                              : "Blocks already restored: 0x1F8000."}));
    QVERIFY2(lines.last().startsWith("The saves from before the restore are in the vault: "),
             qPrintable(lines.last()));
    QCOMPARE(stopped->record.progress, (QList<QPair<int, int>>{{0, 3}, {1, 3}}));
    QCOMPARE(erases(stopped->log), (QStringList{"0x1F8000", "0x1FC000"}));
    QByteArray expected = target;
    if (restored < 2)
        expected.replace(0x1FC000, 0x4000, QByteArray(0x4000, char(0xFF)));
    for (const Piece& p : pieces.mid(0, restored))
        expected.replace(int(p.cart_address), p.bytes.size(), p.bytes);
    QVERIFY(stopped->after == expected);
}

// A backup stopped after its second block writes no file, and the file of that name stays.
void SaveJobsTest::backup_stops_between_blocks()
{
    const QByteArray cart = cartridge(unknown_game_, 1, false, flash_top_blocks, 1);
    const QString ngf = file("kept.ngf", "an earlier backup");
    const auto stopped = run(
        flash_cart, cart, [&](Session& s) { return new SaveBackupJob(s, ngf); },
        [](int ile, int, const auto& stop) {
            if (ile == 1)
                stop();
        });
    QVERIFY(stopped);
    QCOMPARE(stopped->record.results, QList<int>{0});
    QCOMPARE(stopped->record.lines.last(), QString("Stopped; no file was written."));
    QCOMPARE(stopped->record.progress, (QList<QPair<int, int>>{{0, 8}, {1, 8}}));
    QCOMPARE(read_file(ngf), QByteArray("an earlier backup"));
    QCOMPARE(QDir(dir_.path()).entryList({"kept.ngf*"}), QStringList{"kept.ngf"});
}

void SaveJobsTest::another_games_saves_data()
{
    QTest::addColumn<QString>("record");  // whose saves the file's record names: "" for none
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("from_the_vault");
    QTest::addColumn<bool>("other_game");  // restore another game's all the same
    QTest::addColumn<QString>("line");     // the line after the save blocks', %1 the file
    QTest::addColumn<bool>("restored");

    // The cartridge holds SAVETEST, game id 0x1234, which the catalogue does not know.
    QTest::newRow("a backup of the cartridge's game")
        << "SAVETEST" << 0x1234 << false << false << "" << true;
    QTest::newRow("a backup of another game")
        << "OTHERGAME" << 0x4321 << false << false
        << "%1 holds the saves of OTHERGAME, but the cartridge holds SAVETEST; nothing was "
           "written."
        << false;
    QTest::newRow("a vault copy of another game")
        << "OTHERGAME" << 0x4321 << true << false
        << "%1 holds the saves of OTHERGAME, but the cartridge holds SAVETEST; nothing was "
           "written."
        << false;
    QTest::newRow("the same title, another game id")
        << "SAVETEST" << 0x9999 << false << false
        << "%1 holds the saves of SAVETEST (game id 0x9999), but the cartridge holds SAVETEST "
           "(game id 0x1234); nothing was written."
        << false;
    QTest::newRow("another game, restored as asked")
        << "OTHERGAME" << 0x4321 << false << true
        << "%1 holds the saves of OTHERGAME; restoring them onto SAVETEST as asked." << true;
    QTest::newRow("a plain save file") << "" << 0 << false << false
                                       << "The cartridge holds SAVETEST; %1 does not say which "
                                          "game's saves it holds."
                                       << true;
}

// A file whose record names another game than the cartridge's is refused before anything is
// erased, naming both, unless asked; one without a record is restored, naming the cartridge's.
void SaveJobsTest::another_games_saves()
{
    QFETCH(QString, record);
    QFETCH(int, id);
    QFETCH(bool, from_the_vault);
    QFETCH(bool, other_game);
    QFETCH(QString, line);
    QFETCH(bool, restored);
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QByteArray saves = ngf_by_hand({{0x1FC000, QByteArray(0x40, 'a')}});
    QString ngf = file("whose.ngf", saves);
    QFile::remove(label_path(ngf));
    const SaveLabel label{SaveGame{record.toLatin1(), id, QString()},
                          QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC),
                          MadeBy::backup,
                          {},
                          {0x1FC000}};
    if (from_the_vault) {
        QTemporaryDir vault;
        ngf = SaveVault(vault.filePath("vault")).keep(label, saves).path;
        vault.setAutoRemove(false);
    } else if (!record.isEmpty()) {
        QCOMPARE(write_label(ngf, label), QString());
    }
    const auto restore = run(flash_cart, target, [&](Session& s) {
        return new SaveRestoreJob(s, ngf, RestoreOptions{other_game, 0});
    });
    QVERIFY(restore);
    const QStringList lines = restore->record.lines;
    QCOMPARE(restore->record.results, QList<int>{restored ? 1 : 0});
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('|')));
    if (line.isEmpty())
        QVERIFY2(lines[2].startsWith(kept_in_vault), qPrintable(lines[2]));
    else
        QCOMPARE(lines[2], line.arg(ngf));
    QCOMPARE(restore->after.mid(0x1FC000, 0x40),
             restored ? QByteArray(0x40, 'a') : target.mid(0x1FC000, 0x40));
    if (!restored) {
        QCOMPARE(lines.size(), 3);
        QCOMPARE(erases(restore->log), QStringList());
        QVERIFY(restore->record.last.other_game);
        QVERIFY(restore->record.last.other_game->cartridge_game.startsWith("SAVETEST"));
    }
}

// Save blocks that hold nothing are backed up all the same, with a line saying the game has
// saved nothing yet; the record beside the file names the game and no block with data.
void SaveJobsTest::backup_of_erased_blocks()
{
    QByteArray blank = cartridge(unknown_game_, 1, false, {}, 0);
    for (const Block& b : flash_top_blocks)
        blank.replace(int(b.address), int(b.size), QByteArray(int(b.size), char(0xFF)));
    const QString name = dir_.filePath("blank");
    QFile::remove(name + ".ngf");
    const auto backup
        = run(flash_cart, blank, [&](Session& s) { return new SaveBackupJob(s, name); });
    QVERIFY(backup);
    QCOMPARE(backup->record.results, QList<int>{1});
    QCOMPARE(backup->record.lines.mid(2),
             (QStringList{"The save blocks are all erased: the game has saved nothing yet. The "
                          "file is written all the same.",
                          "Saves backed up to " + name + ".ngf (128 KiB)."}));
    QVERIFY(!QFileInfo::exists(name));
    const std::optional<SaveLabel> label = read_label(name + ".ngf");
    QVERIFY(label && label->game);
    QCOMPARE(label->game->title, QByteArray("SAVETEST"));
    QCOMPARE(int(label->made_by), int(MadeBy::backup));
    QVERIFY(label->blocks_with_data.empty());
}

// `save-restore --vault N`: copy N of the vault's listing, newest first; a number past the
// listing is refused before the reader is looked for.
void SaveJobsTest::restore_a_copy_by_its_number()
{
    QTemporaryDir dir;
    session_->set_vault_folder(dir.filePath("vault"));
    const SaveVault vault(session_->vault_folder());
    const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    const SaveGame game{"SAVETEST", 0x1234, QString()};
    vault.keep(SaveLabel{game, noon, MadeBy::flash, "/a.ngp", {}},
               ngf_by_hand({{0x1FC000, QByteArray(0x40, 'o')}}));
    vault.keep(SaveLabel{game, noon.addSecs(60), MadeBy::flash, "/b.ngp", {}},
               ngf_by_hand({{0x1FC000, QByteArray(0x40, 'n')}}));
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const auto beyond = run(flash_cart, target, [&](Session& s) {
        return new SaveRestoreJob(s, QString(), RestoreOptions{false, 5});
    });
    const auto restore = run(flash_cart, target, [&](Session& s) {
        return new SaveRestoreJob(s, QString(), RestoreOptions{false, 2});
    });
    session_->set_vault_folder(dir_.filePath("vault"));
    QVERIFY(restore && beyond);
    QCOMPARE(restore->record.results, QList<int>{1});
    QVERIFY2(restore->record.lines.first().startsWith("Copy 2 of the vault: "),
             qPrintable(restore->record.lines.first()));
    QCOMPARE(restore->after.mid(0x1FC000, 0x40), QByteArray(0x40, 'o'));
    QCOMPARE(beyond->record.results, QList<int>{0});
    QCOMPARE(beyond->record.lines,
             QStringList{"The vault holds 2 copies: it has no copy 5; "
                         "nothing was written."});
    QVERIFY(beyond->log.empty());
}

// An erase that keeps the chip busy past the notice is said once, with the bar busy, and the
// restore then goes on to its end.
void SaveJobsTest::long_erase_is_shown()
{
    const QByteArray target = cartridge(unknown_game_, 2, false, flash_top_blocks, 2);
    const QString ngf = file("one.ngf", ngf_by_hand({{0x1FC000, QByteArray(0x40, 'a')}}));
    const QString busy = QString::number(Job::waiting_notice_ms + 300);
    const auto restore = run(flash_cart + QStringList{"--busy-ms", busy}, target,
                             [&](Session& s) { return new SaveRestoreJob(s, ngf); });
    QVERIFY(restore);
    QCOMPARE(restore->record.results, QList<int>{1});
    QCOMPARE(restore->record.lines.count("Waiting for the chip to finish erasing..."), 1);
    QCOMPARE(restore->record.progress, (QList<QPair<int, int>>{{0, 1}, {0, 0}, {1, 1}}));
    QCOMPARE(erases(restore->log), QStringList{"0x1FC000"});
    QCOMPARE(restore->after.mid(0x1FC000, 0x40), QByteArray(0x40, 'a'));
}

HARVELL_EMULATOR_TEST_MAIN(SaveJobsTest)
#include "test_save_jobs.moc"
