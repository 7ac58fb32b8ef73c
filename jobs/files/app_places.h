// Where Harvell keeps its own files, named once: a "Harvell" folder where the OS keeps an
// application's data (Linux: ~/.local/share/Harvell and ~/.config/Harvell, under $XDG_DATA_HOME and
// $XDG_CONFIG_HOME when set; Windows: %LOCALAPPDATA%\Harvell), holding the save vault and the
// settings. Earlier versions kept them in "Harvell/Harvell" (and the settings in the registry on
// Windows); what is there is carried over on the first start, and nothing is lost on the way.
#pragma once

#include <QString>

class QSettings;

namespace harvell {

// The save vault's folder.
QString vault_folder();
// The settings' file (an INI file).
QString settings_file();

// Moves every file of the vault at `from` into the vault at `to`, game folder by game folder,
// never over another file: a copy whose name is taken there keeps its bytes under the next free
// number ("... (2).ngf"), or goes where the same bytes are already. Folders left empty are
// removed; a file that cannot be moved stays where it was.
void carry_over_vault(const QString& from, const QString& to);

// Copies the settings `from` holds into the INI file `to` when that does not exist yet, then
// clears them `from`.
void carry_over_settings(QSettings& from, const QString& to);

// Both, from where earlier versions kept them to where they are kept now. Each program's main()
// calls it before any job runs.
void carry_over_earlier_places();

}  // namespace harvell
