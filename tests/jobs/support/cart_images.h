// Cartridge images for tests: a header with chosen fields, and CRC-32 values forced by
// choosing four bytes, so a test can build a cartridge the catalogue knows.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace harvell::test {

// `size` bytes: the licence text, game id, system code and title, then a pattern that
// differs from block to block (so a misplaced block shows).
QByteArray make_image(int size, int game_id, int system_code, const QByteArray& title);

// Changes the four bytes at `patch_offset` so that the CRC-32 of the first `length` bytes
// of `data` becomes `target`.
void force_crc(QByteArray& data, int length, int patch_offset, std::uint32_t target);

// Writes `data` to `path`; false on failure.
bool write_file(const QString& path, const QByteArray& data);

// The contents of `path`, or a null array when it cannot be read.
QByteArray read_file(const QString& path);

}  // namespace harvell::test
