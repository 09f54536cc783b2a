// Exports that cannot be written: a folder the user may not write to, and a full disk. Root
// may write anywhere, so the first case drops to the user nobody for the export; the second
// puts the target folder on a small tmpfs in the test's private mount namespace.
#include "UiTestSupport.h"
#include "editor/ui/EditorPage.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QStringList folderContents(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The window on a temporary folder, opened on the editor page with the given hosts file.
struct ExportUi {
    explicit ExportUi(const QByteArray& hosts) {
        writeFileBytes(f.app.hostsPath(), hosts);
        f.app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
        if (!f.start())
            qFatal("the window did not start");
        f.main().show();
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("Menu2_label")), Qt::LeftButton);
    }
    void exportTo(const QString& path) {
        f.dialogs.fileNames = {path};
        QTest::mouseClick(f.find<QToolButton>(QStringLiteral("toolbar_Button4")), Qt::LeftButton);
    }
    bool errorIconShown() {
        return f.find<QLabel>(QStringLiteral("icon_tooltip_error"))->isVisible();
    }

    UiFixture f;
};

} // namespace

class TestEditorExportFailures : public QObject {
    Q_OBJECT
private slots:
    void folderWithoutWritePermission_data();
    void folderWithoutWritePermission();
    void fullDisk();
};

void TestEditorExportFailures::folderWithoutWritePermission_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("file already there") << true;
}

void TestEditorExportFailures::folderWithoutWritePermission() {
    QFETCH(bool, existing);
    ExportUi ui("127.0.0.1 localhost\r\n");
    const QString folder = ui.f.app.root() + "locked";
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/export.txt";
    if (existing)
        writeFileBytes(target, "kept\r\n");
    // Everyone may enter the folders on the way; nobody may write into the last one.
    QVERIFY(QFile::setPermissions(
        ui.f.app.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                             QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther));
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    // The export runs as an unprivileged user: root ignores permission bits.
    const bool wasRoot = ::geteuid() == 0;
    if (wasRoot && ::seteuid(kNobody) != 0)
        QSKIP("cannot act as an unprivileged user here");
    auto back = qScopeGuard([&] {
        if (wasRoot && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    });
    ui.exportTo(target);
    back.dismiss();
    if (wasRoot)
        QCOMPARE(::seteuid(0), 0);

    QCOMPARE(ui.f.statusText(), QStringLiteral("The hosts file was not exported"));
    QVERIFY(ui.errorIconShown());
    QCOMPARE(folderContents(folder), existing ? QStringList{"export.txt"} : QStringList{});
    if (existing)
        QCOMPARE(readFileBytes(target), QByteArray("kept\r\n"));
}

void TestEditorExportFailures::fullDisk() {
    ExportUi ui(bigHostsFile());
    const QString folder = ui.f.app.root() + "small-disk";
    if (!mountSmallDisk(folder))
        QSKIP("mounting a small file system needs root");
    auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
    const QString target = folder + "/export.txt";
    writeFileBytes(target, "an earlier export\r\n");

    ui.exportTo(target);
    QCOMPARE(ui.f.statusText(), QStringLiteral("The hosts file was not exported"));
    QVERIFY(ui.errorIconShown());
    QCOMPARE(readFileBytes(target), QByteArray("an earlier export\r\n"));
    QCOMPARE(folderContents(folder), QStringList{"export.txt"});
}

QTEST_MAIN(TestEditorExportFailures)
#include "test_editor_export.moc"
