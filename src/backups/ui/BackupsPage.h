#pragma once

#include "backups/Backups.h"

#include <QWidget>
#include <memory>

class Shell;
namespace Ui {
class BackupsPage;
}

// Page 6: create, list, apply and delete backups of the hosts file.
class BackupsPage : public QWidget {
    Q_OBJECT
public:
    BackupsPage(Shell& shell, QWidget* parent = nullptr);
    ~BackupsPage() override;

    // Page 6 selected: lays out the name box.
    void onSelected();
    // Fills the list from the backups folder and sets its caption.
    void LoadBackups();
    // A backup of the standard hosts file under name; true when written.
    bool CreateBackup(const QString& name, bool report);

    // The name box's side of automatic names: on fills it with the automatic name and locks
    // it, off empties it and unlocks it.
    void setAutomaticName(bool on);

signals:
    // The list was clicked: the selected entry's index (-1 when none), for the console's
    // output line.
    void debugOutput(const QString& text);

private:
    void button_Menu6_CreateBackupClick();
    void button_Menu6_ApplyBackupClick();
    void button_Menu6_DeleteClick();
    void button_Menu6_OpenDirClick();
    void button_Menu6_ReloadBackupsClick();
    void list_Menu6_BackupsClick();

    Backups backups();
    int selectedRow() const;
    BackupEntry entryAt(int row) const;

    Shell& m_shell;
    std::unique_ptr<Ui::BackupsPage> ui;
};
