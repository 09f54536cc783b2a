/*
 * Builds the test environment on a temporary folder. TempAppDir copies bin/, writes a hosts file
 * and points the options and the platform's paths at the copy. CoreFixture builds the logic's
 * context on that folder. FailingRandomSource swaps OpenSSL's random method while it lives. The
 * remaining helpers fork, unshare or mount, which needs root. Without root they run the code
 * directly or return false.
 */
#include "TestSupport.h"

#include "settings/KeyedLine.h"

// RAND_set_rand_method is the documented way to replace the random source; it is deprecated
// only in favour of providers, which would need a module of their own.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <openssl/rand.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Each target path is the source path with the from prefix replaced by to. Hidden includes dot
// files. QFile::copy does not overwrite a file that already exists.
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

namespace {
// OpenSSL reads 0 from the bytes and pseudorand slots as failure, and 0 from status as an unseeded
// source.
int failingBytes(unsigned char*, int) {
    return 0;
}
int failingStatus() {
    return 0;
}
const RAND_METHOD kFailingRandom{nullptr, failingBytes, nullptr,
                                 nullptr, failingBytes, failingStatus};
} // namespace

// The previous method is kept so the destructor can put it back.
FailingRandomSource::FailingRandomSource() : m_old(RAND_get_rand_method()) {
    RAND_set_rand_method(&kFailingRandom);
}

FailingRandomSource::~FailingRandomSource() {
    RAND_set_rand_method(m_old);
}

QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

TempAppDir::TempAppDir() {
    copyTree(QStringLiteral(TARNWICK_SOURCE_BIN), root() + QStringLiteral("bin"));
    for (const QString& f :
         {bin(QStringLiteral("options.ini")), bin(QStringLiteral("lng/English.dat"))})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    writeFileBytes(hostsPath(), "127.0.0.1 localhost\r\n");
    setOption(QStringLiteral("HostsPath"), hostsPath());
    // No request leaves the machine: the service is a closed loopback port unless a test
    // starts one.
    setOption(QStringLiteral("ServiceUrl"), QStringLiteral("http://127.0.0.1:1/"));
    // Every platform path points inside the temporary root.
    platform.appDir = root();
    platform.registryDir = root() + QStringLiteral("registry");
    platform.standardHostsPath = hostsPath();
    platform.autostartDir = root() + QStringLiteral("autostart");
}

void TempAppDir::setOption(const QString& name, const QString& value) {
    const QString path = bin(QStringLiteral("options.ini"));
    Options options(TextLines::fromBytes(readFileBytes(path)));
    // An empty options file skips this check. Otherwise a line containing #Name=" must already
    // exist.
    if (options.lines().size() &&
        firstLineContaining(options.lines(), '#' + name.toUtf8() + "=\"") < 0)
        qFatal("no option %s in options.ini", qPrintable(name));
    options.WriteOption(name, value);
    writeFileBytes(path, options.lines().toBytes());
}

QString TempAppDir::optionOnDisk(const QString& name) const {
    return Options(TextLines::fromBytes(readFileBytes(bin(QStringLiteral("options.ini")))))
        .ReadOption(name);
}

CoreFixture::CoreFixture()
    : options(TextLines::fromBytes(readFileBytes(app.bin(QStringLiteral("options.ini"))))),
      ctx(app.platform, options, translator, notifier) {
    translator.load(app.bin(QStringLiteral("lng/English.dat")));
}

int runAsNobody(const std::function<int()>& fn) {
    // Without root, permission bits already apply, so fn runs in this process.
    if (geteuid() != 0)
        return fn();
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // setgid comes first, because it would fail once the uid is no longer root. A child that
        // cannot drop privileges exits with 125.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(125);
        // fn's result becomes the exit status, so only its low 8 bits reach the parent.
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool privateMountNamespace() {
    // Static, so the namespace is made at most once per process. The recursive private mount keeps
    // later mounts from spreading outside it.
    static const bool made = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

bool mountSmallDisk(const QString& folder, const char* size) {
    if (!privateMountNamespace() || !QDir().mkpath(folder))
        return false;
    // For example, the default gives "size=64k".
    const QByteArray options = QByteArray("size=") + size;
    return mount("tarnwick-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                 options.constData()) == 0;
}

QByteArray bigHostsFile() {
    QByteArray text;
    // Each line is 33 to 37 bytes, so 8000 lines make about 290 KB, far over 64k.
    for (int i = 0; i < 8000; ++i)
        text += "0.0.0.0 blocked-" + QByteArray::number(i) + ".example.invalid\n";
    return text;
}

bool resolveFromHostsFileOnly() {
    // Runs once per process. Existing hosts: lines are dropped and "hosts: files" is appended.
    static const bool done = [] {
        if (!privateMountNamespace())
            return false;
        QByteArray config;
        for (const QByteArray& line :
             readFileBytes(QStringLiteral("/etc/nsswitch.conf")).split('\n')) {
            if (!line.trimmed().startsWith("hosts:"))
                config += line + '\n';
        }
        config += "hosts: files\n";
        // Static, so the file stays in place under the bind mount after this lambda returns.
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nsswitch.conf"));
        writeFileBytes(path, config);
        return mount(QFile::encodeName(path).constData(), "/etc/nsswitch.conf", nullptr, MS_BIND,
                     nullptr) == 0;
    }();
    return done;
}
