// The editor page through the real window: filling it, the editor control and its pictures,
// the change column, the selected-line information, the toolbar's commands and the slide.
#include "UiTestSupport.h"
#include "app/Notifications.h"
#include "editor/ui/EditorImages.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <random>

namespace {

// The three lines end in CR LF, including the last. The editor's text drops that final line end,
// while lines() keeps it.
const QByteArray kThreeLines = "# hosts\r\n127.0.0.1 localhost\r\n::1 localhost\r\n";

// The window on a temporary folder with the given hosts file, opened on the editor page.
class EditorUi {
public:
    // The constructor checks with qFatal rather than QVERIFY: a QVERIFY failure would only return
    // from the constructor, and the test would go on with no window.
    explicit EditorUi(const QByteArray& hosts = kThreeLines, const QString& startPage = "1") {
        writeFileBytes(f.app.hostsPath(), hosts);
        f.app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
        f.app.setOption(QStringLiteral("OpeningTab"), startPage);
        if (!f.start())
            qFatal("the window did not start");
        f.main().show();
        if (!QTest::qWaitForWindowExposed(&f.main()))
            qFatal("the window was not shown");
        // The default start page "1" opens Home, so the editor's menu label is clicked. Every test
        // therefore begins on page 2, whatever page it opened on.
        if (f.main().CurrentPage() != 2)
            clickMenu(2);
    }

    void clickMenu(int page) {
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("Menu%1_label").arg(page)), Qt::LeftButton);
    }
    EditorPage& page() { return f.main().editorPage(); }
    HostsEditor& editor() { return page().editor(); }
    // The numbers these tests press are: 1 save, 2 hosts folder, 3 reload, 4 export, 5 import, 6
    // back up, 7 copy, 8 copy all, 10 paste, 11 undo, 12 redo, 13 send add-on, 14 slide down and
    // 15 close.
    QToolButton* button(int n) {
        return f.find<QToolButton>(QStringLiteral("toolbar_Button%1").arg(n));
    }
    void click(int n) { QTest::mouseClick(button(n), Qt::LeftButton); }
    int picture(int n) { return EditorImages::imageOf(button(n)); }
    // The pictures of save, undo and redo. A fresh load gives {0, 24, 27}, an unsaved change gives
    // {2, 26, 27}, and an undo with redo available gives {0, 24, 29}.
    QList<int> historyPictures() { return {picture(1), picture(11), picture(12)}; }
    QByteArray text() { return editor().textBytes(); }
    QByteArray lines() { return page().editorLines().toBytes(); }
    QString status() { return f.statusText(); }
    int statusPriority() { return f.main().notifications().statusPriority(); }
    bool errorIconShown() {
        return f.find<QLabel>(QStringLiteral("icon_tooltip_error"))->isVisible();
    }
    QString info() {
        return f.find<QLabel>(QStringLiteral("label_editor_selectedLine_Content"))->text();
    }
    QString hostsPath() { return f.app.hostsPath(); }
    bool canUndo() { return editor().isUndoAvailable(); }

    // A click on a line (counted from 0) of the text, at a column of it.
    void clickLine(int line, int column = 0, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(editor().viewport(), Qt::LeftButton, modifiers, pointOf(line, column));
    }
    // SCI_FINDCOLUMN turns the line and column into a document position. The point is one pixel
    // right of that position's left edge, so the click falls on the wanted column and not the one
    // before. It is half a line's height below the line's top, so it lands inside the line.
    QPoint pointOf(int line, int column) {
        HostsEditor& e = editor();
        const long pos = e.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
        const int x = e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos);
        const int y = e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos);
        return QPoint(x + 1, y + e.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line) / 2);
    }
    // Keys typed into the editor at the caret.
    void type(const QString& keys) { QTest::keyClicks(&editor(), keys); }
    void typeAt(int line, int column, const QString& keys) {
        clickLine(line, column);
        type(keys);
    }

    // The editor window state is the one where the border can be resized. Closing or sliding down
    // leaves it, and the slide back up returns to it.
    bool sizeable() const { return f.window->currentWindowState() == WindowState::Editor; }
    bool maximiseButton() const {
        return window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    }
    const QWidget& window() const { return *f.window; }

    UiFixture f;
};

// The line-type text of GetLineType for one line, in English.
const char* const kComment = "Comment";
const char* const kEmpty = "Empty line";
const char* const kUnknown = "Unknown line";

} // namespace

class TestEditor : public QObject {
    Q_OBJECT
private slots:
    void fillsFromFileWithFreshPictures();
    void pageFollowsTheWindow();
    void entryFromAddOnsKeepsText_data();
    void entryFromAddOnsKeepsText();
    void unreadableFileKeepsText_data();
    void unreadableFileKeepsText();
    void savePictureFollowsUndoHistory();
    void bytesPassThrough_data();
    void bytesPassThrough();
    void changeColumn();
    void changeColumnThroughLineEnds_data();
    void changeColumnThroughLineEnds();
    void changeColumnIsDrawn();
    void keptLinesFollowEdits();
    void failedSaveStillResets();
    void selectedLineInformation_data();
    void selectedLineInformation();
    void pastePictureFollowsClipboard();
    void copyPictureFollowsSelection();
    void copyCopyAllAndPaste();
    void ownTextPastesBack_data();
    void ownTextPastesBack();
    void reload_data();
    void reload();
    void close_data();
    void close();
    void closeFromMaximisedWindow();
    void importMarkAsksOnClose();
    void importFile_data();
    void importFile();
    void exportFile();
    void exportCancelled();
    void backUp_data();
    void backUp();
    void openHostsFolderAndSendAddOn();
    void slideDownAndBackUp();
    void slideUpWhenAlreadyUp();
    void screenshots();
};

void TestEditor::fillsFromFileWithFreshPictures() {
    EditorUi ui;
    // The editor shows the text without the file's final CR LF, while the kept lines below give
    // back the file exactly.
    QCOMPARE(ui.text(), QByteArray("# hosts\r\n127.0.0.1 localhost\r\n::1 localhost"));
    QCOMPARE(ui.lines(), kThreeLines);
    QCOMPARE(ui.status(), QStringLiteral("Hosts file loaded"));
    // A load is reported at priority 2. The errors in this file are reported at 3.
    QCOMPARE(ui.statusPriority(), 2);
    QCOMPARE(ui.historyPictures(), (QList<int>{0, 24, 27}));
    QCOMPARE(ui.picture(10), 22);
    QCOMPARE(ui.picture(7), 17);
    QVERIFY(ui.page().isVisible());
    // The page sits at y 55, just under the top bar, a position the slide tests come back to.
    QCOMPARE(ui.page().pos(), QPoint(0, 55));
    QVERIFY(ui.sizeable());
    QVERIFY(ui.maximiseButton());
    // The file as read is held once: the editor's kept lines share the hosts list's bytes.
    QCOMPARE(ui.editor().currentLines().storage().first().constData(),
             ui.f.main().hosts().lines().storage().first().constData());
    // The two copies are independent: the hosts list is untouched by the editor.
    ui.typeAt(0, 0, QStringLiteral("x"));
    QCOMPARE(ui.f.main().hosts().lines().toBytes(), kThreeLines);
}

void TestEditor::pageFollowsTheWindow() {
    EditorUi ui;
    ui.f.main().resize(900, 600);
    // For a 900×600 window, the page takes 600 − 55 − 25 = 520 of the height. The tool column is
    // 180 wide. The editor starts 5 further along at 185 and is 900 − 185 − 5 = 710 wide and 520 −
    // 2×5 = 510 high.
    QCOMPARE(ui.page().geometry(), QRect(0, 55, 900, 520));
    QCOMPARE(ui.f.find<QWidget>(QStringLiteral("panel_SynEdit"))->geometry(),
             QRect(185, 5, 710, 510));
    QCOMPARE(ui.f.find<QWidget>(QStringLiteral("panel_editorTools"))->geometry(),
             QRect(0, 0, 180, 520));
}

void TestEditor::entryFromAddOnsKeepsText_data() {
    QTest::addColumn<bool>("throughHome");
    QTest::addColumn<bool>("kept");
    QTest::newRow("from the add-ons page") << false << true;
    QTest::newRow("from the home page") << true << false;
}

void TestEditor::entryFromAddOnsKeepsText() {
    QFETCH(bool, throughHome);
    QFETCH(bool, kept);
    EditorUi ui;
    ui.typeAt(0, 0, QStringLiteral("x"));
    // Sliding the editor down shows page 3, the add-ons page, with the editor page moved out of
    // view below it.
    ui.click(14);
    QCOMPARE(ui.f.main().CurrentPage(), 3);
    QTRY_VERIFY(ui.page().y() > 400);
    // The file changes on disk while the editor is away.
    writeFileBytes(ui.hostsPath(), "1.2.3.4 changed\r\n");
    // Passing through Home makes the return fill the editor again from the changed file. Coming
    // straight back keeps the typed "x".
    if (throughHome)
        ui.clickMenu(1);
    ui.f.main().SelectTab(2);
    QCOMPARE(ui.page().pos(), QPoint(0, 55));
    QVERIFY(!ui.page().returnBarShown());
    QCOMPARE(ui.lines(), kept ? "x" + kThreeLines : QByteArray("1.2.3.4 changed\r\n"));
}

void TestEditor::unreadableFileKeepsText_data() {
    QTest::addColumn<bool>("onReload");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("status");
    // The status names the failing step and the open error, followed by the system's message.
    QTest::newRow("entering, file removed")
        << false << false << "[P_SetEditorMode/EFOpenError] No such file or directory";
    QTest::newRow("entering, file became a folder")
        << false << true << "[P_SetEditorMode/EFOpenError] Is a directory";
    QTest::newRow("reload, file removed")
        << true << false << "[BTN_ReloadHosts/EFOpenError] No such file or directory";
    QTest::newRow("reload, file became a folder")
        << true << true << "[BTN_ReloadHosts/EFOpenError] Is a directory";
}

void TestEditor::unreadableFileKeepsText() {
    QFETCH(bool, onReload);
    QFETCH(bool, folder);
    QFETCH(QString, status);
    EditorUi ui;
    ui.typeAt(0, 0, QStringLiteral("x"));
    const QByteArray before = ui.text();
    // Without a reload, the editor is closed first, with Yes to losing the change. Clicking its
    // menu then has to fill it again from the file.
    if (!onReload) {
        ui.f.dialogs.answers = {QMessageBox::Yes};
        ui.click(15); // close; the text stays in the editor
    }
    QVERIFY(QFile::remove(ui.hostsPath()));
    if (folder)
        QVERIFY(QDir().mkdir(ui.hostsPath()));
    if (onReload) {
        ui.f.dialogs.answers = {QMessageBox::Yes};
        ui.click(3);
        // The history is still there: the failed read replaced nothing.
        QVERIFY(ui.canUndo());
    } else {
        ui.clickMenu(2);
    }
    QCOMPARE(ui.status(), status);
    QVERIFY(ui.errorIconShown());
    QCOMPARE(ui.text(), before);
}

void TestEditor::savePictureFollowsUndoHistory() {
    EditorUi ui;
    ui.typeAt(1, 3, QStringLiteral("x"));
    QCOMPARE(ui.historyPictures(), (QList<int>{2, 26, 27}));
    ui.click(11);
    QCOMPARE(ui.historyPictures(), (QList<int>{0, 24, 29}));
    QCOMPARE(ui.lines(), kThreeLines);
    ui.click(12);
    QCOMPARE(ui.historyPictures(), (QList<int>{2, 26, 27}));
    QCOMPARE(ui.lines(), QByteArray("# hosts\r\n127x.0.0.1 localhost\r\n::1 localhost\r\n"));
    // The keyboard's undo is the same history.
    QTest::keyClick(&ui.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui.historyPictures(), (QList<int>{0, 24, 29}));
    QCOMPARE(ui.lines(), kThreeLines);
    // A change made by any other way catches up as soon as the window's events run.
    ui.editor().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, uintptr_t(0), "y");
    QTRY_COMPARE(ui.historyPictures(), (QList<int>{2, 26, 27}));
    QCOMPARE(ui.editor().changeState(0), 1);
}

void TestEditor::bytesPassThrough_data() {
    // Saved without a change, the file comes back byte for byte, whatever its line ends.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // Each file is also its own expected result. The names below are matched to these by index, so
    // both lists must stay the same length.
    const QByteArray files[] = {
        QByteArray("a\nb\n"),
        QByteArray("a\rb\r"),
        QByteArray("a\r\r\nb\n\nc"),
        QByteArray("a\r\nb"),
        QByteArray("a\r\n\r\n"),
        QByteArray("a\r\n\r"),
        QByteArray("127.0.0.1 caf\xE9\r\n\xFF\xFE x\r\n\xC3(\r\n"),
        QByteArray("a\0b\r\n", 5),
        QByteArray("\xEF\xBB\xBF# h\xC3\xB4te\n"),
        QByteArray(),
    };
    const char* names[] = {"LF line ends",      "lone CR line ends", "mixed, CR before CR LF",
                           "no final line end", "empty last line",   "last line ends in CR",
                           "not UTF-8",         "NUL byte",          "UTF-8 with BOM",
                           "empty file"};
    for (size_t i = 0; i < std::size(files); ++i)
        QTest::newRow(names[i]) << files[i] << files[i];
}

void TestEditor::bytesPassThrough() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    EditorUi ui(file);
    QCOMPARE(ui.lines(), saved);
    // The lines kept for the actions are split from the file as read, and are the text's lines.
    QCOMPARE(ui.editor().currentLines(), ui.editor().lines());
    ui.click(1);
    QCOMPARE(ui.status(), QStringLiteral("Hosts file saved"));
    // The unchanged text must be saved and exported exactly as read, with both going through the
    // same bytes.
    QCOMPARE(readFileBytes(ui.hostsPath()), saved);

    const QString exported = ui.f.app.root() + "exported.txt";
    ui.f.dialogs.fileNames = {exported};
    ui.click(4);
    QCOMPARE(readFileBytes(exported), saved);
}

void TestEditor::changeColumn() {
    EditorUi ui;
    HostsEditor& e = ui.editor();
    // These states are: 0 unchanged, 1 changed since the last save and 2 changed and saved.
    auto states = [&] {
        QList<int> out;
        for (int line = 0; line < e.lineCount(); ++line)
            out.append(e.changeState(line));
        return out;
    };
    QCOMPARE(states(), (QList<int>{0, 0, 0}));
    ui.typeAt(1, 0, QStringLiteral("x"));
    QCOMPARE(states(), (QList<int>{0, 1, 0}));
    ui.click(1);
    QCOMPARE(states(), (QList<int>{0, 2, 0}));
    // A new line: the split line and the new one are changed; the saved one keeps its mark.
    ui.clickLine(2, 3);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(states(), (QList<int>{0, 2, 1, 1}));
    // Undo is a change too.
    ui.click(11);
    QCOMPARE(states(), (QList<int>{0, 2, 1}));
    // Deleting a saved line's end joins it into the line above, which becomes changed.
    ui.clickLine(1, 0);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(states(), (QList<int>{1, 1}));
    // Filling the editor again starts a clean column.
    ui.f.dialogs.answers = {QMessageBox::Yes};
    // A reload confirmed with Yes fills the editor again, and every line starts at 0.
    ui.click(3);
    QCOMPARE(states(), (QList<int>{0, 0, 0}));
}

void TestEditor::changeColumnThroughLineEnds_data() {
    // The lines "#l1", "#X" and "#l4" are saved; then one change at a position of a line.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("states");
    // Column 4 of "#l1\r\n" lies between its CR and its LF. The "x" leaves "#l1" ending in CR
    // (still 2) and makes a new line "x" ending in LF (1), giving eight lines.
    QTest::newRow("CR LF split by a character")
        << 1 << 4 << 0 << QByteArray("x") << QByteArray("l0\r\n#l1\rx\nl2\r#X\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 2, 1, 0, 2, 0, 2, 0};
    QTest::newRow("CR and LF joined into one line end")
        << 3 << 0 << 2 << QByteArray() << QByteArray("l0\r\n#l1\r\nl2\r\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 2, 1, 0, 2, 0};
    // Deleting the CR LF after "#l1" pulls "l2\r" into it. The joined "#l1l2" is 1, and "#X" keeps
    // its 2.
    QTest::newRow("line end deleted")
        << 1 << 3 << 2 << QByteArray() << QByteArray("l0\r\n#l1l2\r#X\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 1, 2, 0, 2, 0};
    // Inserting at the start of "l2" marks the two new lines and "l2" itself as changed. "#X"
    // keeps 2.
    QTest::newRow("lines inserted at a line start")
        << 2 << 0 << 0 << QByteArray("n1\r\nn2\r\n")
        << QByteArray("l0\r\n#l1\r\nn1\r\nn2\r\nl2\r#X\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 2, 1, 1, 1, 2, 0, 2, 0};
    // Splitting "l2" at column 1 gives "ln1" and "n22", and both are changed.
    QTest::newRow("lines inserted in a line")
        << 2 << 1 << 0 << QByteArray("n1\r\nn2")
        << QByteArray("l0\r\n#l1\r\nln1\r\nn22\r#X\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 2, 1, 1, 2, 0, 2, 0};
    // The nine deleted bytes after "#" are "l1\r\nl2\r#X". That leaves "#\n" as one changed line
    // and drops the saved "#X".
    QTest::newRow("lines deleted")
        << 1 << 1 << 9 << QByteArray() << QByteArray("l0\r\n#\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 1, 0, 2, 0};
    // "y\r" splits "#X" into "#y" ending in CR and "X" ending in LF, and both are changed. "l2"
    // stays 0.
    QTest::newRow("CR inserted before CR LF")
        << 3 << 1 << 0 << QByteArray("y\r") << QByteArray("l0\r\n#l1\r\nl2\r#y\rX\nl3\r\n#l4\r\nl5")
        << QList<int>{0, 2, 0, 1, 1, 0, 2, 0};
}

void TestEditor::changeColumnThroughLineEnds() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, deleted);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, states);
    // A standalone editor with no window, driven only through Scintilla messages.
    HostsEditor e;
    e.loadBytes("l0\r\nl1\r\nl2\rX\nl3\r\nl4\r\nl5");
    // Scintilla counts bytes, so the column is a byte offset from the line's start.
    auto at = [&e](int l, int c) {
        return e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l) + c;
    };
    for (int l : {1, 3, 5})
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at(l, 0), "#");
    e.markChangesSaved();
    if (deleted > 0)
        e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at(line, column), deleted);
    else
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at(line, column), inserted.constData());
    QCOMPARE(e.textBytes(), text);
    QList<int> out;
    for (int l = 0; l < e.lineCount(); ++l)
        out.append(e.changeState(l));
    QCOMPARE(out, states);
}

void TestEditor::changeColumnIsDrawn() {
    EditorUi ui;
    HostsEditor& e = ui.editor();
    ui.typeAt(0, 0, QStringLiteral("x"));
    ui.click(1);
    ui.typeAt(2, 0, QStringLiteral("y"));
    // The short wait lets pending repaints run before the viewport is grabbed.
    QTest::qWait(20);
    const QImage shown = e.viewport()->grab().toImage();
    // One pixel past the width of margin 0, in the next margin.
    const int x = e.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0) + 1;
    auto colourOf = [&](int line) {
        // The grab is in device pixels, so the logical point is scaled by the ratio.
        return QColor(shown.pixel(x * shown.devicePixelRatio(),
                                  ui.pointOf(line, 0).y() * shown.devicePixelRatio()));
    };
    // A saved change, an unchanged line and an unsaved change each have their own colour.
    QCOMPARE(colourOf(0), QColor(0x5E, 0xAC, 0x69));
    QCOMPARE(colourOf(1), QColor(0xD9, 0xD9, 0xD9));
    QCOMPARE(colourOf(2), QColor(0xA8, 0xE1, 0xA9));
}

void TestEditor::keptLinesFollowEdits() {
    // Random edits rich in line ends; after each, the lines kept for the actions are still the
    // text's lines.
    HostsEditor e;
    e.loadBytes("a\r\nbb\rccc\n\r\nd\n\ne");
    // The first change takes the lines split from the loaded text and follows from there.
    QThreadPool::globalInstance()->waitForDone();
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "z");
    e.settleChanges();
    QCOMPARE(e.currentLines(), e.lines());
    // Two blocks: the one split at load and one added for the change.
    QCOMPARE(e.currentLines().storage().size(), 2);
    const char* const pieces[] = {"x", "\r", "\n", "\r\n", "yz\r", "\nw", "q\r\nr\ns\rt"};
    // The fixed seed makes the 400 steps the same on every run.
    std::mt19937 random(14);
    int followed = 0;
    for (int step = 0; step < 400; ++step) {
        const qsizetype blocks = e.currentLines().storage().size();
        const long length = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // The offset may equal the length, so text can also be inserted at the very end.
        const unsigned long at = random() % (length + 1);
        // Two fifths of the steps insert, two fifths delete and one fifth undo.
        switch (random() % 5) {
        case 0:
        case 1:
            e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at, pieces[random() % 7]);
            break;
        case 2:
        case 3:
            e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at,
                            long(std::min<unsigned long>(random() % 4 + 1, length - at)));
            break;
        default:
            e.undo();
        }
        e.settleChanges();
        QCOMPARE(e.currentLines(), e.lines());
        // Followed, not read again: the changed lines were added to what was kept.
        if (e.currentLines().storage().size() > blocks)
            ++followed;
    }
    // A step counts when the number of kept blocks grew. More than 300 of the 400 steps must
    // follow the change this way.
    QVERIFY(followed > 300);
}

void TestEditor::failedSaveStillResets() {
    EditorUi ui;
    ui.typeAt(0, 0, QStringLiteral("x"));
    // The import mark and the unsaved "x" both have to be cleared by the save. The path under a
    // folder that does not exist makes creating the file fail.
    ui.page().markImported();
    ui.f.main().context().WriteOption(Option::HostsPath, ui.f.app.root() + "missing-folder/hosts");
    // The file is not the one read: asked whether to replace it anyway.
    ui.f.dialogs.answers = {QMessageBox::Yes};
    ui.click(1);
    QCOMPARE(ui.status(), QStringLiteral("[P_SaveHosts/EFCreateError] No such file or directory"));
    // Priority 3, as for the other errors in this file.
    QCOMPARE(ui.statusPriority(), 3);
    // As after a successful save: no history, no import mark, the saved pictures...
    QVERIFY(!ui.canUndo());
    QVERIFY(!ui.page().importMark());
    QCOMPARE(ui.picture(1), 0);
    QCOMPARE(ui.picture(11), 24);
    // ...but the change column does not call the line saved, and the file is as it was.
    QCOMPARE(ui.editor().changeState(0), 1);
    QCOMPARE(readFileBytes(ui.hostsPath()), kThreeLines);
}

void TestEditor::selectedLineInformation_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    // Lines are counted from 0 here, and the information shows them from 1 out of the file's ten
    // lines.
    QTest::newRow("comment") << 0 << kComment << "# Blocking a.example";
    QTest::newRow("IPv4") << 2 << "IPV4 / localhost address"
                          << "127.0.0.1 a.example";
    QTest::newRow("IPv6") << 3 << "IPV6 address"
                          << "::1 a.example";
    QTest::newRow("empty") << 4 << kEmpty << "";
    QTest::newRow("boost") << 6 << kUnknown << "192.0.2.7 cdn.example";
    // The byte 0xE9 is not valid UTF-8, so it is shown as U+FFFD.
    QTest::newRow("not UTF-8 shown as well as it goes") << 9 << kUnknown << "x \uFFFD y";
}

void TestEditor::selectedLineInformation() {
    QFETCH(int, line);
    QFETCH(QString, type);
    QFETCH(QString, text);
    // The final CR LF ends the tenth line without starting an eleventh, so the count is 10.
    EditorUi ui("# Blocking a.example\r\n"
                "# other\r\n"
                "127.0.0.1 a.example\r\n"
                "::1 a.example\r\n"
                "\r\n"
                "# Boosting cdn.example\r\n"
                "192.0.2.7 cdn.example\r\n"
                "x\r\n"
                "y\r\n"
                "x \xE9 y\r\n");
    ui.clickLine(line, 2);
    QCOMPARE(ui.info(),
             QStringLiteral("[line: %1/count: 10]\n").arg(line + 1) + type + '\n' + text);
    // Moving the caret with the keyboard leaves it as it was.
    QTest::keyClick(&ui.editor(), Qt::Key_Down);
    QVERIFY(ui.info().startsWith(QStringLiteral("[line: %1/").arg(line + 1)));
}

void TestEditor::pastePictureFollowsClipboard() {
    EditorUi ui;
    QApplication::clipboard()->setText(QStringLiteral("1.2.3.4 pasted"));
    QCOMPARE(ui.picture(10), 22); // only a click looks at the clipboard
    ui.clickLine(0);
    // With text on the clipboard, a click shows paste picture 32. An empty clipboard brings back
    // 22.
    QCOMPARE(ui.picture(10), 32);
    QApplication::clipboard()->clear();
    ui.clickLine(1);
    QCOMPARE(ui.picture(10), 22);
}

void TestEditor::copyPictureFollowsSelection() {
    EditorUi ui;
    ui.clickLine(0, 1);
    QCOMPARE(ui.picture(7), 17);
    ui.clickLine(1, 4, Qt::ShiftModifier);
    QVERIFY(ui.editor().hasSelectedText());
    // A selection shows copy picture 19, and a plain click brings back 17.
    QCOMPARE(ui.picture(7), 19);
    ui.clickLine(2, 1);
    QCOMPARE(ui.picture(7), 17);
}

void TestEditor::copyCopyAllAndPaste() {
    EditorUi ui;
    QClipboard* clipboard = QApplication::clipboard();
    ui.clickLine(1, 0);
    ui.clickLine(1, 9, Qt::ShiftModifier);
    ui.click(7);
    QCOMPARE(clipboard->text(), QStringLiteral("127.0.0.1"));

    ui.click(8);
    // Copy all leaves out the final line end and also selects the whole text.
    QCOMPARE(clipboard->text(), QStringLiteral("# hosts\r\n127.0.0.1 localhost\r\n::1 localhost"));
    QCOMPARE(ui.status(), QStringLiteral("Hosts file copied"));
    QCOMPARE(ui.editor().selectedText(), clipboard->text());

    clipboard->setText(QStringLiteral("0.0.0.0 pasted\n"));
    ui.clickLine(2, 0);
    ui.click(10);
    // The pasted LF became CR LF, the line end of the file.
    QCOMPARE(ui.lines(), QByteArray("# hosts\r\n127.0.0.1 localhost\r\n0.0.0.0 pasted\r\n"
                                    "::1 localhost\r\n"));
    // The paste counts as an unsaved change.
    QCOMPARE(ui.picture(1), 2);
}

void TestEditor::ownTextPastesBack_data() {
    // The editor's copied text pasted at its end: as if it had gone through UTF-16.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 a\nb")
                           << QByteArray("caf\xC3\xA9 a\nbcaf\xC3\xA9 a\nb");
    QTest::newRow("not UTF-8: replacement characters")
        << QByteArray("a\xFF\nb") << QByteArray("a\xFF\nba\xEF\xBF\xBD\nb");
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                           "a\nb")
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "a\nba\nb");
    // "a\0b" goes to the clipboard as "a b", and pasting that back adds "a b".
    QTest::newRow("NUL copied as a space") << QByteArray("a\0b", 3) << QByteArray("a\0ba b", 6);
    // The pasted "a\r\nb\nc" comes back with CR LF after both "a" and "b".
    QTest::newRow("line ends made the file's")
        << QByteArray("a\r\nb\nc") << QByteArray("a\r\nb\nca\r\nb\r\nc");
}

void TestEditor::ownTextPastesBack() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    EditorUi ui(file);
    ui.click(8);
    // The caret goes to the end so the paste is appended.
    ui.editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    ui.click(10);
    QCOMPARE(ui.text(), text);
    // One step of the history.
    ui.click(11);
    QCOMPARE(ui.lines(), file);
    // The keyboard pastes the same, and copies as the toolbar does.
    ui.editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(&ui.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui.text(), text);
    QApplication::clipboard()->clear();
    QTest::keyClick(&ui.editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&ui.editor(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds the text with NUL bytes as spaces. replace changes text in place, which
    // is its last use.
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(text.replace('\0', ' ')));
}

void TestEditor::reload_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("no changes: no question") << false << int(QMessageBox::No) << true;
    QTest::newRow("changes, answered No") << true << int(QMessageBox::No) << false;
    QTest::newRow("changes, answered Yes") << true << int(QMessageBox::Yes) << true;
}

void TestEditor::reload() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, reloaded);
    EditorUi ui;
    if (edited)
        ui.typeAt(0, 0, QStringLiteral("x"));
    const QByteArray before = ui.lines();
    writeFileBytes(ui.hostsPath(), "1.2.3.4 new\n");
    // With no changes there is no question, and the queued answer is never used.
    ui.f.dialogs.answers = {QMessageBox::StandardButton(answer)};
    ui.click(3);

    QCOMPARE(ui.f.dialogs.asked.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(ui.f.dialogs.asked[0].icon, QMessageBox::Warning);
        QCOMPARE(ui.f.dialogs.asked[0].text,
                 QStringLiteral("The editor holds unsaved changes. Reload and lose them?"));
        QCOMPARE(ui.f.dialogs.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(ui.lines(), reloaded ? QByteArray("1.2.3.4 new\n") : before);
    // A reload clears the history, while a refused reload keeps it.
    QCOMPARE(ui.canUndo(), !reloaded);
    if (reloaded) {
        QCOMPARE(ui.status(), QStringLiteral("Hosts file reloaded"));
        QCOMPARE(ui.historyPictures(), (QList<int>{0, 24, 27}));
    }
}

void TestEditor::close_data() {
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("shownPage"); // 0: the editor stays
    QTest::newRow("no changes: no question") << "1" << false << int(QMessageBox::Cancel) << 1;
    QTest::newRow("changes, Cancel") << "1" << true << int(QMessageBox::Cancel) << 0;
    QTest::newRow("changes, Yes") << "1" << true << int(QMessageBox::Yes) << 1;
    // Close goes back to the page the window opened on, except that opening on page 2 goes back to
    // Home.
    QTest::newRow("opening page 6") << "6" << false << int(QMessageBox::Cancel) << 6;
    QTest::newRow("opening page 2 gives home") << "2" << false << int(QMessageBox::Cancel) << 1;
}

void TestEditor::close() {
    QFETCH(QString, startPage);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(int, shownPage);
    EditorUi ui(kThreeLines, startPage);
    if (edited)
        ui.typeAt(0, 0, QStringLiteral("x"));
    const QByteArray text = ui.text();
    ui.f.dialogs.answers = {QMessageBox::StandardButton(answer)};
    ui.click(15);

    QCOMPARE(ui.f.dialogs.asked.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(ui.f.dialogs.asked[0].text,
                 QStringLiteral("The editor holds unsaved changes. Close without saving?"));
        QCOMPARE(ui.f.dialogs.asked[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);
    }
    QCOMPARE(ui.text(), text); // the editor keeps its text either way
    if (shownPage == 0) {
        QCOMPARE(ui.f.main().CurrentPage(), 2);
        QVERIFY(ui.canUndo());
        QVERIFY(ui.sizeable());
        return;
    }
    QCOMPARE(ui.f.main().CurrentPage(), shownPage);
    QVERIFY(!ui.canUndo());
    QCOMPARE(ui.picture(1), 0);
    QCOMPARE(ui.picture(11), 24);
    QVERIFY(!ui.sizeable());
    // Closing the editor leaves the sizeable state and sets the window back to 640×400.
    QCOMPARE(ui.window().size(), QSize(640, 400));
    // The page area is in front of the editor page again.
    const QWidget* shown = ui.f.main().pagePanel(shownPage);
    QVERIFY(shown->isVisible());
    // A point in the middle of the window must not belong to the editor page.
    QVERIFY(!ui.page().isAncestorOf(ui.window().childAt(300, 200)));
}

void TestEditor::closeFromMaximisedWindow() {
    EditorUi ui;
    ui.f.main().move(40, 30);
    // The place before maximising, which closing must restore along with the size.
    const QPoint place = ui.window().pos();
    ui.f.main().showMaximized();
    QTRY_VERIFY(ui.window().isMaximized());
    ui.click(15);
    QTRY_VERIFY(!ui.window().isMaximized());
    QCOMPARE(ui.window().size(), QSize(640, 400));
    QCOMPARE(ui.window().pos(), place);
}

void TestEditor::importMarkAsksOnClose() {
    EditorUi ui;
    // The mark alone shows save picture 2, with no undo history.
    ui.page().markImported();
    QCOMPARE(ui.picture(1), 2);
    QVERIFY(!ui.canUndo());

    ui.f.dialogs.answers = {QMessageBox::Yes};
    ui.click(15);
    QCOMPARE(ui.f.dialogs.asked.size(), 1);
    QCOMPARE(ui.f.main().CurrentPage(), 1);
    // Back in the editor (filled from the file): the mark is still set, so Close asks again.
    ui.clickMenu(2);
    ui.click(15);
    QCOMPARE(ui.f.dialogs.asked.size(), 2);
    QCOMPARE(ui.f.main().CurrentPage(), 2); // no answer given: Cancel
    // Save clears it.
    ui.click(1);
    ui.click(15);
    QCOMPARE(ui.f.dialogs.asked.size(), 2);
    QCOMPARE(ui.f.main().CurrentPage(), 1);
}

void TestEditor::importFile_data() {
    QTest::addColumn<QByteArray>("editor");
    QTest::addColumn<QByteArray>("file"); // "-": no such file
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QByteArray>("result"); // {path}: the imported file's path
    // The imported file follows the editor's text after an empty line and a "# Imported" line. It
    // takes the editor's CR LF line ends.
    QTest::newRow("two lines into one")
        << QByteArray("127.0.0.1 localhost\r\n") << QByteArray("a\r\nb\r\n") << false
        << QByteArray("127.0.0.1 localhost\r\n\r\n# Imported {path}\r\na\r\nb\r\n");
    // With LF in the editor, the import uses LF and adds the file's missing final line end.
    QTest::newRow("no final line end") << QByteArray("x\n") << QByteArray("a\nb") << false
                                       << QByteArray("x\n\n# Imported {path}\na\nb\n");
    QTest::newRow("empty file") << QByteArray("x\r\n") << QByteArray() << false
                                << QByteArray("x\r\n\r\n# Imported {path}\r\n");
    // An empty editor gives LF line ends.
    QTest::newRow("into an empty editor")
        << QByteArray() << QByteArray("a\r\n") << false << QByteArray("\n# Imported {path}\na\n");
    QTest::newRow("bytes pass through")
        << QByteArray("x\r\n") << QByteArray("\xE9\xFF\r\n") << false
        << QByteArray("x\r\n\r\n# Imported {path}\r\n\xE9\xFF\r\n");
    // A missing file and a cancelled dialog both leave the text as it was.
    QTest::newRow("missing file") << QByteArray("x\r\n") << QByteArray("-") << false
                                  << QByteArray("x\r\n");
    QTest::newRow("cancelled") << QByteArray("x\r\n") << QByteArray("a\r\n") << true
                               << QByteArray("x\r\n");
}

void TestEditor::importFile() {
    QFETCH(QByteArray, editor);
    QFETCH(QByteArray, file);
    QFETCH(bool, cancel);
    QFETCH(QByteArray, result);
    EditorUi ui(editor);
    const QString path = ui.f.app.root() + "import me.txt";
    if (file != "-")
        writeFileBytes(path, file);
    if (!cancel)
        ui.f.dialogs.fileNames = {path};
    const QString statusBefore = ui.status();
    ui.click(5);

    QCOMPARE(ui.f.dialogs.fileDialogTitles, QStringList{"Import a file"});
    // replace changes result in place, putting the file name's encoded bytes where "{path}" stood.
    QCOMPARE(ui.lines(), result.replace("{path}", QFile::encodeName(path)));
    QCOMPARE(ui.status(), statusBefore);
    QVERIFY(!ui.page().importMark());
    // Only the missing-file and cancelled rows leave the text unchanged, and they have nothing to
    // undo.
    if (result == editor)
        return;
    // One edit: the save picture shows it, one undo takes it back.
    QCOMPARE(ui.picture(1), 2);
    ui.click(11);
    // The expected text is the editor bytes passed through TextLines, the form in which lines()
    // reports them.
    QCOMPARE(ui.lines(), TextLines::fromBytes(editor).toBytes());
}

void TestEditor::exportFile() {
    EditorUi ui("a\nb");
    const QString path = ui.f.app.root() + "exported.txt";
    // The old content is longer, so the export must replace the file rather than write over its
    // start.
    writeFileBytes(path, "old content that is longer than the new\r\n");
    ui.f.dialogs.fileNames = {path};
    ui.click(4);
    QCOMPARE(ui.f.dialogs.fileDialogTitles, QStringList{"Export the hosts file"});
    QCOMPARE(readFileBytes(path), QByteArray("a\nb"));
    QCOMPARE(ui.status(), "Exported to: " + path);
    QVERIFY(!ui.errorIconShown());
}

void TestEditor::exportCancelled() {
    EditorUi ui;
    // No file name is queued, so the dialog is cancelled and reported as an error.
    ui.click(4);
    QCOMPARE(ui.status(), QStringLiteral("The hosts file was not exported"));
    QVERIFY(ui.errorIconShown());
    QCOMPARE(ui.statusPriority(), 3);
}

void TestEditor::backUp_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("backups");
    QTest::newRow("named") << QStringList{"mine"} << QStringList{"mine.txt"};
    // An empty name writes no backup, just as giving no answer does.
    QTest::newRow("empty name") << QStringList{""} << QStringList{};
    QTest::newRow("cancelled") << QStringList{} << QStringList{};
}

void TestEditor::backUp() {
    QFETCH(QStringList, answers);
    QFETCH(QStringList, backups);
    EditorUi ui;
    ui.f.dialogs.inputs = answers;
    ui.click(6);
    const QString folder = ui.f.app.bin(QStringLiteral("backups"));
    QCOMPARE(QDir(folder).entryList({"*.txt"}, QDir::Files), backups);
    if (!backups.isEmpty())
        QCOMPARE(readFileBytes(folder + "/mine.txt"), kThreeLines);
    QCOMPARE(ui.f.main().CurrentPage(), 2);
}

void TestEditor::openHostsFolderAndSendAddOn() {
    EditorUi ui;
    ui.click(2);
    // The hosts file sits in the fixture's root, so the opened folder is the root without its
    // final separator.
    QCOMPARE(ui.f.app.platform.openedLinks.last(), ui.f.app.root().chopped(1));
    ui.f.main().context().WriteOption(Option::HostsAddOn,
                                      QStringLiteral("https://example.org/send"));
    // Button 13 opens the link stored in the HostsAddOn option.
    ui.click(13);
    QCOMPARE(ui.f.app.platform.openedLinks.last(), QStringLiteral("https://example.org/send"));
}

void TestEditor::slideDownAndBackUp() {
    EditorUi ui;
    ui.typeAt(0, 0, QStringLiteral("x"));
    // The larger size must give way to 640×400 without a maximise button once the editor slides
    // down.
    ui.f.main().resize(800, 500);
    ui.click(14);
    QCOMPARE(ui.f.main().CurrentPage(), 3);
    QVERIFY(!ui.sizeable());
    QVERIFY(!ui.maximiseButton());
    QCOMPARE(ui.window().size(), QSize(640, 400));
    QTRY_VERIFY(ui.page().returnBarShown());
    // Slid down, the editor page rests at y 415.
    QTRY_COMPARE(ui.page().y(), 415);
    QFrame* bar = ui.f.find<QFrame>(QStringLiteral("panel_EditorGoBack"));
    QCOMPARE(bar->geometry(), QRect(0, 100, 180, 24));
    QCOMPARE(bar->parentWidget(), &ui.window());

    ui.f.main().move(33, 44);
    const QPoint place = ui.window().pos();
    // The return bar's label slides the page back to y 55 and hides the bar. The window keeps its
    // place and the page stays at 3.
    QTest::mouseClick(ui.f.find<QLabel>(QStringLiteral("label_EditorGoBack")), Qt::LeftButton);
    QTRY_COMPARE(ui.page().y(), 55);
    QVERIFY(!bar->isVisible());
    QTRY_VERIFY(ui.sizeable());
    QVERIFY2(!ui.maximiseButton(),
             "the end of the slide up makes the border sizeable without the maximise button "
             "(EditorPage::windowSizeableRequested)");
    QCOMPARE(ui.window().pos(), place);
    // 641, the same width as the compact screenshot.
    QCOMPARE(ui.window().width(), 641);
    QCOMPARE(ui.f.main().CurrentPage(), 3);
    QCOMPARE(ui.lines(), "x" + kThreeLines);
}

void TestEditor::slideUpWhenAlreadyUp() {
    EditorUi ui;
    QTimer* up = ui.page().findChild<QTimer*>(QStringLiteral("timer_EditorUp"));
    QVERIFY(up);
    // Asked to slide up while already at 55, the timer stops and the page stays where it is, with
    // no return bar.
    ui.page().startSlideUp();
    QTRY_VERIFY(!up->isActive());
    QCOMPARE(ui.page().y(), 55);
    QVERIFY(!ui.page().returnBarShown());
}

// The editor in its two window states, drawn as the user sees it. With TARNWICK_SHOTS set to a
// folder, the pictures are kept there.
void TestEditor::screenshots() {
    EditorUi ui(
        "# The hosts file\r\n127.0.0.1 localhost\r\n::1 localhost\r\n\r\n# Blocking ads.example\r\n"
        "127.0.0.1 ads.example\r\n::1 ads.example\r\n");
    ui.typeAt(5, 3, QStringLiteral("x"));
    ui.click(1);
    ui.typeAt(6, 0, QStringLiteral("y"));
    ui.clickLine(1);
    // When the variable is empty, the pictures are only checked and never written.
    const QString folder = qEnvironmentVariable("TARNWICK_SHOTS");

    auto shoot = [&](const QString& name) {
        const QImage shot = ui.f.main().grab().toImage();
        if (!folder.isEmpty())
            shot.save(folder + '/' + name);
        return shot;
    };
    const QImage compact = shoot(QStringLiteral("editor-640x400.png"));
    QCOMPARE(compact.size(), QSize(641, 400));
    // The tool column, a changed line and a saved line in the change column.
    HostsEditor& e = ui.editor();
    const QPoint origin = e.mapTo(&ui.f.main(), QPoint(0, 0));
    // Two pixels past margin 0, in the change column, measured in window coordinates.
    const int changeX = origin.x() + e.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0) + 2;
    // Inside the tool column, 207 below the page's top at 55.
    QCOMPARE(compact.pixelColor(90, 55 + 207), QColor(0xD0, 0xD0, 0xD0));
    QCOMPARE(compact.pixelColor(origin.x() + 1, origin.y() + 200), QColor(0xD9, 0xD9, 0xD9));
    QCOMPARE(compact.pixelColor(changeX, origin.y() + ui.pointOf(6, 0).y()),
             QColor(0xA8, 0xE1, 0xA9));
    QCOMPARE(compact.pixelColor(changeX, origin.y() + ui.pointOf(5, 0).y()),
             QColor(0x5E, 0xAC, 0x69));

    ui.f.main().resize(960, 600);
    const QImage large = shoot(QStringLiteral("editor-960x600.png"));
    QCOMPARE(large.size(), QSize(960, 600));

    // The click on this label opens the entry box that the next picture shows.
    QTest::mouseClick(ui.f.find<QLabel>(QStringLiteral("label_editor5_Redirect")), Qt::LeftButton);
    shoot(QStringLiteral("editor-entry-box.png"));
    ui.click(14);
    // The test waits until the page rests at 415, so the picture shows the return bar over the
    // compact window.
    QTRY_COMPARE(ui.page().y(), 415);
    shoot(QStringLiteral("compact-return-bar.png"));
}

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
