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
#include <QTemporaryDir>
#include <cstdio>
#include <sys/mman.h>

namespace {
// Options, English texts and a save target in a temporary folder.
struct CoreServices : CoreFixture {
    CoreServices() {
        options.WriteOption(QStringLiteral("HostsPath"), app.root() + QStringLiteral("saved"));
        options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    }
};

QByteArray fixedAddress(AppContext&, QByteArrayView) {
    return QByteArrayLiteral("192.0.2.44");
}

constexpr int kRepeats = 3;

void hostsCore(const BenchFile& file, BenchTable& table) {
    CoreServices s;
    TextLines lines;
    Error error;
    table.record(QStringLiteral("load (readTextFile)"), file.lines, fastestMs(kRepeats, [&] {
                     std::optional<TextLines> read = readTextFile(file.path, &error);
                     if (!read)
                         qFatal("cannot read %s", qPrintable(file.path));
                     lines = std::move(*read);
                 }));
    DomainLists lists;
    table.record(QStringLiteral("AnalyseHosts"), file.lines, fastestMs(kRepeats, [&] {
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
    auto pair = [&](const char* add, const char* remove, DomainAction doIt, DomainAction undo) {
        double best[2] = {1e300, 1e300};
        for (int r = 0; r < kRepeats; ++r) {
            const QByteArray domain = "bench" + QByteArray::number(r) + ".new-domain.example";
            best[0] = std::min(best[0], elapsedMs([&] {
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
        hosts.domains().source = {}; // a full scan each time
        page.AnalyseHosts(false);
    });
    // Show: the read-only viewer over the hosts list, opened and drawn once.
    table.record(QStringLiteral("Show (viewer open + first paint)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     LinesViewer viewer(hosts.lines());
                     viewer.show();
                     viewer.repaint();
                     QCoreApplication::processEvents();
                 }));
    DomainLists lists;
    const double coreMs = fastestMs(kRepeats, [&] {
        lists.source = {};
        AnalyseHosts(main.context(), hosts.lines(), lists, false);
    });
    table.record(QStringLiteral("home page AnalyseHosts (scan + page)"), file.lines, pageMs);
    table.record(QStringLiteral("  of which the page refresh (lists, counts)"), file.lines,
                 std::max(0.0, pageMs - coreMs));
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
                     void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                     if (p == MAP_FAILED)
                         qFatal("mmap failed");
                     for (size_t i = 0; i < size; i += 4096)
                         static_cast<volatile char*>(p)[i] = 1;
                     munmap(p, size);
                 }));
}

BenchRegistration memory("fresh memory", &freshMemory);
BenchRegistration core("hosts core", &hostsCore);
BenchRegistration page("home page", &homePage);
} // namespace
