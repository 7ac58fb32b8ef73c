/*
 * Shows the vault's copies in a tree and turns the user's choice into a restore request, an
 * export, a deletion or an opened folder. reload() takes one listing into files_ and gives each
 * copy's row its index there; selected() turns the current row back into a VaultFile, and every
 * action starts from it. Restoring writes nothing here: the path is kept for restore_file() and
 * the dialog closes as accepted. Questions to the user go through function members that the
 * constructor fills with real dialogs and a caller may replace.
 */
#include "app/vault_window.h"

#include "app/file_names.h"
#include "app/mnemonic.h"
#include "app/plain_message.h"
#include "jobs/files/user_files.h"
#include "jobs/session.h"
#include "jobs/text/job_text.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

namespace harvell {

namespace {

// Where a copy's row keeps its place in the listing.
constexpr int index_role = Qt::UserRole;

// Keeps two cases apart: a copy without a label has unknown contents ("not recorded"), while a
// label with an empty block list is known to hold no data ("none").
QString blocks_text(const VaultFile& file)
{
    if (!file.label)
        return VaultWindow::tr("not recorded");
    QStringList blocks;
    for (const std::uint32_t address : file.label->blocks_with_data)
        blocks << hex_address(address);
    return blocks.isEmpty() ? VaultWindow::tr("none") : blocks.join(QLatin1String(", "));
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

}  // namespace

// The session is kept by reference and must outlive the window. The list and the buttons have to
// exist before reload() runs, since it fills the one and enables the others.
VaultWindow::VaultWindow(const Session& session, const std::optional<SaveGame>& game,
                         QWidget* parent)
    : QDialog(parent),
      session_(session)
{
    setWindowTitle(tr("The vault"));
    const SaveVault vault(session_.vault_folder(), session_.clock().zone);
    // Only the last path component is kept, because reload() compares it with VaultFile::folder.
    // It must be set before reload() is called below.
    if (game)
        focus_folder_ = QFileInfo(vault.game_folder(game)).fileName();

    // The folder goes in with the last arg(), so a percent sign and digit in its path are not
    // taken for a placeholder.
    auto* about = new QLabel(
        tr("The vault keeps, by itself, a copy of the saves a flash or a restore is about to "
           "erase, so that none is lost: the newest %1 of each game, in %2.")
            .arg(SaveVault::kept_per_game)
            .arg(QDir::toNativeSeparators(vault.folder())),
        this);
    about->setObjectName(QStringLiteral("vault_about"));
    about->setWordWrap(true);
    // The text holds a folder path, which a label left to detect its format could take for markup.
    about->setTextFormat(Qt::PlainText);

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("vault_list"));
    list->setHeaderLabels({tr("Date and time"), tr("Size"), tr("Made by"), tr("Blocks with data")});
    list->setRootIsDecorated(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);

    // Alt keys apart from the Close button's own.
    restore_button
        = button(with_mnemonic(tr("Restore"), QLatin1Char('R')), "vault_restore_button", this);
    restore_button->setToolTip(tr("Writes the copy into the save blocks of the cartridge in the "
                                  "reader, as Restore saves... does."));
    show_button
        = button(with_mnemonic(tr("Show in folder"), QLatin1Char('S')), "vault_show_button", this);
    export_button = button(with_mnemonic(tr("Export as .ngf..."), QLatin1Char('E')),
                           "vault_export_button", this);
    delete_button
        = button(with_mnemonic(tr("Delete"), QLatin1Char('D')), "vault_delete_button", this);
    auto* close_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {restore_button, show_button, export_button, delete_button})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close_buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    connect(list, &QTreeWidget::itemSelectionChanged, this, &VaultWindow::update_buttons);
    // A double-click on a game's row gives no selected copy, so there it only folds or unfolds the
    // group.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selected())
            restore();
    });
    connect(restore_button, &QPushButton::clicked, this, &VaultWindow::restore);
    connect(show_button, &QPushButton::clicked, this, &VaultWindow::show_in_folder);
    connect(export_button, &QPushButton::clicked, this, &VaultWindow::export_copy);
    connect(delete_button, &QPushButton::clicked, this, &VaultWindow::delete_copy);
    connect(close_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ask_delete = [this](const VaultFile& copy) {
        // Both values go in through one arg() call, so a game name that itself contains "%2" is
        // shown as it is.
        return ask_plain_question(
            this, tr("Delete a copy"),
            tr("Delete the copy of the saves of %1 from %2? The vault may hold the only "
               "copy of those saves.")
                .arg(copy.game, session_.clock().shown(copy.taken)));
    };
    ask_export_file = [this](const VaultFile& copy) {
        QFileDialog dialog(this, tr("Export as .ngf"), QDir::homePath(), save_file_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ngf"));
        const QString proposed = proposed_dump_file(copy.game, QStringLiteral("ngf"));
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        // Cancelling gives an empty string, which export_copy() takes as the end of the export.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    open_folder
        = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };

    reload();
    resize(720, 420);
}

void VaultWindow::reload()
{
    // Rows hold indexes into files_, so the listing and the rows are always replaced together.
    files_ = SaveVault(session_.vault_folder(), session_.clock().zone).files();
    list->clear();
    // Games in the order of their newest copies; each game's copies newest first, as listed.
    QTreeWidgetItem* focus = nullptr;
    // Keyed by folder, so two games shown under the same name keep separate groups. The map only
    // finds a group again; the order on screen is that of first appearance: copies A1, B1, A2 give
    // group A with A1 and A2, then group B with B1.
    std::map<QString, QTreeWidgetItem*> games;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const VaultFile& file = files_[i];
        QTreeWidgetItem*& game = games[file.folder];
        // A folder met for the first time gets a null pointer from the map, and the reference
        // stores the new row back into it.
        if (!game) {
            game = new QTreeWidgetItem(list, {file.game});
            // Spanning and expanding take effect only on an item already in a tree, which the
            // constructor call above has seen to.
            game->setFirstColumnSpanned(true);
            game->setExpanded(true);
        }
        auto* copy = new QTreeWidgetItem(
            game,
            {session_.clock().shown(file.taken), size_text(std::uint32_t(file.size)),
             file.label ? made_by_text(*file.label) : tr("not recorded"), blocks_text(file)});
        // Game rows never get this value, and selected() tells the two kinds of row apart by that.
        copy->setData(0, index_role, int(i));
        copy->setToolTip(0, QDir::toNativeSeparators(file.path));
        // The first match is kept, which is the game's newest copy.
        if (!focus && file.folder == focus_folder_)
            focus = copy;
    }
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    if (focus) {
        list->setCurrentItem(focus);
        list->scrollToItem(focus);
    }
    // Called directly because without a focus row nothing is selected and no selection signal may
    // have come.
    update_buttons();
}

// Returns its own VaultFile, so the caller's copy stays valid when reload() replaces files_.
std::optional<VaultFile> VaultWindow::selected() const
{
    const QTreeWidgetItem* item = list->currentItem();
    // The current item can stay current after it is deselected, so being current is not enough.
    if (!item || !item->isSelected() || !item->data(0, index_role).isValid())
        return std::nullopt;
    return files_[std::size_t(item->data(0, index_role).toInt())];
}

void VaultWindow::update_buttons()
{
    const bool copy = selected().has_value();
    for (QPushButton* b : {restore_button, show_button, export_button, delete_button})
        b->setEnabled(copy);
}

void VaultWindow::restore()
{
    if (const std::optional<VaultFile> copy = selected()) {
        restore_file_ = copy->path;
        accept();
    }
}

void VaultWindow::show_in_folder()
{
    if (const std::optional<VaultFile> copy = selected())
        open_folder(QFileInfo(copy->path).path());
}

// Each step runs only if the ones before it left no problem, and the first problem is the one
// shown.
void VaultWindow::export_copy()
{
    const std::optional<VaultFile> copy = selected();
    if (!copy)
        return;
    const QString target = ask_export_file(*copy);
    if (target.isEmpty())
        return;
    const InputFile input = read_input_file(copy->path, InputKind::save, SaveVault::largest_copy);
    // The name is settled once, so the saves and their label go by the same one even when a
    // replaced ask_export_file returns it without a suffix.
    const QString saved_to = with_default_suffix(target, QStringLiteral("ngf"));
    QString problem = input.problem;
    // After a failed read nothing is written, so the target is not replaced by missing or partial
    // data.
    if (problem.isEmpty())
        problem = save_output_file(saved_to,
                                   reinterpret_cast<const std::uint8_t*>(input.bytes.constData()),
                                   std::size_t(input.bytes.size()))
                      .problem;
    // The record goes with it: a restore of the export knows its game too.
    if (problem.isEmpty() && copy->label)
        write_label(saved_to, *copy->label);
    if (!problem.isEmpty())
        show_plain_warning(this, tr("Export as .ngf"), problem);
}

void VaultWindow::delete_copy()
{
    const std::optional<VaultFile> copy = selected();
    // With no copy selected the question is never asked.
    if (!copy || !ask_delete(*copy))
        return;
    if (!SaveVault::remove(*copy))
        show_plain_warning(this, tr("Delete a copy"),
                           tr("Can not delete %1.").arg(QDir::toNativeSeparators(copy->path)));
    // Reloads after a failure too, so the list shows what the vault holds now.
    reload();
}

}  // namespace harvell
