// The vault window (Saves > Vault...): the copies the vault keeps, grouped by game, newest first,
// each with its date and time on the user's clock, size, what made it and the blocks that held
// data; Restore (the copy onto the cartridge in the reader, through the restore job and its
// checks), Show in folder, Export as .ngf... and Delete (asked first).
#pragma once

#include "jobs/files/save_vault.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace harvell {

class Session;

class VaultWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the copies of `game` where the vault holds some.
    VaultWindow(const Session& session, const std::optional<SaveGame>& game, QWidget* parent);

    // The copy the user asked to restore once the window closed; empty when none.
    const QString& restore_file() const { return restore_file_; }
    // The copy selected; none when a game's row or nothing is.
    std::optional<VaultFile> selected() const;

    // Asked before a copy is deleted; true deletes it. Tests put their own answer in.
    std::function<bool(const VaultFile& copy)> ask_delete;
    // Asks where to export a copy; empty means cancelled. Tests put their own answer in.
    std::function<QString(const VaultFile& copy)> ask_export_file;
    // Shows a folder to the user (the system's file manager); tests put their own in.
    std::function<void(const QString& folder)> open_folder;

    // Fills the list from the vault again.
    void reload();

private:
    void restore();
    void show_in_folder();
    void export_copy();
    void delete_copy();
    void update_buttons();

    const Session& session_;
    QString focus_folder_;  // the game folder to open on; empty: none
    std::vector<VaultFile> files_;
    QString restore_file_;
    QTreeWidget* list;
    QPushButton* restore_button;
    QPushButton* show_button;
    QPushButton* export_button;
    QPushButton* delete_button;
};

}  // namespace harvell
