// The security page through the real window: the password form with its confirmation box and
// Enter rules, the failed-attempts box, the knobs of its switches and the advanced choice.
#include "UiTestSupport.h"
#include "security/PasswordRecord.h"
#include "security/ui/LockPanel.h"
#include "security/ui/SecurityPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Made once with Python: hashlib.pbkdf2_hmac("sha256", b"Secret", salt, 100000, 32) and
// base64.b64encode for salt and key.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");

// Builds the window itself instead of calling start(), so Security and Password can be written to
// the window's registry before the form exists.
struct PageFixture : UiFixture {
    // security / password: the stored values, a null text for none.
    PageFixture(const QString& security, const QString& password) {
        // With help off no tip text enters the message label; updates are not checked.
        app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
        app.setOption(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
        // The window must exist first because the registry is reached through it.
        window = std::make_unique<TMain>(app.platform, dialogs);
        if (!security.isNull())
            window->registry().WriteRegistry(kProgramKey, QStringLiteral("Security"), security);
        if (!password.isNull())
            window->registry().WriteRegistry(kProgramKey, QStringLiteral("Password"), password);
    }
    // Fails if the form cannot be created, the window never appears, or the lock panel is locked,
    // so a stored Security of true cannot be opened directly; on success it selects page 5.
    bool open() {
        if (!window->formCreate())
            return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        if (main().lockPanel().isLocked())
            return false;
        main().SelectTab(5);
        return true;
    }
    // Page 5's panel is the security page, cast to reach its own methods.
    SecurityPage& page() { return *static_cast<SecurityPage*>(main().pagePanel(5)); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(QLatin1String(name)); }
    QLineEdit* oldBox() { return edit("edit_Menu5_OldPassword"); }
    QLineEdit* newBox() { return edit("edit_Menu5_NewPassword"); }
    // The stored password record as read back from the registry.
    QString stored() { return main().registry().ReadRegistry(QStringLiteral("Password")); }
    // Types into a box and presses Enter there, then lets a started change finish.
    void enter(QLineEdit* box, const QString& text) {
        box->setFocus();
        // An empty text presses only Enter, keeping whatever the box already holds.
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void done() {
        // Clicks the button that starts a password change.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("button_menu5_PasswordDone")),
                          Qt::LeftButton);
    }
};

} // namespace

class TestSecurityPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordBoxLayout();
    void changeWithOldPassword_data();
    void changeWithOldPassword();
    void confirmationUntilEntriesAgree_data();
    void confirmationUntilEntriesAgree();
    void enterRules_data();
    void enterRules();
    void advancedBoxAndSet();
    void knobsAndTheirControls();
};

// The password boxes start 5 pixels after the wider label and end 5 pixels before the box's
// right edge, in every language.
void TestSecurityPage::passwordBoxLayout() {
    PageFixture f(QStringLiteral("false"), QString());
    QVERIFY(f.open());
    // Each language is loaded in turn; switching to page 1 and back to 5 makes the page lay out
    // again with the new label texts.
    for (const char* language : {"German.dat", "French.dat", "English.dat"}) {
        f.main().context().WriteOption(Option::Language, QLatin1String(language));
        f.main().LoadLanguage();
        f.main().SelectTab(1);
        f.main().SelectTab(5);
        auto* oldLabel = f.find<QLabel>(QStringLiteral("label_Menu5_OldPassword"));
        auto* newLabel = f.find<QLabel>(QStringLiteral("label_Menu5_NewPassword"));
        // A label's text ends at its x plus the text's width in the label's own font.
        auto textEnd = [](QLabel* l) {
            return l->x() + l->fontMetrics().horizontalAdvance(l->text());
        };
        auto* box = f.find<QWidget>(QStringLiteral("panel_ChangePassword"));
        QCOMPARE(box->x(), qMax(textEnd(oldLabel), textEnd(newLabel)) + 5);
        // The box's right edge is 405 - 5 = 400.
        QCOMPARE(box->x() + box->width(), 405 - 5);
        auto* doneButton = f.find<QWidget>(QStringLiteral("button_menu5_PasswordDone"));
        // The done button ends at x = 205, which must still fit inside the box width.
        QCOMPARE(doneButton->x() + doneButton->width(), 205);
        QVERIFY(doneButton->x() + doneButton->width() <= box->width());
    }
}

// Rows: with nothing stored the old box may be empty; the right old password stores the new one; a
// case change in the old password or a new password equal to the old one gives the same
// "incorrect" status and stores nothing.
void TestSecurityPage::changeWithOldPassword_data() {
    QTest::addColumn<QString>("security");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("stored");
    QTest::newRow("first password") << QString() << QString() << ""
                                    << "n3w"
                                    << "Password changed" << true;
    QTest::newRow("right old") << "true" << kRecordSecret << "Secret"
                               << "n3w"
                               << "Password changed" << true;
    QTest::newRow("wrong old") << "true" << kRecordSecret << "secret"
                               << "n3w"
                               << "The password is incorrect" << false;
    QTest::newRow("same as old") << "true" << kRecordSecret << "Secret"
                                 << "Secret"
                                 << "The password is incorrect" << false;
}

void TestSecurityPage::changeWithOldPassword() {
    QFETCH(QString, security);
    QFETCH(QString, password);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, status);
    QFETCH(bool, stored);
    PageFixture f(security, password);
    // A stored Security of true would lock the window at open, so it is written as false for
    // open() and set back afterwards, making the page require the old password.
    if (security == QLatin1String("true")) {
        f.main().registry().WriteRegistry(kProgramKey, QStringLiteral("Security"),
                                          QStringLiteral("false"));
    }
    QVERIFY(f.open());
    if (security == QLatin1String("true"))
        f.main().registry().WriteRegistry(kProgramKey, QStringLiteral("Security"), security);
    QTest::keyClicks(f.oldBox(), oldTyped);
    QTest::keyClicks(f.newBox(), newTyped);
    // An empty new box does nothing, even with an old password typed.
    const QString typedNew = f.newBox()->text();
    const QString before = f.statusText();
    f.newBox()->clear();
    f.done();
    QTest::qWait(20);
    QCOMPARE(f.statusText(), before);
    f.newBox()->setText(typedNew);

    f.done();
    f.done(); // a second click while the first runs does nothing
    // The change finishes later, so the status is polled up to the password-work timeout.
    QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), QString(status), kPasswordWorkTimeoutMs);
    // No row raises a message box or input dialog through the scripted dialogs.
    QVERIFY(f.dialogs.asked.isEmpty());
    // On success the stored record matches the new text and both boxes are emptied; on failure the
    // record is untouched and the new text stays for another try.
    if (stored) {
        QVERIFY(CheckPassword(newTyped, f.stored()).Matches);
        QVERIFY(f.oldBox()->text().isEmpty());
        QVERIFY(f.newBox()->text().isEmpty());
    } else {
        QCOMPARE(f.stored(), password);
        QCOMPARE(f.newBox()->text(), newTyped);
    }
}

// Protection off: the old box is ignored, the confirmation is asked again after each Retry.
void TestSecurityPage::confirmationUntilEntriesAgree_data() {
    // Inputs are the scripted confirmation entries, answers the buttons chosen in the mismatch
    // box, errorBoxes how many such boxes appear: "N3W" differs from "n3w" only in case and still
    // counts as a mismatch.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<int>("errorBoxes");
    QTest::addColumn<bool>("stored");
    using B = QMessageBox::StandardButton;
    QTest::newRow("agree at once") << QStringList{"n3w"} << QList<B>{} << 0 << true;
    QTest::newRow("retry twice") << QStringList{"n3", "N3W", "n3w"} << QList<B>{B::Retry, B::Retry}
                                 << 2 << true;
    QTest::newRow("mismatch, cancel") << QStringList{"other"} << QList<B>{B::Cancel} << 1 << false;
    QTest::newRow("box closed, cancel") << QStringList{} << QList<B>{B::Cancel} << 1 << false;
}

void TestSecurityPage::confirmationUntilEntriesAgree() {
    QFETCH(QStringList, inputs);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(int, errorBoxes);
    QFETCH(bool, stored);
    // A record is stored but Security is false, so the wrong text in the old box does not stop the
    // change.
    PageFixture f(QStringLiteral("false"), kRecordSecret);
    QVERIFY(f.open());
    f.dialogs.inputs = inputs;
    f.dialogs.answers = answers;
    QTest::keyClicks(f.oldBox(), QStringLiteral("not the old one"));
    QTest::keyClicks(f.newBox(), QStringLiteral("n3w"));
    f.done();
    // The scripted dialogs answer synchronously, so every box has been asked by the time the click
    // returns.
    QCOMPARE(f.dialogs.asked.size(), errorBoxes);
    for (const ScriptedDialogs::Asked& asked : std::as_const(f.dialogs.asked)) {
        QCOMPARE(asked.text, QStringLiteral("The passwords do not match"));
        // Each mismatch box offers exactly Retry and Cancel.
        QCOMPARE(asked.buttons, QMessageBox::Retry | QMessageBox::Cancel);
    }
    if (stored) {
        // A completed change here reports the protection status, not "Password changed".
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), QStringLiteral("The hosts file is protected"),
                                  kPasswordWorkTimeoutMs);
        QVERIFY(CheckPassword(QStringLiteral("n3w"), f.stored()).Matches);
        QVERIFY(f.newBox()->text().isEmpty());
    } else {
        QTest::qWait(20);
        QCOMPARE(f.stored(), kRecordSecret);
        QVERIFY(f.newBox()->text().isEmpty());
        QCOMPARE(f.oldBox()->text(), QStringLiteral("not the old one"));
    }
}

// Enter in the new box with the old box empty while a record is stored asks for the current
// password and moves focus to the old box; Enter in the old box with the new one empty only moves
// focus; otherwise Enter changes the password and focus stays. An empty status means no change to
// the status text.
void TestSecurityPage::enterRules_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("status");
    QTest::newRow("new, old empty, stored") << kRecordSecret << "new"
                                            << ""
                                            << "n3w"
                                            << "old"
                                            << "Please enter your current password";
    QTest::newRow("new, old typed") << kRecordSecret << "new"
                                    << "Secret"
                                    << "n3w"
                                    << "new"
                                    << "Password changed";
    QTest::newRow("new, none stored") << QString() << "new"
                                      << ""
                                      << "n3w"
                                      << "new"
                                      << "Password changed";
    QTest::newRow("old, new empty") << kRecordSecret << "old"
                                    << "Secret"
                                    << ""
                                    << "new"
                                    << "";
    QTest::newRow("old, new typed") << kRecordSecret << "old"
                                    << "Secret"
                                    << "n3w"
                                    << "old"
                                    << "Password changed";
}

void TestSecurityPage::enterRules() {
    QFETCH(QString, password);
    QFETCH(QString, box);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, focusAfter);
    QFETCH(QString, status);
    // Security is left unwritten, so open() is not blocked by the lock panel.
    PageFixture f(QString(), password);
    QVERIFY(f.open());
    // setText fills the boxes without key events, so the Enter press is the only input the page
    // reacts to.
    f.oldBox()->setText(oldTyped);
    f.newBox()->setText(newTyped);
    QLineEdit* typedIn = box == QLatin1String("new") ? f.newBox() : f.oldBox();
    const QString before = f.statusText();
    f.enter(typedIn, QString());
    if (status.isEmpty()) {
        QTest::qWait(20);
        QCOMPARE(f.statusText(), before);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), status, kPasswordWorkTimeoutMs);
    }
    QLineEdit* focus = focusAfter == QLatin1String("new") ? f.newBox() : f.oldBox();
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TestSecurityPage::advancedBoxAndSet() {
    PageFixture f(QStringLiteral("false"), QString());
    QVERIFY(f.open());
    auto* advanced = f.find<QWidget>(QStringLiteral("panel_advancedsettings"));
    auto* link = f.find<QLabel>(QStringLiteral("label_menu5_advanced"));
    // The advanced box starts hidden, opens from the link, and is hidden again after leaving the
    // page and coming back.
    QVERIFY(!advanced->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(advanced->isVisible());
    f.main().SelectTab(1);
    f.main().SelectTab(5);
    QVERIFY(!advanced->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(advanced->isVisible());

    // Turning on switch 7 fills the path box with the text "Path"; pressing Enter on that text or
    // on an empty box stores nothing.
    f.page().switchChanged(7, true);
    QLineEdit* path = f.edit("edit_Menu5_CustomFile");
    QCOMPARE(path->text(), QStringLiteral("Path"));
    const QString stored = f.main().context().ReadOption(Option::OpenOnFailedAttemptsFile);
    f.enter(path, QString()); // still the Path text: nothing is stored
    QCOMPARE(f.main().context().ReadOption(Option::OpenOnFailedAttemptsFile), stored);
    path->clear();
    f.enter(path, QString());
    QCOMPARE(f.main().context().ReadOption(Option::OpenOnFailedAttemptsFile), stored);

    f.find<QComboBox>(QStringLiteral("select_menu5_OpenOnFail_Type"))->setCurrentIndex(1);
    f.find<QComboBox>(QStringLiteral("select_menu5_OpenOnFail_Time"))->setCurrentIndex(1);
    // The page reports the two list positions as a type-and-time pair.
    QCOMPARE(f.page().openOnFailPositions(), std::make_pair(1, 1));
    // Enter with a real path stores type, time and file together; time position 1 shows as 2
    // failed attempts in the saved message.
    f.enter(path, QStringLiteral("/opt/tool"));
    AppContext& ctx = f.main().context();
    QCOMPARE(ctx.ReadOption(Option::OpenOnFailedAttemptsType), QStringLiteral("1"));
    QCOMPARE(ctx.ReadOption(Option::OpenOnFailedAttemptsTime), QStringLiteral("1"));
    QCOMPARE(ctx.ReadOption(Option::OpenOnFailedAttemptsFile), QStringLiteral("/opt/tool"));
    QCOMPARE(f.statusText(),
             QStringLiteral("Advanced setting saved: Open program after 2 failed attempts"));
}

void TestSecurityPage::knobsAndTheirControls() {
    PageFixture f(QStringLiteral("false"), QString());
    QVERIFY(f.open());
    // The spy records each switchClicked with the switch number as its first argument.
    QSignalSpy clicked(&f.page(), &SecurityPage::switchClicked);
    // The advanced link is clicked first so that switch 7 is visible and can take a click.
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("label_menu5_advanced")), Qt::LeftButton);
    for (int n : {5, 6, 7})
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("slider_button%1").arg(n)), Qt::LeftButton);
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(clicked.at(2).at(0).toInt(), 7);

    auto* failed = f.find<QWidget>(QStringLiteral("panel_FailedAttemps"));
    auto* path = f.edit("edit_Menu5_CustomFile");
    auto* set = f.find<QWidget>(QStringLiteral("button_Menu5_SetCustomFile"));
    // In the window the clicks reach the switches, which turn on and enable what they govern.
    QVERIFY(failed->isEnabled() && path->isEnabled() && set->isEnabled());
    // The clicks have also stored the failed-attempts setting as true.
    QCOMPARE(f.main().context().ReadOption(Option::SaveFailedAttempts), QStringLiteral("true"));
    for (bool on : {true, false}) {
        for (int n : {5, 6, 7}) {
            // Setting a switch moves its knob 25 pixels right of its bar when on and back to the
            // bar's x when off; the governed controls' enabled state follows the last value set.
            f.page().switchChanged(n, on);
            auto* knob = f.find<QWidget>(QStringLiteral("slider_button%1").arg(n));
            auto* bar = f.find<QWidget>(QStringLiteral("slider_background%1").arg(n));
            QCOMPARE(knob->x(), bar->x() + (on ? 25 : 0));
        }
        QCOMPARE(failed->isEnabled(), on);
        QCOMPARE(path->isEnabled(), on);
        QCOMPARE(set->isEnabled(), on);
    }
}

QTEST_MAIN(TestSecurityPage)
#include "test_securitypage.moc"
