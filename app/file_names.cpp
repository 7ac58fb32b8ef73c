#include "app/file_names.h"

#include "jobs/files/safe_name.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct FileNamesText {
    Q_DECLARE_TR_FUNCTIONS(FileNamesText)
};

// A header's bytes come escaped (cart/visible_text.h), as \xHH and \\, whose backslash no file
// name may hold: \xHH stays readable as _xHH, and an escaped backslash goes as every separator
// does.
QString without_escape_backslashes(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("\\\\(\\\\|x[0-9A-F]{2})"));
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = escape.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.mid(done, match.capturedStart() - done);
        result += match.captured(1).startsWith(QLatin1Char('x'))
            ? QLatin1Char('_') + match.captured(1)
            : QStringLiteral(" ");
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

}  // namespace

// The filters' patterns are the dialogs' syntax, not text: only their names are translated.
QString rom_file_filter()
{
    return QStringLiteral("%1 (*.ngp *.ngpc *.ngc);;%2 (*)")
        .arg(FileNamesText::tr("NGP Roms"), FileNamesText::tr("All files"));
}

QString save_file_filter()
{
    return QStringLiteral("%1 (*.ngf);;%2 (*)")
        .arg(FileNamesText::tr("Save files"), FileNamesText::tr("All files"));
}

QString proposed_dump_file(const QString& game, const QString& suffix)
{
    const QString name = safe_file_name(without_escape_backslashes(game));
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + suffix;
}

QString proposed_backup_file(const QString& game, const QDate& day)
{
    if (game.trimmed().isEmpty())
        return QString();
    return proposed_dump_file(
        QStringLiteral("%1 %2").arg(game.trimmed(), day.toString(Qt::ISODate)),
        QStringLiteral("ngf"));
}

bool is_rom_suffix(const QString& suffix)
{
    const QString lower = suffix.toLower();
    return lower == QLatin1String("ngp") || lower == QLatin1String("ngpc")
        || lower == QLatin1String("ngc");
}

}  // namespace harvell
