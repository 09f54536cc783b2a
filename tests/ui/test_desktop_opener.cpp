// Run as root for a desktop user, links, folders and programs open as that user.
#include "TestSupport.h"
#include "platform/ui/LinuxPlatform.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class TestDesktopOpener : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAsDesktopUser_data();
    void opensAsDesktopUser();
};

void TestDesktopOpener::opensAsDesktopUser_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("how");
    // Each of the two variables is tried with a link, a folder and a program, giving six rows.
    for (const char* variable : {"PKEXEC_UID", "SUDO_UID"}) {
        QTest::addRow("%s, link", variable) << QByteArray(variable) << "link";
        QTest::addRow("%s, folder", variable) << QByteArray(variable) << "folder";
        QTest::addRow("%s, program", variable) << QByteArray(variable) << "program";
    }
}

void TestDesktopOpener::opensAsDesktopUser() {
    QFETCH(QByteArray, variable);
    QFETCH(QString, how);
    // Acting for another user needs root, so the test is skipped for anyone else.
    if (geteuid() != 0)
        QSKIP("needs root, as the program run through pkexec or sudo");
    QTemporaryDir dir;
    // The folder is opened to everyone, so that the opener, run under another uid, can enter it
    // and create the record file.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther |
                                                  QFile::ReadOther | QFile::WriteOther));
    const QString record = dir.filePath(QStringLiteral("record"));
    // Stands in for the browser or file manager: records who it ran as and what it opened.
    const QString fake = dir.filePath(QStringLiteral("opener"));
    // The script overwrites the record with its uid, gid, HOME, XDG_RUNTIME_DIR and its first
    // argument, on one line.
    writeFileBytes(fake, "#!/bin/sh\necho \"$(id -u) $(id -g) $HOME $XDG_RUNTIME_DIR $1\" > " +
                             QFile::encodeName(record) + "\n");
    QVERIFY(QFile::setPermissions(fake, QFile::ReadOther | QFile::ExeOther | QFile::ReadOwner |
                                            QFile::ExeOwner | QFile::WriteOwner));

    // The variable names the desktop user. The line below checks that the opener ran with that uid
    // and gid, and with HOME and XDG_RUNTIME_DIR set for that user.
    qputenv(variable, "65534");
    LinuxPlatform platform;
    platform.openerProgram = fake;
    QString expected;
    if (how == QLatin1String("link")) {
        QVERIFY(platform.openLink(QStringLiteral("https://www.example.org/help")));
        expected = QStringLiteral("https://www.example.org/help");
    } else if (how == QLatin1String("folder")) {
        QVERIFY(platform.openLink(dir.path()));
        expected = dir.path();
    } else {
        // A program is opened with no argument to record, so expected stays empty. endsWith("")
        // always holds, so only the start of the line is checked for this row.
        QVERIFY(platform.openProgram(fake));
    }
    // Unset before the next row runs in the same process, so that a PKEXEC_UID row does not leave
    // its variable set for a SUDO_UID row.
    qunsetenv(variable);
    // The opener may run after openLink returns. The test waits first for the file and then for
    // its text, because the shell creates the file before echo writes into it.
    QTRY_VERIFY(QFile::exists(record));
    QTRY_VERIFY(!readFileBytes(record).isEmpty());
    // trimmed drops the line feed that echo appends.
    const QString line = QString::fromUtf8(readFileBytes(record)).trimmed();
    QVERIFY2(line.startsWith(QStringLiteral("65534 65534 /nonexistent /run/user/65534")),
             qPrintable(line));
    QVERIFY(line.endsWith(expected));
}

QTEST_MAIN(TestDesktopOpener)
#include "test_desktop_opener.moc"
