// The editor page on generated files: entering it (read and fill) measured against the editor
// control's own time to take the same text, typing, a click, Save and an action; the path that
// doubles a file (select all and copy, paste at the end, save, close); and the peak memory of
// each path, each in a process of its own.
#include "Bench.h"
#include "BenchWindow.h"
#include "app/TMain.h"
#include "editor/ui/EditorActions.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "services/AppContext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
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

// A copy of the generated file in dir, for the runs that save into the hosts file.
QString copyOf(const BenchFile& file, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("hosts"));
    QFile::remove(path);
    if (!QFile::copy(file.path, path))
        qFatal("cannot copy %s", qPrintable(file.path));
    return path;
}

QToolButton* toolbarButton(EditorPage& page, int number) {
    auto* button = page.findChild<QToolButton*>(QStringLiteral("toolbar_Button%1").arg(number));
    if (!button)
        qFatal("no toolbar button %d", number);
    return button;
}

// The window on path with the editor entered.
void enterEditor(TMain& main, qsizetype lines) {
    main.show();
    settle();
    main.SelectTab(2);
    settle();
    if (main.editorPage().editor().lineCount() != lines)
        qFatal("the editor holds %d lines, not %lld", main.editorPage().editor().lineCount(),
               static_cast<long long>(lines));
}

void blockArrow(EditorPage& page, int n) {
    page.actions().ShowAction(EditorAction::Block);
    page.findChild<QLineEdit*>(QStringLiteral("edit_CreateAction1"))
        ->setText(QStringLiteral("bench%1.editor.example").arg(n));
    page.actions().arrowClick();
    settle();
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

    // Typing in the middle of the text, each key painted before the next. The slowest key shows
    // a pause, such as the control enlarging its buffer.
    editor.setCursorPosition(editor.lineCount() / 2, 3);
    double typing = 0;
    double slowest = 0;
    for (int i = 0; i < kKeystrokes; ++i) {
        const double key = elapsedMs([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&editor, &release);
            settle();
        });
        typing += key;
        slowest = std::max(slowest, key);
    }
    table.record(QStringLiteral("type one key in the middle (mean)"), file.lines,
                 typing / kKeystrokes);
    table.record(QStringLiteral("type one key in the middle (slowest)"), file.lines, slowest);

    // A click on a line: the selected-line information and the pictures.
    table.record(QStringLiteral("click in the text (line information)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     click(editor.viewport(), QPoint(80, 20));
                     settle();
                 }));

    // The block arrow of the actions column: the action and the analysis of the editor's lines.
    // The first one after entering and typing reads the editor's lines out of the control.
    EditorActions& actions = page.actions();
    int n = 0;
    table.record(QStringLiteral("block arrow, first after typing"), file.lines,
                 elapsedMs([&] { blockArrow(page, n++); }));
    table.record(QStringLiteral("block arrow on the editor's lines"), file.lines,
                 fastestMs(kRepeats, [&] { blockArrow(page, n++); }));

    // The unblock row: the analysis of the editor's lines and the filled drop-down list.
    table.record(QStringLiteral("unblock row opened (analysis + list)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     actions.ShowAction(EditorAction::Unblock);
                     settle();
                 }));

    // The unblock arrow on the last domain blocked above: its record goes, wherever it lies.
    auto* select = page.findChild<QComboBox*>(QStringLiteral("select_CreateAction"));
    table.record(QStringLiteral("unblock arrow on the editor's lines"), file.lines,
                 fastestMs(kRepeats, [&] {
                     actions.ShowAction(EditorAction::Unblock);
                     select->setCurrentIndex(select->count() - 1);
                     actions.arrowClick();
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

// Select all and copy, paste at the end, save and close the editor, as the toolbar does them;
// the milliseconds of each step go to step(name, ms).
void pasteSaveClose(TMain& main, const std::function<void(const char*, double)>& step) {
    EditorPage& page = main.editorPage();
    HostsEditor& editor = page.editor();
    const int lines = editor.lineCount();
    step("copy all (toolbar)", elapsedMs([&] {
             toolbarButton(page, 8)->click();
             settle();
         }));
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    step("paste it at the end (toolbar)", elapsedMs([&] {
             toolbarButton(page, 10)->click();
             settle();
         }));
    // The last line and the first pasted one share a line.
    if (editor.lineCount() != 2 * lines - 1)
        qFatal("the pasted text holds %d lines", editor.lineCount());
    step("save the doubled text (toolbar)", elapsedMs([&] {
             toolbarButton(page, 1)->click();
             settle();
         }));
    step("close the editor (to the home page)", elapsedMs([&] {
             toolbarButton(page, 15)->click();
             settle();
         }));
    if (main.CurrentPage() == 2)
        qFatal("the editor did not close");
    // What the program does when its window closes (it never takes the window apart).
    step("close the window (options written)", elapsedMs([&] {
             main.close();
             settle();
         }));
}

void pastePath(const BenchFile& file, BenchTable& table) {
    QMap<QString, double> fastest;
    QStringList order;
    for (int r = 0; r < kRepeats; ++r) {
        QTemporaryDir dir;
        BenchWindow window(copyOf(file, dir));
        enterEditor(window.main(), file.lines);
        pasteSaveClose(window.main(), [&](const char* name, double ms) {
            const QString row = QLatin1String(name);
            if (!fastest.contains(row)) {
                order.append(row);
                fastest.insert(row, ms);
            }
            fastest[row] = std::min(fastest.value(row), ms);
        });
    }
    for (const QString& row : order)
        table.record(row, file.lines, fastest.value(row));

    // The peak memory of each path, in a process of its own.
    const double fileMb = double(file.bytes) / (1024.0 * 1024.0);
    const QList<QByteArray> peaks =
        runChild("editor memory", {file.path, QString::number(file.lines)}).trimmed().split('\n');
    for (const QByteArray& line : peaks) {
        const qsizetype space = line.lastIndexOf(' ');
        const double mb = line.mid(space + 1).toDouble() / 1024.0;
        table.note(QStringLiteral("peak memory, %1 lines (%2 MB), %3: %4 MB = %5x the file")
                       .arg(file.lines)
                       .arg(fileMb, 0, 'f', 1)
                       .arg(QString::fromUtf8(line.left(space)))
                       .arg(mb, 0, 'f', 1)
                       .arg(mb / fileMb, 0, 'f', 2));
    }
}

// Child: the peak resident memory of each path in turn, as "<path> <kilobytes>" lines.
int editorMemory(const QStringList& arguments) {
    QTemporaryDir dir;
    BenchFile file;
    file.path = arguments.value(0);
    file.lines = arguments.value(1).toLongLong();
    BenchWindow window(copyOf(file, dir));
    TMain& main = window.main();
    main.show();
    settle();
    auto report = [](const QString& path) {
        std::printf("%s %ld\n", qPrintable(path), peakKilobytes());
        std::fflush(stdout);
        if (!resetPeak())
            qFatal("the peak memory cannot be reset here");
    };
    report(QStringLiteral("window on the home page"));
    enterEditor(main, file.lines);
    report(QStringLiteral("enter the editor"));
    blockArrow(main.editorPage(), 0);
    report(QStringLiteral("block arrow"));
    long pathPeak = 0;
    pasteSaveClose(main, [&](const char* step, double) {
        pathPeak = std::max(pathPeak, peakKilobytes());
        report(QStringLiteral("- its step ") + QLatin1String(step));
    });
    std::printf("copy all, paste at the end, save, close %ld\n", pathPeak);
    return 0;
}

BenchRegistration editor("editor page", &editorPage);
BenchRegistration paste("editor paste path", &pastePath);
BenchChildRegistration memory("editor memory", &editorMemory);

} // namespace
