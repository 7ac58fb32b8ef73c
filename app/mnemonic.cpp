/*
 * Doubles every '&' already in the caption before inserting the mnemonic's own; in the other order
 * the new marker would be doubled too and shown as text.
 */
#include "app/mnemonic.h"

namespace harvell {

QString with_mnemonic(const QString& caption, QChar key)
{
    QString marked = caption;
    marked.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (key.isNull())
        return marked;
    const int at = marked.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return marked.insert(at, QLatin1Char('&'));
    return marked + QLatin1String("(&") + key.toUpper() + QLatin1Char(')');
}

}  // namespace harvell
