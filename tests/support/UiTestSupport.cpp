/*
 * Test doubles for the window's modal dialogs, plus a fixture around the real window.
 * ScriptedDialogs pops a queued answer for each question, file dialog or input box, and logs what
 * was asked. UiFixture builds TMain on its temporary application folder with those dialogs and
 * closes it again when it is destroyed.
 */
#include "UiTestSupport.h"

#include <QLabel>
#include <QTest>

QMessageBox::StandardButton ScriptedDialogs::ask(QMessageBox::Icon icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    asked.append({icon, text, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With the queue empty, the answer is the most cautious button offered: Yes|Cancel gets
    // Cancel, Yes|No gets No, and a box with neither gets Ok.
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
           : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                 : QMessageBox::Ok;
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString&, const QString&) {
    fileDialogTitles.append(title);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString& title, const QString&, const QString&) {
    fileDialogTitles.append(title);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedDialogs::inputText(const QString&, const QString&, const QString&, bool* ok) {
    *ok = !inputs.isEmpty();
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

UiFixture::UiFixture() = default;

UiFixture::~UiFixture() {
    // Closes only when a window was made; a test that resets window after its own formClose leaves
    // nothing to close here.
    if (window)
        window->formClose();
}

bool UiFixture::start() {
    window = std::make_unique<TMain>(app.platform, dialogs);
    return window->formCreate();
}

QString UiFixture::statusText() const {
    // A long text is shown shortened, with the whole of it as the tooltip.
    const QLabel* label = window->findChild<QLabel*>(QStringLiteral("label_Tooltip"));
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

void UiFixture::startShown(const QByteArray& hosts) {
    writeFileBytes(app.hostsPath(), hosts);
    app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    app.setOption(QStringLiteral("OpeningTab"), QStringLiteral("1"));
    if (!start())
        qFatal("the window did not start");
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("the window did not become active");
}
