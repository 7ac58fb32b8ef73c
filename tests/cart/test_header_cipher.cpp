/*
 * Checks that encipher_header turns the first header_cipher_length bytes of a buffer into Blowfish
 * ECB output in the cartridge's byte order and leaves the bytes behind them alone. Known answers
 * are kept as hex text, decoded with QByteArray::fromHex and passed through reverse_each_word
 * before they are compared. Two further tests compare against encipher_block, which itself calls
 * encipher_header: they show that a block's place and the padding make no difference, while the
 * known answers pin down the cipher. Qt Test runs the private slots in the order they are
 * declared, which the first slot relies on.
 */
#include "cart/header_cipher.h"

#include <QtTest>

#include <algorithm>
#include <thread>
#include <vector>

using namespace harvell;

namespace {

// The standard Blowfish ECB vector set (key, plaintext, ciphertext), big-endian as published.
struct Vector {
    // Each string is 16 hex digits, 8 bytes once decoded: one Blowfish block, and a key of the
    // same length.
    const char* key;
    const char* plain;
    const char* cipher;
};

// Used row by row in the vector test and, indexed modulo its size, by the threads. Both take the
// size from the array, so a new row needs no other change.
const Vector ecb_vectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// Keys that libgcrypt calls weak (one of their S-boxes holds a value twice); the reader hands
// out such keys now and then. Ciphertexts from an independent Blowfish implementation.
const Vector weak_key_vectors[] = {
    {"8A59282B958E4E40", "0123456789ABCDEF", "0C7C809B97935108"},
    {"5765CF11BE6139F5", "0123456789ABCDEF", "56DCDCD49200A51C"},
};

// The cartridge takes each 4-byte half little-endian: the published bytes, each group reversed.
QByteArray reverse_each_word(QByteArray bytes)
{
    // Reverses within each group of four and keeps the order of the groups: 4E F9 97 45 61 98 DD
    // 78 becomes 45 97 F9 4E 78 DD 98 61. A last group of fewer than four bytes would stay as it
    // is.
    for (int i = 0; i + 4 <= bytes.size(); i += 4)
        std::reverse(bytes.begin() + i, bytes.begin() + i + 4);
    return bytes;
}

// The non-const data() detaches the array from copies that share its bytes, so a write through the
// pointer does not reach them. The pointer holds until the array is resized or destroyed.
std::uint8_t* bytes_of(QByteArray& data)
{
    return reinterpret_cast<std::uint8_t*>(data.data());
}

// One block's encipherment: the first block of a header made of nothing else. (The standard
// vectors pin that down.)
QByteArray encipher_block(QByteArray key, const QByteArray& block)
{
    // The block must be 8 bytes long, or the repeats do not add up to header_cipher_length.
    QByteArray header = block.repeated(header_cipher_length / 8);
    // A refused call gives an empty array, which cannot equal the 8-byte block a caller compares
    // it with.
    if (!encipher_header(bytes_of(key), bytes_of(header)))
        return {};
    return header.left(8);
}

void add_vectors(const Vector* first, const Vector* last)
{
    // The three column names and their type must match the QFETCH lines in
    // check_header_against_vector, which finds the columns by name.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    int number = 1;
    for (const Vector* v = first; v != last; ++v) {
        // Rows are numbered from 1 within their own table, so "vector 5" in a failure is the fifth
        // entry of the array passed in.
        QTest::addRow("vector %d", number++)
            << QByteArray::fromHex(v->key) << QByteArray::fromHex(v->plain)
            << QByteArray::fromHex(v->cipher);
    }
}

// Every block of the header holds the same plaintext: each must become the vector's
// ciphertext (no chaining), and the bytes after the header must stay as they were.
void check_header_against_vector()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const QByteArray tail("bytes after the header stay as they are");
    // The tail is 39 bytes, not a whole number of blocks, so enciphering past the header would
    // have to stop inside it or run over its end.
    QByteArray image = reverse_each_word(plain).repeated(header_cipher_length / 8) + tail;

    // The key goes in with its bytes as published; the word reversal applies to plaintext and
    // ciphertext alone.
    QVERIFY(encipher_header(bytes_of(key), bytes_of(image)));

    const QByteArray expected_block = reverse_each_word(cipher);
    for (int offset = 0; offset < header_cipher_length; offset += 8)
        QCOMPARE(image.mid(offset, 8), expected_block);
    QCOMPARE(image.mid(header_cipher_length), tail);
}

}  // namespace

class TestHeaderCipher : public QObject {
    Q_OBJECT
private slots:
    // First, so that it also covers libgcrypt's set-up on first use.
    void threads_encipher_at_once();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // both names must change together.
    void header_matches_standard_vectors_little_endian_data();
    void header_matches_standard_vectors_little_endian() { check_header_against_vector(); }
    void keys_libgcrypt_calls_weak_are_used_data();
    void keys_libgcrypt_calls_weak_are_used() { check_header_against_vector(); }
    void blocks_are_enciphered_one_by_one();
    void short_image_has_its_padding_enciphered();
};

void TestHeaderCipher::header_matches_standard_vectors_little_endian_data()
{
    add_vectors(std::begin(ecb_vectors), std::end(ecb_vectors));
}

void TestHeaderCipher::keys_libgcrypt_calls_weak_are_used_data()
{
    add_vectors(std::begin(weak_key_vectors), std::end(weak_key_vectors));
}

// Several flash jobs may encipher at once, each with its own key.
void TestHeaderCipher::threads_encipher_at_once()
{
    constexpr int thread_count = 8;
    constexpr int rounds = 50;
    // One counter per thread: each thread writes its own element, so no lock is needed. Failures
    // are counted because a QCOMPARE inside the lambda would return from the lambda and not from
    // the test.
    std::vector<int> wrong(thread_count, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < rounds; ++round) {
                // Each thread starts 50 rows after the one before, modulo the 33 rows: thread 0 at
                // row 0, thread 1 at row 17, thread 2 at row 1. At the start all eight therefore
                // use different rows, and 50 rounds take each thread through the whole table.
                const Vector& v = ecb_vectors[(t * rounds + round) % std::size(ecb_vectors)];
                QByteArray key = QByteArray::fromHex(v.key);
                QByteArray header = reverse_each_word(QByteArray::fromHex(v.plain))
                                        .repeated(header_cipher_length / 8);
                const QByteArray expected = reverse_each_word(QByteArray::fromHex(v.cipher))
                                                .repeated(header_cipher_length / 8);
                // A refused call counts as wrong, just like a wrong result.
                if (!encipher_header(bytes_of(key), bytes_of(header)) || header != expected)
                    ++wrong[t];
            }
        });
    }
    // The counters may be read only after every join, and a std::thread destroyed while still
    // joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(wrong, std::vector<int>(thread_count, 0));
}

void TestHeaderCipher::blocks_are_enciphered_one_by_one()
{
    const QByteArray key = QByteArray::fromHex("A1B2C3D4E5F60718");
    // One block more than the header, to see that the work stops at its end.
    QByteArray image(header_cipher_length + 8, '\0');
    // The factor 7 is odd, so the byte values repeat only after 256 steps and no two blocks of the
    // header are alike: the first starts with 3, the second with 59. Equal blocks would hide a
    // mix-up of places.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + 3);
    // Shares its bytes with the image until bytes_of detaches the image below, so it keeps the
    // plaintext.
    const QByteArray plain = image;

    // Enciphering with a copy lets the last line show that the key bytes were not changed.
    QByteArray key_copy = key;
    QVERIFY(encipher_header(bytes_of(key_copy), bytes_of(image)));

    // Each block becomes what it would be anywhere else: no chaining, nothing from its place.
    for (int offset = 0; offset < header_cipher_length; offset += 8)
        QCOMPARE(image.mid(offset, 8), encipher_block(key, plain.mid(offset, 8)));
    QCOMPARE(image.mid(header_cipher_length), plain.mid(header_cipher_length));
    QCOMPARE(key_copy, key);
}

// The flash job enciphers the buffer's first 256 bytes whatever the image's length.
void TestHeaderCipher::short_image_has_its_padding_enciphered()
{
    QByteArray key = QByteArray::fromHex("0011223344556677");
    // The 28 characters are filled up to 100, which is no multiple of 8, so one block is part
    // image and part padding.
    const QByteArray short_image
        = QByteArray(" LICENSED BY SNK CORPORATION").leftJustified(100, 'x');
    // 320 bytes in all: 100 of image, 156 of padding inside the header and 64 beyond it.
    QByteArray buffer
        = short_image + QByteArray(header_cipher_length + 64 - short_image.size(), '\xFF');
    const QByteArray plain = buffer;

    QVERIFY(encipher_header(bytes_of(key), bytes_of(buffer)));

    const QByteArray padding_block = encipher_block(key, QByteArray(8, '\xFF'));
    QCOMPARE(padding_block.size(), 8);
    // Without this, a header whose padding had been left as 0xFF could pass the loop below.
    QVERIFY(padding_block != QByteArray(8, '\xFF'));
    QCOMPARE(buffer.mid(0, 8), encipher_block(key, plain.mid(0, 8)));
    // Starts at 104 because the block at 96 still holds the last four image bytes. From 104 on the
    // plaintext is padding alone.
    for (int offset = 104; offset < header_cipher_length; offset += 8)
        QCOMPARE(buffer.mid(offset, 8), padding_block);
    QCOMPARE(buffer.mid(header_cipher_length), QByteArray(64, '\xFF'));
}

QTEST_APPLESS_MAIN(TestHeaderCipher)
#include "test_header_cipher.moc"
