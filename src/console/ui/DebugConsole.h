#pragma once

#include <QFrame>

class AppContext;
class Dialogs;
class EditorSlide;
class HostsStore;
class QLabel;
class QLineEdit;

// The makers' test console: a command box and an output line on a black strip at the top edge
// of the window, under the top bar unless the program was started with --console. Enter runs
// one of a fixed set of test commands and echoes the command with the time.
class DebugConsole : public QFrame {
    Q_OBJECT
public:
    DebugConsole(AppContext& ctx, Dialogs& dialogs, HostsStore& hosts, EditorSlide& slide,
                 QWidget* parent);

    // The output line's text, also written by the backups list.
    void setOutput(const QString& text);

private:
    void edit_DebugKeyPress();
    void run(const QString& command);
    void showText(const QString& text);

    AppContext& m_ctx;
    Dialogs& m_dialogs;
    HostsStore& m_hosts;
    EditorSlide& m_slide;
    QLineEdit* m_command;
    QLabel* m_output;
};
