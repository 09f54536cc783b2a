#pragma once

#include "TestSupport.h"
#include "app/TMain.h"
#include "core/TextLines.h"
#include "widgets/Dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>

// Answers modal dialogs from a queue and records what was asked. A dialog with no queued
// answer gets Cancel (or an empty file name), so a test never blocks.
class ScriptedDialogs : public Dialogs {
public:
    struct Asked {
        QMessageBox::Icon icon;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString inputText(const QString& title, const QString& label, const QString& value,
                      bool* ok) override;
    void showLines(const TextLines& lines, const QString& findHint) override {
        shownLines.append(lines);
        findHints.append(findHint);
    }

    QList<QMessageBox::StandardButton> answers;
    QStringList fileNames; // answers of the file dialogs, in order
    QStringList inputs;    // answers of input boxes, in order
    QList<Asked> asked;
    QStringList fileDialogTitles;
    QList<TextLines> shownLines; // what each read-only viewer showed
    QStringList findHints;       // and the hint in its find box
};

// How long a test waits for password work (a check, or a new record: PBKDF2 with 600 000
// rounds) to end. Well under a second in the ordinary build, several seconds under
// AddressSanitizer, whose allocator OpenSSL calls in every round. A wait ends as soon as the
// work does.
inline constexpr int kPasswordWorkTimeoutMs = 30000;

// The real window on a temporary application folder.
class UiFixture {
public:
    UiFixture();
    ~UiFixture();

    // Creates the window and runs the start-up sequence; false when the program would end.
    bool start();
    // The window as a user first meets it, on the hosts file given (no help messages, the home
    // page first): started, shown and active. Stops the test program when it cannot be.
    void startShown(const QByteArray& hosts);
    TMain& main() { return *window; }
    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    // The status text now shown.
    QString statusText() const;

    TempAppDir app;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMain> window;
};
