// Reading the homebrew images in tests/fixtures/roms.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// HARVELL_ROM_FIXTURES must be a string literal, as it is joined to "/" at compile time. A missing
// image ends the run through qFatal.
inline QByteArray read_rom_fixture(const QString& file_name)
{
    QFile file(QStringLiteral(HARVELL_ROM_FIXTURES "/") + file_name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
    return file.readAll();
}

// The pointer is valid only while data lives unmodified.
inline const std::uint8_t* bytes_of(const QByteArray& data)
{
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}
