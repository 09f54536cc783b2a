/*
 * Builds and runs the security page. The constructor builds the generated UI, wires the buttons,
 * knobs and a PasswordChange object, and filters three line edits so that Enter reaches a handler
 * for each box. retranslate refills the texts and both choice lists before it lays out the two
 * rows whose widths follow their text. Password entry always passes through
 * button_menu5_PasswordDoneClick, which either runs a confirmation dialog loop or hands both boxes
 * to m_change. The failed-attempts list is read and cleared through FailedAttemptsLog, and
 * failedAttemptsWarning reports whether the log holds entries.
 */
#include "SecurityPage.h"

#include "i18n/ui/InterfaceTexts.h"
#include "security/FailedAttempts.h"
#include "security/PasswordChange.h"
#include "services/AppContext.h"
#include "ui_SecurityPage.h"
#include "widgets/Dialogs.h"
#include "widgets/PageServices.h"
#include "widgets/SwitchLook.h"

#include <QKeyEvent>

// Q_INIT_RESOURCE has to be used outside a namespace, so it sits in this file-scope function; it
// runs before setupUi so the security resources are registered when the form loads.
static void initResources() {
    Q_INIT_RESOURCE(security);
}

namespace {
// Pixel spacing shared by both layout functions: between the parts of a row and at the password
// box's right edge.
constexpr int kGap = 5;

// True only for a key press of Return or of the keypad's Enter; key releases and every other event
// give false, so each Enter is handled once.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A label as wide as its text.
int fitToText(QLabel* label) {
    // The width is measured in the label's own font from the text it holds now, so callers lay out
    // only after the texts are set; the height stays as it is.
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    label->resize(width, label->height());
    return width;
}
} // namespace

// m_change is parented to the page, so Qt deletes it with the page; ui is a unique_ptr whose type
// is complete only in this file.
SecurityPage::SecurityPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Security, services, parent), ui(new Ui::SecurityPage),
      m_change(new PasswordChange(services.context(), services.registry(), this)) {
    initResources();
    ui->setupUi(this);
    // Lets a style sheet paint this widget's own background.
    setAttribute(Qt::WA_StyledBackground);

    connect(ui->button_menu5_PasswordDone, &QPushButton::clicked, this,
            &SecurityPage::button_menu5_PasswordDoneClick);
    connect(ui->button_Menu5_SetCustomFile, &QPushButton::clicked, this,
            &SecurityPage::button_menu5_setcustomfileclick);
    connect(ui->button_Menu5_Clear, &QPushButton::clicked, this,
            &SecurityPage::button_Menu5_ClearClick);
    connect(ui->label_menu5_advanced, &ClickableLabel::clicked, this,
            &SecurityPage::label_menu5_advancedclick);
    connect(m_change, &PasswordChange::finished, this, &SecurityPage::passwordChangeFinished);
    // Each knob is bound to its switch number, and the lambda keeps its own copy of that number.
    // The page only emits switchClicked; the switch's new state comes back through switchChanged.
    const std::pair<ClickableLabel*, int> knobs[] = {
        {ui->slider_button5, 5}, {ui->slider_button6, 6}, {ui->slider_button7, 7}};
    for (const auto& [knob, number] : knobs)
        connect(knob, &ClickableLabel::clicked, this,
                [this, n = number] { emit switchClicked(n); });
    // The page filters these three boxes so that eventFilter sees Enter before the line edit does.
    for (QLineEdit* box :
         {ui->edit_Menu5_NewPassword, ui->edit_Menu5_OldPassword, ui->edit_Menu5_CustomFile})
        box->installEventFilter(this);
}

// Defaulted here, where Ui::SecurityPage is a complete type that the unique_ptr can delete.
SecurityPage::~SecurityPage() = default;

// The key is read as Latin-1, so keys are plain ASCII names such as "SetPassword".
QString SecurityPage::text(const char* key) const {
    return services().context().LoadTranslation(QLatin1String(key));
}

// The tip appears only while ShowHelp is on and SetPassword reads exactly "0". Writing "1"
// afterwards keeps it from showing again, and any other stored value, an empty one included, skips
// it.
void SecurityPage::onSelected(Page) {
    ui->panel_advancedsettings->hide();
    layoutPasswordBox();
    AppContext& ctx = services().context();
    if (!ctx.optionIsTrue(Option::ShowHelp) ||
        ctx.ReadOption(Option::SetPassword) != QLatin1String("0"))
        return;
    ctx.OpenMessage(text("SetPassword"));
    ctx.WriteOption(Option::SetPassword, QStringLiteral("1"));
}

// The two password boxes start 5 pixels right of the wider label's text (the new-password
// label when both are as wide) and end 5 pixels before the box's right edge.
void SecurityPage::layoutPasswordBox() {
    const int oldWidth = fitToText(ui->label_Menu5_OldPassword);
    const int newWidth = fitToText(ui->label_Menu5_NewPassword);
    // The strict comparison picks the new-password label on a tie. For example, with the labels at
    // x 10, old width 80 and new width 95, the new one is wider, so left = 10 + 95 + 5 = 110. With
    // panel_Password 400 wide, the box gets width 400 - 5 - 110 = 285.
    QLabel* wider = oldWidth > newWidth ? ui->label_Menu5_OldPassword : ui->label_Menu5_NewPassword;
    const int left = wider->x() + wider->width() + kGap;
    QFrame* box = ui->panel_ChangePassword;
    box->setGeometry(left, box->y(), ui->panel_Password->width() - kGap - left, box->height());
}

// The first row of the advanced box reads as one sentence: each part 5 pixels after the one
// before, the last label taking what is left. A list grows past its usual width (90 and 60)
// when its longest entry would be cut off.
void SecurityPage::layoutOpenOnFailRow() {
    const std::pair<QComboBox*, int> lists[] = {{ui->select_menu5_OpenOnFail_Type, 90},
                                                {ui->select_menu5_OpenOnFail_Time, 60}};
    for (const auto& [list, usual] : lists)
        list->resize(qMax(usual, list->sizeHint().width()), list->height());
    // The row starts just right of switch 7's background.
    int x = ui->slider_background7->x() + ui->slider_background7->width() + kGap;
    for (QWidget* part : std::initializer_list<QWidget*>{
             ui->label_Menu5_OpenOnFail1, ui->select_menu5_OpenOnFail_Type,
             ui->label_Menu5_OpenOnFail2, ui->select_menu5_OpenOnFail_Time,
             ui->label_Menu5_OpenOnFail3}) {
        // Only the labels are fitted to their text; the two lists keep the widths set above.
        if (auto* label = qobject_cast<QLabel*>(part))
            fitToText(label);
        part->move(x, part->y());
        // For example, starting at x 200 with a first label 40 wide, the type list goes to 245;
        // with width 90, the next label goes to 340.
        x += part->width() + kGap;
    }
    QLabel* last = ui->label_Menu5_OpenOnFail3;
    // The last label reaches to the advanced panel's right edge. qMax(0, …) keeps its width from
    // going negative when the row already runs past that edge.
    last->resize(qMax(0, ui->panel_advancedsettings->width() - last->x()), last->height());
}

// Texts come first because both layout calls at the end measure the labels and lists as filled
// here.
void SecurityPage::retranslate() {
    AppContext& ctx = services().context();
    setTexts(this, ctx,
             {
                 {"label_menu5_ChangePassword", "SetOrChangePassword"},
                 {"label_menu5_passwordwarning", "PasswordWarning"},
                 {"button_menu5_PasswordDone", "Done"},
                 {"label_Menu5_Note", "PasswordNote"},
                 {"label_menu5_Settings", "Settings"},
                 {"label_menu5_SaveFailedAttempts", "SaveFailedAttempts"},
                 {"label_menu5_HideHostsFile", "HideHostsFile"},
                 {"label_Menu5_OpenOnFail1", "Open"},
                 {"button_Menu5_SetCustomFile", "Set"},
                 {"label_menu5_FailedAttempts", "FailedAttempts"},
                 {"button_Menu5_Clear", "Clear"},
             });
    setControlText(this, "label_Menu5_OldPassword", withColon(text("OldPassword")));
    setControlText(this, "label_Menu5_NewPassword", withColon(text("NewPassword")));
    setControlText(this, "label_menu5_advanced", inBrackets(text("AdvancedSettings")));
    setControlText(this, "label_Menu5_OpenOnFail2", asciiLower(text("After")));
    setControlText(this, "label_Menu5_OpenOnFail3", asciiLower(text("FailedAttempts")));

    // The failed-attempts choices show the stored ones only while that setting is on.
    const bool openOnFail = ctx.optionIsTrue(Option::OpenOnFailedAttempts);
    // While the setting is off, both lists select index 0 and the file box shows the translated
    // "Path" placeholder, which edit_Menu5_CustomFileEnter treats like an empty box.
    fillChoices(
        ui->select_menu5_OpenOnFail_Type,
        {asciiLower(text("Link")), asciiLower(text("Executable")), asciiLower(text("Folder"))},
        openOnFail ? wholeNumber(ctx.ReadOption(Option::OpenOnFailedAttemptsType)) : 0);
    fillChoices(ui->select_menu5_OpenOnFail_Time,
                {asciiLower(text("Every")), QStringLiteral("2"), QStringLiteral("3")},
                openOnFail ? wholeNumber(ctx.ReadOption(Option::OpenOnFailedAttemptsTime)) : 0);
    ui->edit_Menu5_CustomFile->setText(openOnFail ? ctx.ReadOption(Option::OpenOnFailedAttemptsFile)
                                                  : text("Path"));
    // Laid out again because each language changes the label and list widths.
    layoutOpenOnFailRow();
    layoutPasswordBox();
}

// Returns the current indexes of the type and time lists; a list with no current item gives -1.
std::pair<int, int> SecurityPage::openOnFailPositions() const {
    return {ui->select_menu5_OpenOnFail_Type->currentIndex(),
            ui->select_menu5_OpenOnFail_Time->currentIndex()};
}

// Switch 5 enables the failed-attempts panel, and switch 7 enables the custom-file box and its Set
// button. Switch 6 changes only what showSwitch shows.
void SecurityPage::switchChanged(int number, bool on) {
    showSwitch(this, number, on);
    if (number == 5) {
        ui->panel_FailedAttemps->setEnabled(on);
    } else if (number == 7) {
        ui->edit_Menu5_CustomFile->setEnabled(on);
        ui->button_Menu5_SetCustomFile->setEnabled(on);
    }
}

// With no log, the list and the warning are left as they are. A log that is present but empty
// still clears the view and emits true.
void SecurityPage::showFailedAttempts() {
    std::optional<QStringList> lines = FailedAttemptsLog(services().context()).lines();
    if (!lines)
        return;
    ui->list_Menu5_FailedAttempts->clear();
    ui->list_Menu5_FailedAttempts->addItems(*lines);
    emit failedAttemptsWarning(true);
}

// Empties the stored log and the visible list, then turns the menu warning off.
void SecurityPage::button_Menu5_ClearClick() {
    FailedAttemptsLog(services().context()).Clear();
    ui->list_Menu5_FailedAttempts->clear();
    emit failedAttemptsWarning(false);
}

// Toggles the advanced panel; onSelected hides it again each time the page is selected.
void SecurityPage::label_menu5_advancedclick() {
    ui->panel_advancedsettings->setVisible(!ui->panel_advancedsettings->isVisible());
}

// An empty new-password box or a change already running makes this return, so repeated Enter
// presses or clicks never start a second change.
void SecurityPage::button_menu5_PasswordDoneClick() {
    const QString newPassword = ui->edit_Menu5_NewPassword->text();
    if (newPassword.isEmpty() || m_change->isRunning())
        return;
    // When confirmation is needed, the password goes through the dialog loop; otherwise the old
    // and new boxes go straight to m_change.
    if (m_change->needsConfirmation())
        confirmNewPassword(newPassword);
    else
        m_change->change(ui->edit_Menu5_OldPassword->text(), newPassword);
}

// Protection is off: the new password is asked for again until both entries agree or the
// user gives up, which empties the new-password box.
void SecurityPage::confirmNewPassword(const QString& newPassword) {
    Dialogs& dialogs = services().dialogs();
    // Repeats until the two entries match or the user stops at the Retry/Cancel question.
    for (;;) {
        bool ok = false;
        QString again = dialogs.inputPassword(QStringLiteral("Tarnwick"),
                                              withColon(text("ConfirmPassword")), &ok);
        // A cancelled input counts as an empty answer. The caller already refused an empty
        // newPassword, so a cancel never matches and leads to the Retry/Cancel question.
        if (!ok)
            again.clear();
        if (again == newPassword) {
            // The matching password is handed to m_change, and the loop ends without touching the
            // boxes.
            m_change->setConfirmed(newPassword);
            return;
        }
        // Any answer other than Retry, including closing the box, ends the loop.
        if (dialogs.ask(QMessageBox::Critical, text("PasswordDontMatch"),
                        QMessageBox::Retry | QMessageBox::Cancel) != QMessageBox::Retry) {
            ui->edit_Menu5_NewPassword->clear();
            return;
        }
    }
}

// A typed password does not stay on screen once it is stored.
void SecurityPage::passwordChangeFinished(bool stored) {
    // After a failed change the boxes keep their text so the user can correct it.
    if (!stored)
        return;
    ui->edit_Menu5_OldPassword->clear();
    ui->edit_Menu5_NewPassword->clear();
}

bool SecurityPage::edit_Menu5_NewPasswordEnter() {
    // When a password is already stored and the old box is empty, focus moves there with a warning
    // in the status bar instead of an attempt that lacks the old password.
    if (m_change->passwordStored() && ui->edit_Menu5_OldPassword->text().isEmpty()) {
        ui->edit_Menu5_OldPassword->setFocus();
        services().context().UpdateStatus(text("EnterOldPassword"), StatusIcon::Warning,
                                          Priority::Result);
    } else {
        button_menu5_PasswordDoneClick();
    }
    // Enter is always consumed here, whichever branch ran.
    return true;
}

bool SecurityPage::edit_Menu5_OldPasswordEnter() {
    // Enter in the old box moves on to an empty new box; with both filled it submits.
    if (ui->edit_Menu5_NewPassword->text().isEmpty())
        ui->edit_Menu5_NewPassword->setFocus();
    else
        button_menu5_PasswordDoneClick();
    return true;
}

bool SecurityPage::edit_Menu5_CustomFileEnter() {
    const QString path = ui->edit_Menu5_CustomFile->text();
    // An empty box or the untouched placeholder returns false, so the key event goes on to the
    // line edit and nothing is stored.
    if (path.isEmpty() || path == text("Path"))
        return false;
    button_menu5_setcustomfileclick();
    return true;
}

void SecurityPage::button_menu5_setcustomfileclick() {
    QComboBox* type = ui->select_menu5_OpenOnFail_Type;
    QComboBox* time = ui->select_menu5_OpenOnFail_Time;
    // storeOpenChoice gets both list indexes, the path, and the five visible pieces of the row's
    // sentence in screen order.
    storeOpenChoice(services().context(), type->currentIndex(), time->currentIndex(),
                    ui->edit_Menu5_CustomFile->text(),
                    {ui->label_Menu5_OpenOnFail1->text(), type->currentText(),
                     ui->label_Menu5_OpenOnFail2->text(), time->currentText(),
                     ui->label_Menu5_OpenOnFail3->text()});
}

// Events that are not Enter, and Enter in any other watched object, go to PageWidget's filter.
bool SecurityPage::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event))
        return PageWidget::eventFilter(watched, event);
    if (watched == ui->edit_Menu5_NewPassword)
        return edit_Menu5_NewPasswordEnter();
    if (watched == ui->edit_Menu5_OldPassword)
        return edit_Menu5_OldPasswordEnter();
    if (watched == ui->edit_Menu5_CustomFile)
        return edit_Menu5_CustomFileEnter();
    return PageWidget::eventFilter(watched, event);
}
