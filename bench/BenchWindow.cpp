#include "BenchWindow.h"

#include "app/TMain.h"
#include "settings/Options.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}
} // namespace

BenchWindow::BenchWindow(const QString& hostsPath) {
    const QString root = m_dir.path() + QLatin1Char('/');
    copyTree(QStringLiteral(TARNWICK_SOURCE_BIN), root + QStringLiteral("bin"));
    const QString optionsPath = root + QStringLiteral("bin/options.ini");
    QFile::setPermissions(optionsPath, QFile::ReadOwner | QFile::WriteOwner);
    Error error;
    std::optional<TextLines> lines = readTextFile(optionsPath, &error);
    if (!lines)
        qFatal("cannot read %s", qPrintable(optionsPath));
    Options options(std::move(*lines));
    options.WriteOption(QStringLiteral("HostsPath"), hostsPath);
    options.WriteOption(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
    options.WriteOption(QStringLiteral("AutoBackup"), QStringLiteral("false"));
    options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    options.WriteOption(QStringLiteral("OpeningTab"), QStringLiteral("1"));
    QFile out(optionsPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(options.lines().toBytes()) < 0)
        qFatal("cannot write %s", qPrintable(optionsPath));
    out.close();

    m_platform.appDir = root;
    m_platform.registryDir = root + QStringLiteral("registry");
    m_platform.standardHostsPath = hostsPath;
    m_platform.autostartDir = root + QStringLiteral("autostart");
    m_window = std::make_unique<TMain>(m_platform, m_dialogs);
    if (!m_window->formCreate())
        qFatal("the window did not start on %s", qPrintable(hostsPath));
}

BenchWindow::~BenchWindow() {
    if (m_window)
        m_window->formClose();
}
