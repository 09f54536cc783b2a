/*
 * Sets up the backups page's generated form; onSelected and LoadBackups do nothing, and
 * CreateBackup always returns false.
 */
#include "BackupsPage.h"

#include "ui_BackupsPage.h"

BackupsPage::BackupsPage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell), ui(new Ui::BackupsPage) {
    ui->setupUi(this);
}

BackupsPage::~BackupsPage() = default;

void BackupsPage::onSelected() {}

void BackupsPage::LoadBackups() {}

bool BackupsPage::CreateBackup(const QString&, bool) { return false; }
