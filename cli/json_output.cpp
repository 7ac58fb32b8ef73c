/*
 * Builds Qt JSON objects from a job's lines and its JobResult, and prints such an object as one
 * line of ASCII. Nothing is written to a stream here: Output passes what line_json() or
 * result_json() returns through json_line() and adds the line end. QJsonObject keeps its keys
 * sorted, so the order in the code is not the order printed: "crc32" comes out before "size".
 */
#include "cli/json_output.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace harvell::cli {

namespace {

QString save_content_name(SaveContent content)
{
    switch (content) {
    case SaveContent::none: return QStringLiteral("none");
    case SaveContent::data: return QStringLiteral("data");
    case SaveContent::erased: return QStringLiteral("erased");
    case SaveContent::not_read: return QStringLiteral("not_read");
    }
    // Reached only by a value with no case above, which then shows as an empty string.
    return QString();
}

QJsonObject image_json(const ImageSummary& image)
{
    QJsonArray verdicts;
    for (const VerdictSummary& verdict : image.verdicts)
        verdicts.append(QJsonObject{
            {QStringLiteral("database"), verdict.database},
            {QStringLiteral("version"), verdict.version},
            {QStringLiteral("match"), verdict.match.isEmpty() ? QJsonValue() : verdict.match},
            {QStringLiteral("once_save_blocks_erased"), verdict.once_cleaned},
            {QStringLiteral("line"), verdict.line},
        });
    // An empty match was stored above as null, so a script can tell "no match" from a name.
    return {
        {QStringLiteral("size"), qint64(image.size)}, {QStringLiteral("crc32"), image.crc32},
        {QStringLiteral("md5"), image.md5},           {QStringLiteral("sha1"), image.sha1},
        {QStringLiteral("sha256"), image.sha256},     {QStringLiteral("verdicts"), verdicts},
    };
}

QJsonArray map_json(const CartridgeMap& map)
{
    QJsonArray chips;
    for (const MapChip& chip : map.chips) {
        QJsonArray blocks;
        for (const MapBlock& block : chip.blocks)
            blocks.append(QJsonObject{
                {QStringLiteral("address"), qint64(block.address)},
                {QStringLiteral("size"), qint64(block.size)},
                {QStringLiteral("game"), block.game},
                {QStringLiteral("protected"), block.is_protected},
                {QStringLiteral("save"), save_content_name(block.save)},
            });
        // The array goes in by value, so it must be complete here: a block appended later would
        // not reach the chip.
        chips.append(QJsonObject{
            {QStringLiteral("base"), qint64(chip.base)},
            {QStringLiteral("size"), qint64(chip.size)},
            {QStringLiteral("blocks"), blocks},
        });
    }
    return chips;
}

}  // namespace

QString json_line(const QJsonObject& object)
{
    // Compact form has no line breaks of its own, and a line break inside a string comes out
    // escaped, so the result stays one line.
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // Characters beyond ASCII occur only inside strings, where an escape means the same.
    QString ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x7F)
            ascii += c;
        else
            ascii += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return ascii;
}

QJsonObject line_json(const QString& line)
{
    return {{QStringLiteral("line"), line}};
}

QJsonObject result_json(const JobResult& result)
{
    QJsonObject object{
        {QStringLiteral("succeeded"), result.succeeded},
        {QStringLiteral("stopped"), result.stopped},
        {QStringLiteral("saved_file"),
         result.saved_file.isEmpty() ? QJsonValue() : QJsonValue(result.saved_file)},
    };
    // From here on a key is left out when the job has nothing for it, unlike "saved_file", which
    // is always there and null when empty.
    if (result.game)
        object.insert(QStringLiteral("game"),
                      QJsonObject{{QStringLiteral("name"), result.game->name},
                                  {QStringLiteral("color"), result.game->color}});
    if (result.image)
        object.insert(QStringLiteral("image"), image_json(*result.image));
    if (!result.map.empty())
        object.insert(QStringLiteral("map"), map_json(result.map));
    if (!result.report.isEmpty())
        object.insert(QStringLiteral("report"), result.report);
    return {{QStringLiteral("result"), object}};
}

}  // namespace harvell::cli
