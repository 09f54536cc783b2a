// The read-only viewer over a list of lines: rows, find with wrap-around, copy of a selection.
#include "widgets/LinesViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

class TestLinesViewer : public QObject {
    Q_OBJECT
private slots:
    void rowsAreTheLines();
    void findNext_data();
    void findNext();
    void copiesSelectedLinesInOrder();
    void findsARowNotYetPlaced();
    void findBoxKeepsReturnAndEscape();
};

namespace {
const QByteArray kFile = "127.0.0.1 Alpha.example\n# comment \xc3\xa4\n\n::1 beta.example\r\nlast";
}

void TestLinesViewer::rowsAreTheLines() {
    LinesViewer viewer(TextLines::fromBytes(kFile));
    QAbstractItemModel* model = viewer.view()->model();
    // The CR LF counts as one line end, and no empty row follows "last" since the data ends
    // without one.
    QCOMPARE(model->rowCount(), 5);
    // The row text is the line decoded as UTF-8.
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("# comment \u00e4"));
    QCOMPARE(model->index(2, 0).data().toString(), QString());
    QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("last"));
}

void TestLinesViewer::findNext_data() {
    QTest::addColumn<int>("from"); // current row before the search, -1 for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found"); // -1: not found, current row unchanged
    QTest::newRow("first match") << -1 << QStringLiteral("example") << 0;
    // The search starts after the current row: from row 0, the next "example" is on row 3.
    QTest::newRow("after current") << 0 << QStringLiteral("example") << 3;
    // From row 3 no later row matches, so the search wraps to row 0.
    QTest::newRow("wraps") << 3 << QStringLiteral("example") << 0;
    QTest::newRow("case ignored") << -1 << QStringLiteral("ALPHA") << 0;
    QTest::newRow("utf-8") << -1 << QStringLiteral("\u00e4") << 1;
    // From row 4 the search goes all the way round back to row 4 itself and still counts as found.
    QTest::newRow("only itself") << 4 << QStringLiteral("last") << 4;
    QTest::newRow("absent") << 1 << QStringLiteral("gamma") << -1;
    // An empty text finds nothing and leaves the current row alone.
    QTest::newRow("empty") << 1 << QString() << -1;
}

void TestLinesViewer::findNext() {
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(int, found);
    LinesViewer viewer(TextLines::fromBytes(kFile));
    QListView* view = viewer.view();
    if (from >= 0)
        view->setCurrentIndex(view->model()->index(from, 0));
    QCOMPARE(viewer.findNext(text), found >= 0);
    // When nothing is found the current row is still the starting one, -1 included.
    QCOMPARE(view->currentIndex().row(), found >= 0 ? found : from);
}

void TestLinesViewer::copiesSelectedLinesInOrder() {
    LinesViewer viewer(TextLines::fromBytes(kFile));
    QItemSelectionModel* selection = viewer.view()->selectionModel();
    QAbstractItemModel* model = viewer.view()->model();
    // Rows are selected out of order (3, 0, 4), yet the text comes out in row order, joined by
    // "\n", with no trailing end and without row 3's CR.
    selection->select(model->index(3, 0), QItemSelectionModel::Select);
    selection->select(model->index(0, 0), QItemSelectionModel::Select);
    selection->select(model->index(4, 0), QItemSelectionModel::Select);
    QCOMPARE(viewer.selectedText(), QByteArray("127.0.0.1 Alpha.example\n::1 beta.example\nlast"));
    viewer.copySelection();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("127.0.0.1 Alpha.example\n::1 beta.example\nlast"));
}

// A long list is placed in batches after the window shows: a row found before its batch is
// placed is still scrolled into view.
void TestLinesViewer::findsARowNotYetPlaced() {
    QByteArray file;
    // 100000 lines are enough that the last rows are not placed when the window first shows.
    for (int i = 0; i < 100000; ++i)
        file += "0.0.0.0 host" + QByteArray::number(i) + ".example\n";
    LinesViewer viewer(TextLines::fromBytes(file));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QListView* view = viewer.view();
    const QModelIndex last = view->model()->index(99999, 0);
    // An invalid rectangle means the last row has no place in the view yet.
    QVERIFY(!view->visualRect(last).isValid()); // its batch comes later
    QVERIFY(viewer.findNext(QStringLiteral("host99999.")));
    QCOMPARE(view->currentIndex().row(), 99999);
    // The found row is scrolled so that part of it lies inside the viewport.
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(last)));
}

// Ctrl+F opens the find box; Return there goes to the next match and Escape closes the box,
// neither closes the window; Escape in the list then does.
void TestLinesViewer::findBoxKeepsReturnAndEscape() {
    LinesViewer viewer(TextLines::fromBytes(kFile));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QListView* view = viewer.view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    // The find box is found by its object name; it stays hidden until Ctrl+F.
    auto* find = viewer.findChild<QLineEdit*>(QStringLiteral("LinesViewerFind"));
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QVERIFY(find->hasFocus());
    QTest::keyClicks(find, QStringLiteral("example"));
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(viewer.isVisible());
    // From row 0, Return in the find box moves to row 3, the next "example".
    QCOMPARE(view->currentIndex().row(), 3);
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(viewer.isVisible());
    QVERIFY(!find->isVisible());
    // Closing the find box gives the focus back to the list, so the next Escape closes the window.
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!viewer.isVisible());
}

QTEST_MAIN(TestLinesViewer)
#include "test_linesviewer.moc"
