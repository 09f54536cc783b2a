// The hosts core on generated files: load, analysis, the four actions, save, and the home
// page's refresh of its two drop-down lists in the real window.
#include "Bench.h"
#include "BenchWindow.h"
#include "app/TMain.h"
#include "hosts/DomainActions.h"
#include "hosts/HostsAnalysis.h"
#include "hosts/HostsStore.h"
#include "hosts/ui/HomePage.h"
#include "services/AppContext.h"
#include "widgets/LinesViewer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Options, English texts and a save target in a temporary folder.
struct CoreServices : CoreFixture {
    // Points HostsPath at "saved" under the temporary folder, so SaveHosts below writes there and
    // never into the generated file.
    CoreServices() {
        options.WriteOption(QStringLiteral("HostsPath"), app.root() + QStringLiteral("saved"));
        options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    }
};

// The address source handed to the boost action: whatever the domain, it returns the same
// documentation-range address, so a boost needs no lookup.
QByteArray fixedAddress(AppContext&, QByteArrayView) {
    return QByteArrayLiteral("192.0.2.44");
}

constexpr int kRepeats = 3;

// The resident set of this process in bytes (huge pages count as what they hold).
double residentBytes() {
    // Returns 0 if statm cannot be read.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident page count. For example, 25,000 pages × 4,096
    // bytes gives 102,400,000 bytes. With fewer than two fields the result is 0.
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

void hostsCore(const BenchFile& file, BenchTable& table) {
    CoreServices s;
    TextLines lines;
    Error error;
    // The last successful read stays in lines for every row that follows.
    table.record(QStringLiteral("load (readTextFile)"), file.lines, fastestMs(kRepeats, [&] {
                     std::optional<TextLines> read = readTextFile(file.path, &error);
                     if (!read)
                         qFatal("cannot read %s", qPrintable(file.path));
                     lines = std::move(*read);
                 }));
    DomainLists lists;
    table.record(QStringLiteral("AnalyseHosts"), file.lines, fastestMs(kRepeats, [&] {
                     // Emptying source forces a full scan. The next row leaves it set, so it times
                     // the path where the lines have not changed.
                     lists.source = {}; // a full scan each time
                     AnalyseHosts(s.ctx, lines, lists, false);
                 }));
    table.record(QStringLiteral("AnalyseHosts again, lines unchanged"), file.lines,
                 fastestMs(kRepeats, [&] { AnalyseHosts(s.ctx, lines, lists, false); }));
    table.record(QStringLiteral("load + AnalyseHosts"), file.lines, fastestMs(kRepeats, [&] {
                     std::optional<TextLines> read = readTextFile(file.path, &error);
                     lines = std::move(*read);
                     AnalyseHosts(s.ctx, lines, lists, false);
                 }));

    // Each action pair leaves the list as it was, so every repeat starts from the same file.
    const qsizetype before = lines.size();
    // Times one action and its opposite on the same domain, repeat after repeat, keeping the
    // fastest of each direction. The line count must come back to its value before the pair;
    // otherwise the run aborts, naming both rows.
    auto pair = [&](const char* add, const char* remove, DomainAction doIt, DomainAction undo) {
        double best[2] = {1e300, 1e300};
        for (int r = 0; r < kRepeats; ++r) {
            // A different domain each repeat (bench0, bench1, bench2...).
            const QByteArray domain = "bench" + QByteArray::number(r) + ".new-domain.example";
            best[0] = std::min(best[0], elapsedMs([&] {
                                   // Only the adding action gets the address source.
                                   MakeAction(s.ctx, domain, doIt, LinesSource::HostsList, lines,
                                              lists, &fixedAddress);
                               }));
            best[1] =
                std::min(best[1], elapsedMs([&] {
                             MakeAction(s.ctx, domain, undo, LinesSource::HostsList, lines, lists);
                         }));
            if (lines.size() != before)
                qFatal("%s did not undo %s", remove, add);
        }
        table.record(QLatin1String(add), file.lines, best[0]);
        table.record(QLatin1String(remove), file.lines, best[1]);
    };
    pair("block (MakeAction)", "unblock (MakeAction)", DomainAction::Block, DomainAction::Unblock);
    pair("boost (fixed address)", "unboost (MakeAction)", DomainAction::Boost,
         DomainAction::Unboost);

    // Saves to the "saved" path set by CoreServices, so the file under test stays as it was.
    HostsStore store(s.ctx);
    table.record(QStringLiteral("save (SaveHosts, synced)"), file.lines, fastestMs(kRepeats, [&] {
                     if (!store.SaveHosts(lines))
                         qFatal("save failed");
                 }));
}

void homePage(const BenchFile& file, BenchTable& table) {
    BenchWindow window(file.path);
    TMain& main = window.main();
    main.show();
    HostsStore& hosts = main.hosts();
    HomePage& page = main.homePage();
    const double pageMs = fastestMs(kRepeats, [&] {
        // Measured here but recorded below, after coreMs exists to split it.
        hosts.domains().source = {}; // a full scan each time
        page.AnalyseHosts(false);
    });
    // Show: the read-only viewer over the hosts list, opened and drawn once. It places its rows
    // in batches between events: then until the last row has its place, and the memory that
    // made resident on top of the lines (the first time).
    table.record(QStringLiteral("Show (viewer open + first paint)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     LinesViewer viewer(hosts.lines());
                     viewer.show();
                     viewer.repaint();
                     QCoreApplication::processEvents();
                 }));
    double showResidentMb = -1;
    // Events are processed until the scroll range covers every row. For example, 1,000,000 rows
    // with a page step of 20 need a maximum of at least 999,980.
    table.record(QStringLiteral("  Show: every row placed"), file.lines, fastestMs(kRepeats, [&] {
                     const double before = residentBytes();
                     LinesViewer viewer(hosts.lines());
                     viewer.show();
                     const QScrollBar* bar = viewer.view()->verticalScrollBar();
                     const int rows = int(hosts.lines().size());
                     while (bar->maximum() + bar->pageStep() < rows)
                         QCoreApplication::processEvents();
                     // Only the first repeat sets it, because -1 marks "not yet measured".
                     if (showResidentMb < 0)
                         showResidentMb = (residentBytes() - before) / 1e6;
                 }));
    table.record(QStringLiteral("  Show: MB made resident (first time)"), file.lines,
                 showResidentMb);
    DomainLists lists;
    // The same full scan without the page. The difference from pageMs estimates the page's own
    // refresh; it is clamped at 0 because two separately taken minima can cross.
    const double coreMs = fastestMs(kRepeats, [&] {
        lists.source = {};
        AnalyseHosts(main.context(), hosts.lines(), lists, false);
    });
    table.record(QStringLiteral("home page AnalyseHosts (scan + page)"), file.lines, pageMs);
    table.record(QStringLiteral("  of which the page refresh (lists, counts)"), file.lines,
                 std::max(0.0, pageMs - coreMs));
    // Timed once: the block stays in the lines, so a repeat would not start from the same state.
    table.record(QStringLiteral("home page block arrow (action + refresh)"), file.lines,
                 elapsedMs([&] {
                     MakeAction(main.context(), "arrow.bench.example", DomainAction::Block,
                                LinesSource::HostsList, hosts.lines(), hosts.domains());
                     page.AnalyseHosts(false);
                 }));
    std::printf("  %lld lines: %lld blocked and %lld boosted entries in the drop-down lists\n",
                static_cast<long long>(file.lines),
                static_cast<long long>(hosts.domains().blocked.size()),
                static_cast<long long>(hosts.domains().boosted.size()));

    // As many entries as lines: every line a loopback line with a domain of its own.
    QByteArray all;
    all.reserve(file.lines * 32);
    for (qsizetype i = 0; i < file.lines; ++i)
        all += "127.0.0.1 host" + QByteArray::number(i) + ".blocked.example\n";
    hosts.lines() = TextLines::fromBytes(all);
    table.record(QStringLiteral("home page AnalyseHosts, one entry per line"), file.lines,
                 fastestMs(kRepeats, [&] {
                     hosts.domains().source = {};
                     page.AnalyseHosts(false);
                 }));
    auto* list = page.findChild<QComboBox*>(QStringLiteral("select_Menu1_unblock"));
    // Aborts unless the unblock list holds exactly one entry per line.
    if (!list || list->count() != file.lines)
        qFatal("the unblock list does not hold every entry");
    table.record(QStringLiteral("open and close the unblock drop-down list"), file.lines,
                 fastestMs(kRepeats, [&] {
                     list->showPopup();
                     QCoreApplication::processEvents();
                     list->hidePopup();
                     QCoreApplication::processEvents();
                 }));
}

// What this machine charges for memory touched the first time, the size of the file: every
// load must pay it once for the file's bytes.
void freshMemory(const BenchFile& file, BenchTable& table) {
    table.record(QStringLiteral("first touch of fresh memory, file size"), file.lines,
                 fastestMs(kRepeats, [&] {
                     const size_t size = size_t(file.bytes);
                     // Fresh anonymous pages: writing one byte every 4,096 bytes makes each page
                     // fault once, assuming 4 KiB pages. A 30 MB file gives about 7,700 touches.
                     void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                     if (p == MAP_FAILED)
                         qFatal("mmap failed");
                     for (size_t i = 0; i < size; i += 4096)
                         static_cast<volatile char*>(p)[i] = 1;
                     munmap(p, size);
                 }));
}

// Minor page faults of this process so far. Callers subtract two readings.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Load and analysis as a program meets them: once, in a process of its own, where every page
// the work needs is touched for the first time.
void freshProcess(const BenchFile& file, BenchTable& table) {
    double best = 1e300, residentMb = 0, faults = 0;
    for (int r = 0; r < kRepeats; ++r) {
        QProcess child;
        // Starts this benchmark program again in child mode, so the read and analysis run in a new
        // process.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--load-analyse"), file.path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("load run failed: %s", child.readAllStandardError().constData());
        // The child prints three words: milliseconds, faults and resident bytes. Only the time
        // keeps its minimum; faults and memory come from the last repeat.
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        if (words.size() != 3)
            qFatal("unexpected output of the load run");
        best = std::min(best, words[0].toDouble());
        faults = words[1].toDouble();
        residentMb = words[2].toDouble() / 1e6;
    }
    table.record(QStringLiteral("load + AnalyseHosts, fresh process"), file.lines, best);
    table.record(QStringLiteral("  of which MB made resident"), file.lines, residentMb);
    table.record(QStringLiteral("  of which page faults (thousands)"), file.lines, faults / 1000);
}

BenchRegistration memory("fresh memory", &freshMemory);
BenchRegistration fresh("fresh process", &freshProcess);
BenchRegistration core("hosts core", &hostsCore);
BenchRegistration page("home page", &homePage);
} // namespace

// Reads both baselines before the timer starts, so the printed differences cover only the read and
// analysis. The output is the time in ms, the minor faults and the resident bytes added, on one
// line.
int loadAndAnalyseOnce(const QString& hostsPath) {
    CoreServices s;
    DomainLists lists;
    const long faults = minorFaults();
    const double resident = residentBytes();
    QElapsedTimer timer;
    timer.start();
    Error error;
    std::optional<TextLines> lines = readTextFile(hostsPath, &error);
    if (!lines)
        qFatal("cannot read %s", qPrintable(hostsPath));
    AnalyseHosts(s.ctx, *lines, lists, false);
    // Nanoseconds to milliseconds: 12,345,678 ns prints as 12.346.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f %ld %.0f\n", ms, minorFaults() - faults, residentBytes() - resident);
    return 0;
}
