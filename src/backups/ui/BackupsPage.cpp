/*
 * Drives the backups page: the constructor wires each button and the list to a private handler,
 * and the handlers go through services().backups() to create, apply, delete and reload entries.
 * LoadBackups keeps each entry's path in its list item's UserRole data, and entryAt reads name and
 * path back from there, so a row index from selectedRow is enough to rebuild a BackupEntry. The
 * list's caption carries the entry count and is rewritten whenever the list changes.
 */
#include "BackupsPage.h"

#include "backups/BackupNames.h"
#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "ui_BackupsPage.h"
#include "widgets/Dialogs.h"
#include "widgets/PageServices.h"
#include "widgets/SwitchLook.h"

#include <QDir>
#include <QListWidgetItem>
#include <QMessageBox>

namespace {
// Pixels between the name label's text and the box, before the box's right edge, and between the
// two buttons.
constexpr int kGap = 5;
} // namespace

BackupsPage::BackupsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Backups, services, parent), ui(new Ui::BackupsPage) {
    ui->setupUi(this);
    // Lets a style sheet paint this widget's background, which a plain QWidget subclass does not
    // do by default.
    setAttribute(Qt::WA_StyledBackground);

    connect(ui->button_Menu6_CreateBackup, &QPushButton::clicked, this,
            &BackupsPage::button_Menu6_CreateBackupClick);
    connect(ui->button_Menu6_ApplyBackup, &QPushButton::clicked, this,
            &BackupsPage::button_Menu6_ApplyBackupClick);
    connect(ui->button_Menu6_Delete, &QPushButton::clicked, this,
            &BackupsPage::button_Menu6_DeleteClick);
    connect(ui->button_Menu6_OpenDir, &QPushButton::clicked, this,
            &BackupsPage::button_Menu6_OpenDirClick);
    connect(ui->button_Menu6_ReloadBackups, &QPushButton::clicked, this,
            &BackupsPage::button_Menu6_ReloadBackupsClick);
    connect(ui->list_Menu6_Backups, &QListWidget::itemClicked, this,
            &BackupsPage::list_Menu6_BackupsClick);
    connectKnobs(this, this, [this](int number) { emit switchClicked(number); });
}

BackupsPage::~BackupsPage() = default;

// The name box starts 5 pixels right of its label's text and ends 5 pixels before the box's
// right edge; the two buttons keep to its right end.
void BackupsPage::onSelected(Page) {
    QLabel* label = ui->label_Menu6_BackupName;
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    label->resize(textWidth, label->height());
    QFrame* box = ui->panel_Menu6_BackupName;
    // Example: a label at x 10 with text 80 wide gives left 95; a panel 400 wide then makes the
    // box 400 - 5 - 95 = 300 wide.
    const int left = label->x() + textWidth + kGap;
    box->setGeometry(left, box->y(), ui->panel_CreateBackup->width() - kGap - left, box->height());
    QPushButton* create = ui->button_Menu6_CreateBackup;
    QPushButton* dir = ui->button_Menu6_OpenDir;
    // The create button's right edge meets the box's width, and the dir button sits 5 pixels left
    // of it; with a box 300 wide and buttons 75 and 40 wide, create goes to x 225 and dir to 180.
    create->move(box->width() - create->width(), create->y());
    dir->move(create->x() - kGap - dir->width(), dir->y());
}

void BackupsPage::retranslate() {
    const AppContext& ctx = services().context();
    // Each pair maps a control's object name to a translation key; the backup name label is set
    // apart because its text gets a colon appended.
    setTexts(this, ctx,
             {
                 {"label_Menu6_CreateBackup", "CreateBackup"},
                 {"label_Menu6_UseAutoName", "UseAutoName"},
                 {"button_Menu6_OpenDir", "Dir"},
                 {"button_Menu6_CreateBackup", "Create"},
                 {"label_Menu6_BackupOptions", "BackupOptions"},
                 {"label_Menu6_AutoBackup", "AutoBackup"},
                 {"label_Menu6_MyBackups", "MyBackups"},
                 {"button_Menu6_ReloadBackups", "Reload"},
                 {"button_Menu6_Delete", "Delete"},
                 {"button_Menu6_ApplyBackup", "ApplyThisBackup"},
             });
    setControlText(this, "label_Menu6_BackupName",
                   withColon(ctx.LoadTranslation(QStringLiteral("BackupName"))));
}

void BackupsPage::LoadBackups() {
    QListWidget* list = ui->list_Menu6_Backups;
    list->clear();
    for (const BackupEntry& entry : services().backups().LoadBackups()) {
        auto* item = new QListWidgetItem(entry.name, list);
        // The path rides along in UserRole so entryAt can rebuild the entry from a row alone.
        item->setData(Qt::UserRole, entry.path);
    }
    ui->label_Menu6_MyBackups->setText(
        services().context().LoadTranslation(QStringLiteral("MyBackups")) + QStringLiteral(" (") +
        QString::number(list->count()) + QLatin1Char(')'));
}

void BackupsPage::setAutomaticName(bool on) {
    QLineEdit* edit = ui->edit_Menu6_BackupName;
    edit->setEnabled(!on);
    if (on)
        edit->setText(automaticBackupName(QDate::currentDate()));
    else
        edit->clear();
}

int BackupsPage::selectedRow() const {
    const QList<QListWidgetItem*> selected = ui->list_Menu6_Backups->selectedItems();
    return selected.isEmpty() ? -1 : ui->list_Menu6_Backups->row(selected.first());
}

BackupEntry BackupsPage::entryAt(int row) const {
    // row must be valid, since item() gives null for an out-of-range row; both callers check
    // selectedRow first.
    const QListWidgetItem* item = ui->list_Menu6_Backups->item(row);
    return {item->text(), item->data(Qt::UserRole).toString()};
}

void BackupsPage::button_Menu6_CreateBackupClick() {
    // The list is reloaded only after a successful creation, so the new entry appears with its
    // path.
    if (services().backups().CreateBackup(ui->edit_Menu6_BackupName->text(), true))
        button_Menu6_ReloadBackupsClick();
}

void BackupsPage::button_Menu6_ReloadBackupsClick() {
    LoadBackups();
}

void BackupsPage::button_Menu6_ApplyBackupClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    AppContext& ctx = services().context();
    // Anything but Yes ends here without applying.
    if (services().dialogs().ask(QMessageBox::Warning,
                                 ctx.LoadTranslation(QStringLiteral("BackupConfirmation")),
                                 QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    services().backups().ApplyBackup(entryAt(row), services().hosts().lines());
}

void BackupsPage::button_Menu6_DeleteClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    services().backups().DeleteBackup(entryAt(row));
    QListWidget* list = ui->list_Menu6_Backups;
    // takeItem only detaches the item from the list, so it is deleted here to free it.
    delete list->takeItem(row);
    // Nothing stays selected, so a second press deletes nothing more.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    ui->label_Menu6_MyBackups->setText(QStringLiteral("My backups (") +
                                       QString::number(list->count()) + QLatin1Char(')'));
}

void BackupsPage::button_Menu6_OpenDirClick() {
    const QString folder = services().backups().folder();
    // The folder is created first so that opening it works even before any backup exists.
    QDir().mkpath(folder);
    services().context().platform().openLink(folder);
}

void BackupsPage::list_Menu6_BackupsClick() {
    emit debugOutput(QString::number(selectedRow()));
}
