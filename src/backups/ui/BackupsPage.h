#pragma once

#include "backups/Backups.h"
#include "widgets/PageWidget.h"

#include <memory>

namespace Ui {
class BackupsPage;
}

// Page 6: create, list, apply and delete backups of the hosts file.
class BackupsPage : public PageWidget {
    Q_OBJECT
public:
    BackupsPage(PageServices& services, QWidget* parent = nullptr);
    ~BackupsPage() override;

    // Selected: lays out the name box.
    void onSelected(Page previous) override;
    void retranslate() override;
    // Fills the list from the backups folder and sets its caption.
    void LoadBackups();

    // The name box's side of automatic names: on fills it with the automatic name and locks
    // it, off empties it and unlocks it.
    void setAutomaticName(bool on);

signals:
    // The list was clicked: the selected entry's index (-1 when none), for the console's
    // output line.
    void debugOutput(const QString& text);
    // A knob of the page was clicked: the switch's number.
    void switchClicked(int number);

private:
    void button_Menu6_CreateBackupClick();
    void button_Menu6_ApplyBackupClick();
    void button_Menu6_DeleteClick();
    void button_Menu6_OpenDirClick();
    void button_Menu6_ReloadBackupsClick();
    void list_Menu6_BackupsClick();

    int selectedRow() const;
    BackupEntry entryAt(int row) const;

    std::unique_ptr<Ui::BackupsPage> ui;
};
