// The editor writes the line ends of the file it shows: LF, unless the file had CR LF.
#include "UiTestSupport.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

class TestEditorLineEnds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addedLinesFollowTheFile_data();
    void addedLinesFollowTheFile();
};

void TestEditorLineEnds::addedLinesFollowTheFile_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

void TestEditorLineEnds::addedLinesFollowTheFile() {
    QFETCH(QByteArray, end);
    UiFixture f;
    const QByteArray file = "# hosts" + end + "127.0.0.1 localhost" + end;
    writeFileBytes(f.app.hostsPath(), file);
    f.app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    QVERIFY(f.start());
    f.main().show();
    f.main().SelectTab(2);
    EditorPage& page = f.main().editorPage();
    HostsEditor& editor = page.editor();
    // The editor is expected to show the text without the final line end: chopping end.size()
    // bytes drops one byte for "\n" and both bytes for "\r\n".
    QByteArray expected = file.chopped(end.size());
    QCOMPARE(editor.textBytes(), expected);

    // An action's lines.
    TextLines added;
    added.append("127.0.0.1 added.test");
    page.appendEditorLines(added);
    // The appended line is joined with the file's own line end, not the one the TextLines object
    // would use by itself.
    expected += end + "127.0.0.1 added.test";
    QCOMPARE(editor.textBytes(), expected);

    // An imported file, whatever its own line ends.
    const QString imported = f.app.root() + QStringLiteral("import.txt");
    writeFileBytes(imported, "a.test\r\nb.test\n");
    f.dialogs.fileNames = {imported};
    QTest::mouseClick(f.find<QToolButton>(QStringLiteral("toolbar_Button5")), Qt::LeftButton);
    // Only what the import added is checked: a blank line and a comment beginning "# " come first.
    const QByteArray tail = editor.textBytes().mid(expected.size());
    QVERIFY(tail.startsWith(end + end + "# "));
    QVERIFY2(tail.endsWith(end + "a.test" + end + "b.test"), tail.constData());
    // The tail holds exactly four line ends (two before the comment, one before a.test, one
    // between the names), so the comment is a single line; in the LF row no CR is left, not even
    // the one the imported file had after a.test.
    QCOMPARE(tail.count('\r'), end.count('\r') * 4);

    // Enter typed at the end.
    editor.setFocus();
    // The caret goes to the document end first, so Return adds a line end after b.test instead of
    // splitting a line.
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(&editor, Qt::Key_Return);
    QVERIFY(editor.textBytes().endsWith("b.test" + end));
}

QTEST_MAIN(TestEditorLineEnds)
#include "test_editor_line_ends.moc"
