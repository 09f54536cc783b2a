// Unsaved changes and the hosts file changed by another program: closing the window asks,
// the watched file is reloaded or the user chooses, and a save never silently replaces a file
// that changed on disk since it was read.
#include "UiTestSupport.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "hosts/ui/HomePage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
const QByteArray kHosts = "# hosts\n127.0.0.1 localhost\n";

struct Window {
    // Each test builds its own window over a fresh hosts file holding kHosts, so no state carries
    // from one test or data row to the next.
    Window() { f.startShown(kHosts); }
    // One unsaved change of the given kind.
    void change(const QString& kind) {
        // A "home action" types a name into the home page's first entry box and clicks its arrow;
        // any other kind types one character into the editor on page 2.
        if (kind == QLatin1String("home action")) {
            auto* box = f.find<QLineEdit>(QStringLiteral("edit_menu1_block"));
            box->setText(QStringLiteral("ads.test"));
            QTest::mouseClick(f.find<QLabel>(QStringLiteral("icon_ArrowRight1")), Qt::LeftButton);
            // Both branches end by checking that the page reports the change, so the caller starts
            // from a known unsaved state.
            QVERIFY(f.main().homePage().hasUnsavedChanges());
        } else {
            f.main().SelectTab(2);
            HostsEditor& editor = f.main().editorPage().editor();
            editor.setFocus();
            QTest::keyClicks(&editor, "x");
            QVERIFY(f.main().editorPage().hasUnsavedChanges());
        }
    }
    // Appending changes the file after the window has read it, just as another program would; the
    // QFile closes at the end of the scope, which flushes the line to disk.
    void appendOutside(const QByteArray& line) {
        QFile file(f.app.hostsPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(line);
    }
    QByteArray onDisk() { return readFileBytes(f.app.hostsPath()); }
    // Expected texts come from the same translation lookup the window uses, so the checks hold in
    // any language.
    QString text(const char* key) { return f.main().context().LoadTranslation(QLatin1String(key)); }
    UiFixture f;
};
} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeAsks_data();
    void closeAsks();
    void closeWithoutChangesAsksNothing();
    void closeStaysOpenWhenSaveFails();
    void outsideChangeReloads();
    void outsideChangeDuringEdit_data();
    void outsideChangeDuringEdit();
};

void TestUnsavedChanges::closeAsks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    // Six rows, each kind of change crossed with each answer: only Save writes the file, and only
    // Cancel keeps the window open.
    for (const char* kind : {"home action", "editor edit"}) {
        QTest::addRow("%s, save", kind) << kind << int(QMessageBox::Save) << true << true;
        QTest::addRow("%s, discard", kind) << kind << int(QMessageBox::Discard) << true << false;
        QTest::addRow("%s, cancel", kind) << kind << int(QMessageBox::Cancel) << false << false;
    }
}

void TestUnsavedChanges::closeAsks() {
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    Window w;
    w.change(kind);
    // One answer is queued for the single question that closing is expected to ask.
    w.f.dialogs.answers = {QMessageBox::StandardButton(answer)};
    QCOMPARE(w.f.main().close(), closes);
    QCOMPARE(w.f.dialogs.asked.size(), 1);
    QCOMPARE(w.f.dialogs.asked[0].text, w.text("UnsavedOnClose"));
    QCOMPARE(w.f.dialogs.asked[0].buttons,
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The file differs from kHosts exactly when the Save answer wrote the change.
    QCOMPARE(w.onDisk() != kHosts, written);
    QCOMPARE(w.f.main().isVisible(), !closes);
}

void TestUnsavedChanges::closeWithoutChangesAsksNothing() {
    Window w;
    // Showing the editor page without typing leaves nothing unsaved, so closing must not ask.
    w.f.main().SelectTab(2);
    QVERIFY(w.f.main().close());
    QVERIFY(w.f.dialogs.asked.isEmpty());
}

void TestUnsavedChanges::closeStaysOpenWhenSaveFails() {
    Window w;
    w.change(QStringLiteral("home action"));
    // A folder where the file was: the write fails.
    QVERIFY(QFile::remove(w.f.app.hostsPath()));
    QVERIFY(QDir().mkdir(w.f.app.hostsPath()));
    // Save answers the close question; a second answer, Yes, is queued in case the failed write
    // asks again, and the test checks only that the window stays open with its change kept.
    w.f.dialogs.answers = {QMessageBox::Save, QMessageBox::Yes};
    QVERIFY(!w.f.main().close());
    QVERIFY(w.f.main().isVisible());
    QVERIFY(w.f.main().homePage().hasUnsavedChanges());
}

void TestUnsavedChanges::outsideChangeReloads() {
    Window w;
    w.f.main().SelectTab(2);
    w.appendOutside("192.0.2.1 outside.test\n");
    // The reload follows the watcher's event rather than the append itself, so the check retries
    // until the status shows it.
    QTRY_COMPARE(w.f.statusText(), w.text("HostsReloadedOutside"));
    QVERIFY(w.f.main().hosts().lines().toBytes().contains("outside.test"));
    QVERIFY(w.f.main().editorPage().editor().textBytes().contains("outside.test"));
    // Nothing was unsaved, so the reload happens without a question.
    QVERIFY(w.f.dialogs.asked.isEmpty());

    // Replaced by a rename, as editors save: still watched.
    writeFileBytes(w.f.app.hostsPath() + QStringLiteral(".new"),
                   kHosts + "192.0.2.2 renamed.test\n");
    // The rename puts a new file in place of the watched one; the append that follows shows the
    // new file is watched too, not only the one that was replaced.
    QVERIFY(::rename(QFile::encodeName(w.f.app.hostsPath() + QStringLiteral(".new")).constData(),
                     QFile::encodeName(w.f.app.hostsPath()).constData()) == 0);
    QTRY_VERIFY(w.f.main().hosts().lines().toBytes().contains("renamed.test"));
    w.appendOutside("192.0.2.3 again.test\n");
    QTRY_VERIFY(w.f.main().hosts().lines().toBytes().contains("again.test"));
}

void TestUnsavedChanges::outsideChangeDuringEdit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reload");        // the answer to the question about the outside change
    QTest::addColumn<bool>("replaceAnyway"); // the answer when saving over it
    for (const char* kind : {"home action", "editor edit"}) {
        QTest::addRow("%s, reloaded", kind) << kind << true << false;
        QTest::addRow("%s, kept, save refused", kind) << kind << false << false;
        QTest::addRow("%s, kept, save replaces", kind) << kind << false << true;
    }
}

void TestUnsavedChanges::outsideChangeDuringEdit() {
    QFETCH(QString, kind);
    QFETCH(bool, reload);
    QFETCH(bool, replaceAnyway);
    Window w;
    w.change(kind);
    // The answer is queued before the append, because the question comes later from the watcher
    // while the test waits.
    w.f.dialogs.answers = {reload ? QMessageBox::Yes : QMessageBox::No};
    w.appendOutside("192.0.2.1 outside.test\n");
    QTRY_COMPARE(w.f.dialogs.asked.size(), 1);
    QCOMPARE(w.f.dialogs.asked[0].text, w.text("HostsChangedOutside"));
    const bool editor = kind == QLatin1String("editor edit");
    // Yes drops the unsaved change on both pages in favour of the file on disk.
    if (reload) {
        QTRY_COMPARE(w.f.statusText(), w.text("HostsReloadedOutside"));
        QVERIFY(!w.f.main().homePage().hasUnsavedChanges());
        QVERIFY(!w.f.main().editorPage().hasUnsavedChanges());
        return;
    }
    QTRY_COMPARE(w.f.statusText(), w.text("HostsChangeKept"));
    // The file now holds the outside line, so comparing against this copy shows whether the save
    // wrote over it.
    const QByteArray outside = w.onDisk();

    w.f.dialogs.answers = {replaceAnyway ? QMessageBox::Yes : QMessageBox::No};
    // Saving after the file changed on disk asks first, and save() returns whether it wrote.
    const bool saved = editor ? w.f.main().editorPage().save() : w.f.main().homePage().save();
    QCOMPARE(saved, replaceAnyway);
    QCOMPARE(w.f.dialogs.asked.size(), 2);
    QCOMPARE(w.f.dialogs.asked[1].text, w.text("HostsChangedBeforeSave"));
    // The file is untouched only when the second question was answered No.
    QCOMPARE(w.onDisk() == outside, !replaceAnyway);
    // Our own save is not taken for another program's change.
    QTest::qWait(600);
    QCOMPARE(w.f.dialogs.asked.size(), 2);
}

QTEST_MAIN(TestUnsavedChanges)
#include "test_unsaved_changes.moc"
