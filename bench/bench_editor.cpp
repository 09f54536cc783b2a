// The editor page on generated files: entering it (read and fill) measured against the editor
// control's own time to take the same text, typing, a click, Save and an action.
#include "Bench.h"
#include "BenchWindow.h"
#include "app/TMain.h"
#include "editor/ui/EditorActions.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "services/AppContext.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <cstdio>

namespace {

constexpr int kRepeats = 3;
constexpr int kKeystrokes = 100;

QByteArray fileText(const QString& path) {
    Error error;
    std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes)
        qFatal("cannot read %s", qPrintable(path));
    // The control's text has no terminator after its last line.
    if (bytes->endsWith('\n'))
        bytes->chop(1);
    return *bytes;
}

void settle() {
    QCoreApplication::processEvents();
}

void click(QWidget* widget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void editorPage(const BenchFile& file, BenchTable& table) {
    const QByteArray text = fileText(file.path);

    // The yardstick, measured here so that both figures come from the same run.
    double setText = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        QsciScintilla control;
        control.setUtf8(true);
        control.resize(450, 284);
        control.show();
        settle();
        setText =
            std::min(setText, elapsedMs([&] {
                         control.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
                         settle();
                     }));
    }
    table.record(QStringLiteral("editor control takes the text (SCI_SETTEXT)"), file.lines,
                 setText);

    // Entering page 2 the first time: read the file, fill the editor, show the page.
    double firstEntry = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        BenchWindow window(file.path);
        TMain& main = window.main();
        main.show();
        settle();
        firstEntry = std::min(firstEntry, elapsedMs([&] {
                                  main.SelectTab(2);
                                  settle();
                              }));
    }
    table.record(QStringLiteral("enter the editor, first time"), file.lines, firstEntry);

    BenchWindow window(file.path);
    TMain& main = window.main();
    main.show();
    settle();
    main.SelectTab(2);
    settle();
    EditorPage& page = main.editorPage();
    HostsEditor& editor = page.editor();
    if (editor.lineCount() != file.lines)
        qFatal("the editor holds %d lines, not %lld", editor.lineCount(),
               static_cast<long long>(file.lines));

    // Again from the home page: the editor already holds the file and is refilled.
    double again = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        main.SelectTab(1);
        settle();
        again = std::min(again, elapsedMs([&] {
                             main.SelectTab(2);
                             settle();
                         }));
    }
    table.record(QStringLiteral("enter the editor again (refilled)"), file.lines, again);
    std::printf("  %lld lines: entering %.2fx and re-entering %.2fx the control's own time\n",
                static_cast<long long>(file.lines), firstEntry / setText, again / setText);

    // Typing in the middle of the text, each key painted before the next.
    editor.setCursorPosition(editor.lineCount() / 2, 3);
    const double typing = elapsedMs([&] {
        for (int i = 0; i < kKeystrokes; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&editor, &release);
            settle();
        }
    });
    table.record(QStringLiteral("type one key in the middle (mean)"), file.lines,
                 typing / kKeystrokes);

    // A click on a line: the selected-line information and the pictures.
    table.record(QStringLiteral("click in the text (line information)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     click(editor.viewport(), QPoint(80, 20));
                     settle();
                 }));

    // The block arrow of the actions column: the action and the analysis of the editor's lines.
    EditorActions& actions = page.actions();
    auto* domain = page.findChild<QLineEdit*>(QStringLiteral("edit_CreateAction1"));
    int n = 0;
    table.record(QStringLiteral("block arrow on the editor's lines"), file.lines,
                 fastestMs(kRepeats, [&] {
                     actions.ShowAction(EditorAction::Block);
                     domain->setText(QStringLiteral("bench%1.editor.example").arg(n++));
                     actions.arrowClick();
                     settle();
                 }));

    // The unblock row: the analysis of the editor's lines and the filled drop-down list.
    table.record(QStringLiteral("unblock row opened (analysis + list)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     actions.ShowAction(EditorAction::Unblock);
                     settle();
                 }));

    // Save, to a file of its own so that the generated file stays as it is.
    QTemporaryDir dir;
    main.context().WriteOption(Option::HostsPath, dir.filePath(QStringLiteral("saved")));
    auto* save = page.findChild<QToolButton*>(QStringLiteral("toolbar_Button1"));
    table.record(QStringLiteral("save from the editor (synced)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     save->click();
                     settle();
                 }));
}

BenchRegistration editor("editor page", &editorPage);

} // namespace
