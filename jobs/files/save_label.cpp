/*
 * Turns a SaveLabel into a JSON object and back. write_label() and read_label() both get the
 * record's path from label_path(), and the keys and made_by words must stay the same on both
 * sides. Reading is lenient: a file that cannot be opened or holds no JSON object gives none,
 * while a missing field leaves its member empty or at its default.
 */
#include "jobs/files/save_label.h"

#include "cart/visible_text.h"

#include "jobs/files/safe_name.h"
#include "jobs/files/user_files.h"
#include "jobs/text/job_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct SaveLabelText {
    Q_DECLARE_TR_FUNCTIONS(SaveLabelText)
};

// The record's words for what made the file: its format, not text for the user.
const char* const made_by_words[] = {"flash", "restore", "backup"};

// Larger than any record the jobs write: not one.
constexpr qint64 largest_label = 64 * 1024;

// "title" is there for people to read; game_from() takes the title from "title_bytes", whose hex
// brings back every byte: the title "AB" is stored as "4142".
QJsonObject game_object(const SaveGame& game)
{
    QJsonObject object{{QStringLiteral("title"), escaped_title(game.title)},
                       {QStringLiteral("title_bytes"), QString::fromLatin1(game.title.toHex())},
                       {QStringLiteral("id"), game.id}};
    if (!game.name.isEmpty())
        object.insert(QStringLiteral("name"), game.name);
    return object;
}

// A missing "game" key arrives here as an undefined value, so a record written without a game
// reads back without one.
std::optional<SaveGame> game_from(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    SaveGame game;
    game.title
        = QByteArray::fromHex(object.value(QStringLiteral("title_bytes")).toString().toLatin1());
    game.id = object.value(QStringLiteral("id")).toInt();
    game.name = object.value(QStringLiteral("name")).toString();
    return game;
}

}  // namespace

QString SaveGame::shown() const
{
    if (!name.isEmpty())
        return name;
    // Shown as every header text is, without the blanks that pad it.
    QByteArray unpadded = title;
    while (unpadded.endsWith(' '))
        unpadded.chop(1);
    return visible_bytes(unpadded);
}

// A name is taken only when the catalogue found the game; otherwise it stays empty and shown()
// falls back on the title.
SaveGame save_game_of(const CartInfo& info)
{
    return SaveGame{info.header_title_bytes, info.game_id,
                    info.found ? info.description : QString()};
}

QString label_path(const QString& save_file)
{
    return save_file + QStringLiteral(".json");
}

QString write_label(const QString& save_file, const SaveLabel& label)
{
    // The time is written in UTC to the second, with a "Z" that makes it read back as UTC. The
    // made_by word is picked by the enum's value, so made_by_words must keep the order of MadeBy.
    QJsonObject object{
        {QStringLiteral("taken"), label.taken.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("made_by"), QLatin1String(made_by_words[int(label.made_by)])},
    };
    if (label.game)
        object.insert(QStringLiteral("game"), game_object(*label.game));
    if (!label.source.isEmpty())
        object.insert(QStringLiteral("source"), label.source);
    QJsonArray blocks;
    for (const std::uint32_t address : label.blocks_with_data)
        blocks.append(hex_address(address));
    object.insert(QStringLiteral("blocks_with_data"), blocks);
    const QByteArray bytes = QJsonDocument(object).toJson();
    return save_output_file(label_path(save_file),
                            reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            std::size_t(bytes.size()))
        .problem;
}

std::optional<SaveLabel> read_label(const QString& save_file)
{
    QFile file(label_path(save_file));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file longer than the limit is cut there, and JSON cut short does not parse.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(largest_label));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    SaveLabel label;
    label.game = game_from(object.value(QStringLiteral("game")));
    label.taken
        = QDateTime::fromString(object.value(QStringLiteral("taken")).toString(), Qt::ISODate);
    const QString made_by = object.value(QStringLiteral("made_by")).toString();
    // An unknown or missing word leaves the default, backup. A new MadeBy value needs its word in
    // the table and a higher bound here.
    for (int kind = 0; kind < 3; ++kind)
        if (made_by == QLatin1String(made_by_words[kind]))
            label.made_by = MadeBy(kind);
    label.source = object.value(QStringLiteral("source")).toString();
    for (const QJsonValue& block : object.value(QStringLiteral("blocks_with_data")).toArray()) {
        bool ok = false;
        // Base 0 lets the prefix choose the base: "0x1F0000" gives 2031616. Text that is no number
        // is skipped.
        const std::uint32_t address = block.toString().toUInt(&ok, 0);
        if (ok)
            label.blocks_with_data.push_back(address);
    }
    return label;
}

QString made_by_text(const SaveLabel& label)
{
    const QString source = QDir::toNativeSeparators(label.source);
    switch (label.made_by) {
    case MadeBy::flash: return SaveLabelText::tr("a flash of %1").arg(source);
    case MadeBy::restore: return SaveLabelText::tr("a restore of %1").arg(source);
    case MadeBy::backup: return SaveLabelText::tr("a backup");
    }
    return QString();
}

}  // namespace harvell
