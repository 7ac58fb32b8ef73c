// The key that presses a button with Alt. Captions come translated and unmarked; the window
// gives each button its key, the same in every language, so that no two clash.
#pragma once

#include <QChar>
#include <QString>

namespace harvell {

// `caption` with `key` as its mnemonic: the caption's first `key` (either case) is underlined;
// a caption without that letter, as in another script, shows it after itself, "情報(&I)".
// An '&' of the caption itself stays a plain '&'. A null `key` gives the caption no key.
QString with_mnemonic(const QString& caption, QChar key);

}  // namespace harvell
