/*
 * Builds a window on the given hosts file by writing options into the fixture's temporary
 * application folder before starting it, so updates, backups and help stay off; aborts otherwise.
 */
#include "BenchWindow.h"

BenchWindow::BenchWindow(const QString& hostsPath) {
    TempAppDir& app = m_fixture.app;
    app.setOption(QStringLiteral("HostsPath"), hostsPath);
    app.setOption(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
    app.setOption(QStringLiteral("AutoBackup"), QStringLiteral("false"));
    app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    app.setOption(QStringLiteral("OpeningTab"), QStringLiteral("1"));
    // The platform's standard hosts path is the same file.
    app.platform.standardHostsPath = hostsPath;
    if (!m_fixture.start())
        qFatal("the window did not start on %s", qPrintable(hostsPath));
}
