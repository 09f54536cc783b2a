#pragma once

#include "widgets/PageWidget.h"

#include <memory>
#include <utility>

class PasswordChange;
namespace Ui {
class SecurityPage;
}

// Page 5: setting and changing the password, the failed-attempts log, and the protection
// settings with the choice of what is opened after failed unlock attempts.
class SecurityPage : public PageWidget {
    Q_OBJECT
public:
    SecurityPage(PageServices& services, QWidget* parent = nullptr);
    ~SecurityPage() override;

    // Selected: the advanced box hidden, the password box laid out, and the password tip,
    // once, while help is on.
    void onSelected(Page previous) override;
    void retranslate() override;

    // The positions of the type and time lists of the open-after-failed-attempts choice.
    std::pair<int, int> openOnFailPositions() const;

public slots:
    // A switch of this page (5, 6, 7) took its state: its knob and the controls it enables.
    void switchChanged(int number, bool on);
    // Fills the failed-attempts list from the log when there is one.
    void showFailedAttempts();

signals:
    // A knob of this page was clicked.
    void switchClicked(int number);
    // The log holds entries (shown) or was cleared: the warning beside the menu entry.
    void failedAttemptsWarning(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void button_menu5_PasswordDoneClick();
    void button_menu5_setcustomfileclick();
    void button_Menu5_ClearClick();
    void label_menu5_advancedclick();
    void confirmNewPassword(const QString& newPassword);
    void passwordChangeFinished(bool stored);
    bool edit_Menu5_NewPasswordEnter();
    bool edit_Menu5_OldPasswordEnter();
    bool edit_Menu5_CustomFileEnter();
    void layoutPasswordBox();
    void layoutOpenOnFailRow();
    QString text(const char* key) const;

    std::unique_ptr<Ui::SecurityPage> ui;
    PasswordChange* m_change;
};
