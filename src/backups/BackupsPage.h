/*
 * Declares a page widget holding a Shell reference and its owned generated form, with calls to lay
 * out, list and create backups.
 */
#pragma once

#include <QWidget>

#include <memory>

class Shell;
namespace Ui {
class BackupsPage;
}

class BackupsPage : public QWidget {
    Q_OBJECT
public:
    BackupsPage(Shell& shell, QWidget* parent = nullptr);
    ~BackupsPage() override;

    // Page 6: lays out the name box.
    void onSelected();
    void LoadBackups();
    bool CreateBackup(const QString& name, bool report);

private:
    Shell& m_shell;
    std::unique_ptr<Ui::BackupsPage> ui;
};
