// Save files built by hand from the format: both length forms, and every way a file can be
// refused; what we write is read back and fits the family that reads u16 lengths.
#include "cart/ngf_file.h"

#include <QtTest>

#include <initializer_list>

using namespace harvell;

// Lets the enum be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(harvell::NgfProblem)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits, low byte first: 0x0053 becomes 53 00. Higher bits are dropped.
void u16(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Low half first, so all four bytes run from low to high: 0x3FA000 becomes 00 A0 3F 00.
void u32(Bytes& out, std::uint32_t v)
{
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

// Reads what u16 writes; both b[at] and b[at + 1] must exist.
std::uint32_t u16_of(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at] | b[at + 1] << 8);
}

// One record as ngf() lays it out: 8 bytes of address and length, then the data. As build_ngf is
// not involved, the reading tests do not depend on the writer.
struct Piece {
    std::uint32_t address;
    Bytes bytes;
};

// A file with the header's length set to its real size unless `stated` says otherwise.
// `padding`: the u16 form, these two bytes after each length.
Bytes ngf(const std::vector<Piece>& pieces, std::optional<std::uint16_t> padding = std::nullopt,
          std::optional<std::uint32_t> stated = std::nullopt, std::uint32_t magic = 0x0053)
{
    // The records are built first because the file header states the total size.
    Bytes body;
    for (const Piece& p : pieces) {
        u32(body, p.address);
        // With zero padding both forms give the same bytes: a length of 0x100 is 00 01 00 00
        // either way.
        if (padding) {
            u16(body, std::uint32_t(p.bytes.size()));
            u16(body, *padding);
        } else {
            u32(body, std::uint32_t(p.bytes.size()));
        }
        body.insert(body.end(), p.bytes.begin(), p.bytes.end());
    }
    Bytes file;
    u16(file, magic);
    u16(file, std::uint32_t(pieces.size()));
    // The stated size counts the 8 header bytes. Two records of 64 and 32 bytes give 8 + 72 + 40 =
    // 120.
    u32(file, stated.value_or(std::uint32_t(8 + body.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes pattern(std::size_t size, std::uint8_t seed)
{
    // Neighbouring bytes differ and the values repeat every 256, so data shifted by a few bytes
    // does not compare equal.
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t(seed + i * 7);
    return b;
}

}  // namespace

class TestNgfFile : public QObject {
    Q_OBJECT
private slots:
    void both_length_forms_read();
    void refused_files_data();
    void refused_files();
    void written_files_read_back_in_small_records();
    void console_addresses_data();
    void console_addresses();
};

void TestNgfFile::both_length_forms_read()
{
    const std::vector<Piece> pieces = {{0x3FA000, pattern(0x100, 1)}, {0x3FC010, pattern(0x30, 9)}};
    // Padding that is not zero: only the u16 form reads these lengths.
    for (std::optional<std::uint16_t> padding :
         {std::optional<std::uint16_t>(), std::optional<std::uint16_t>(0),
          std::optional<std::uint16_t>(0xEEEE)}) {
        // With padding 0xEEEE the first length read as u32 is 0xEEEE0100, far past the end of the
        // file, so the parser has to read it as u16.
        const Bytes file = ngf(pieces, padding);
        const NgfParse parse = parse_ngf(file.data(), file.size());
        QCOMPARE(int(parse.problem), int(NgfProblem::none));
        // The count is compared first because the loop below indexes the records by it.
        QCOMPARE(parse.records.size(), pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            QCOMPARE(parse.records[i].address, pieces[i].address);
            QVERIFY(parse.records[i].bytes == pieces[i].bytes);
        }
    }
}

void TestNgfFile::refused_files_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<NgfProblem>("problem");
    auto bytes = [](const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
    };
    const std::vector<Piece> two = {{0x3FA000, pattern(0x40, 3)}, {0x3FC000, pattern(0x20, 5)}};
    // 120 bytes with two records; several rows below are this file with one thing changed.
    const Bytes good = ngf(two);
    QTest::newRow("empty") << QByteArray() << NgfProblem::too_short;
    QTest::newRow("half a header") << bytes(good).left(5) << NgfProblem::too_short;
    QTest::newRow("wrong magic") << bytes(ngf(two, {}, {}, 0x0054)) << NgfProblem::wrong_magic;
    // The text is longer than a header, so it is refused for its first bytes and not for its
    // length.
    QTest::newRow("a ROM image") << QByteArray(" LICENSED BY SNK CORPORATION", 28)
                                 << NgfProblem::wrong_magic;
    // The header still states 120 bytes, but 119 are there.
    QTest::newRow("cut in the last record") << bytes(good).chopped(1) << NgfProblem::truncated;
    QTest::newRow("cut after the header") << bytes(good).left(8) << NgfProblem::truncated;
    // Offset 2 is the low byte of the record count. Size and records stay right, but a third
    // record is promised.
    Bytes more_records = good;
    more_records[2] = 3;
    QTest::newRow("count above the records") << bytes(more_records) << NgfProblem::records_differ;
    // The second record is then read one byte late. As u32 its length becomes 0x05000000, and as
    // u16 it is 0 with 31 bytes left over, so neither form fits.
    Bytes long_record = good;
    long_record[12] = 0x41;  // the first record's length, one byte past its bytes
    QTest::newRow("a record past the end") << bytes(long_record) << NgfProblem::records_differ;
    // The file really has 8 bytes, so it is not cut short; the stated 4 cannot even hold the
    // header.
    QTest::newRow("length below the header") << bytes(ngf({}, {}, 4)) << NgfProblem::records_differ;
    // The file is one byte longer than stated, so it is not truncated, but the last record crosses
    // the stated end.
    QTest::newRow("stated length short of the records")
        << bytes(ngf(two, {}, std::uint32_t(good.size() - 1))) << NgfProblem::records_differ;
}

void TestNgfFile::refused_files()
{
    QFETCH(QByteArray, file);
    QFETCH(NgfProblem, problem);
    const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                     std::size_t(file.size()));
    QCOMPARE(int(parse.problem), int(problem));
    // A refused file hands out no records, not even those read before the problem was found.
    QVERIFY(parse.records.empty());
}

void TestNgfFile::written_files_read_back_in_small_records()
{
    // A 64 KiB block and an 8 KiB one, as a backup has them.
    const std::vector<SaveRecord> records
        = {{0x2F0000, pattern(0x10000, 2)}, {0x3FA000, pattern(0x2000, 4)}};
    const Bytes file = build_ngf(records);
    QCOMPARE(u16_of(file, 0), 0x0053u);
    // Three records from two blocks: the 64 KiB one is split because 0x10000 does not fit a u16
    // length.
    QCOMPARE(u16_of(file, 2), 3u);
    QCOMPARE(std::size_t(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24), file.size());

    // Every length fits the u16 form: its high half, the other family's padding, is zero.
    std::size_t at = 8;
    while (at < file.size()) {
        QVERIFY(u16_of(file, at + 4) <= ngf_max_record);
        QCOMPARE(u16_of(file, at + 6), 0u);
        at += 8 + u16_of(file, at + 4);
    }
    // The walk also ends if a length overshoots, so equality is what shows that the last record
    // stops at the end of the file.
    QCOMPARE(at, file.size());

    const NgfParse parse = parse_ngf(file.data(), file.size());
    QCOMPARE(int(parse.problem), int(NgfProblem::none));
    QCOMPARE(parse.records.size(), std::size_t(3));
    // The large block is cut in the middle, and the second half carries its own address: 0x2F0000
    // + 0x8000.
    const std::uint32_t addresses[] = {0x2F0000, 0x2F8000, 0x3FA000};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(parse.records[std::size_t(i)].address, addresses[i]);
    // Putting the halves together again shows that no byte was lost or doubled at the cut.
    Bytes joined = parse.records[0].bytes;
    joined.insert(joined.end(), parse.records[1].bytes.begin(), parse.records[1].bytes.end());
    QVERIFY(joined == records[0].bytes);
    QVERIFY(parse.records[2].bytes == records[1].bytes);
}

void TestNgfFile::console_addresses_data()
{
    QTest::addColumn<quint32>("console");
    QTest::addColumn<qint64>("cartridge");  // -1: no chip there
    QTest::newRow("chip 0 start") << 0x200000u << qint64(0);
    QTest::newRow("chip 0 save block") << 0x3FC000u << qint64(0x1FC000);
    QTest::newRow("chip 0 last byte") << 0x3FFFFFu << qint64(0x1FFFFF);
    QTest::newRow("chip 1 start") << 0x800000u << qint64(0x200000);
    // The second chip follows the first without a gap on the cartridge: 0x9FA000 - 0x800000 +
    // 0x200000 = 0x3FA000.
    QTest::newRow("chip 1 save block") << 0x9FA000u << qint64(0x3FA000);
    // This address and the next two lie just outside the ranges 0x200000 to 0x3FFFFF and 0x800000
    // to 0x9FFFFF.
    QTest::newRow("below chip 0") << 0x1FFFFFu << qint64(-1);
    QTest::newRow("between the chips") << 0x400000u << qint64(-1);
    QTest::newRow("past chip 1") << 0xA00000u << qint64(-1);
}

void TestNgfFile::console_addresses()
{
    QFETCH(quint32, console);
    QFETCH(qint64, cartridge);
    const std::optional<std::uint32_t> mapped = cartridge_address(console);
    // A 32-bit address widened to qint64 cannot be negative, so -1 is free to stand for no
    // address.
    QCOMPARE(mapped ? qint64(*mapped) : qint64(-1), cartridge);
    // An address that maps must also map back to the same console address.
    if (mapped)
        QCOMPARE(console_address(*mapped), console);
}

QTEST_APPLESS_MAIN(TestNgfFile)
#include "test_ngf_file.moc"
