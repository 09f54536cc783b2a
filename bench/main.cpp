/*
 * Builds the benchmark driver and the registry that every bench case joins during static
 * initialisation. Run without a mode argument, main writes generated hosts files of rising size,
 * runs each chosen case on each file, and fills one BenchTable whose rows are operations and whose
 * columns are line counts. `wc -l` on the largest file is the reference for the ratio columns. The
 * same executable is started again as a child with `--peak-memory`, `--load-analyse` or `--child
 * <name>`, so that memory and isolated runs happen in a fresh process.
 */
#include "Bench.h"
#include "BenchWindow.h"
#include "app/TMain.h"
#include "hosts/DomainActions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// The name is matched by TARNWICK_BENCH_ONLY and printed in the progress lines.
struct Registered {
    const char* name;
    BenchCase run;
};

// A function-local static is built on first use, so registrations from other files made during
// static initialisation always find it; their order across files is unspecified, and it sets both
// run order and row order.
QList<Registered>& registry() {
    static QList<Registered> cases;
    return cases;
}

// A deterministic mix of what block lists and hand-kept hosts files hold: comments, empty
// lines, 0.0.0.0 and 127.0.0.1 block lines, ::1 lines, boosted lines and whole block and boost
// records as the program writes them.
QByteArray generateHosts(qsizetype lineCount) {
    static const char* const prefixes[] = {"ads",    "track", "cdn",    "pixel", "metrics",
                                           "static", "img",   "beacon", "stats", "click"};
    static const char* const middles[] = {"adserver", "analytics", "clickfarm", "tracker",
                                          "promo",    "banners",   "telemetry", "counter"};
    static const char* const tlds[] = {"com", "net", "org", "io", "info", "de"};
    // The fixed seed makes every call replay the same sequence, so a given lineCount always gives
    // the same bytes.
    quint64 state = 0x9E3779B97F4A7C15ull;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // One linear congruential step; only the top 31 bits of the 64-bit state are used.
        return quint32(state >> 33);
    };
    auto domain = [&]() {
        const quint32 r = next();
        // Example: r = 12345 gives prefix 5, 12345 % 977 = 621, middle 1234 % 8 = 2, 154 % 5000 =
        // 154, tld 1763 % 6 = 5, so "static621.clickfarm154.de".
        return QByteArray(prefixes[r % 10]) + QByteArray::number(r % 977) + '.' +
               middles[(r / 10) % 8] + QByteArray::number((r / 80) % 5000) + '.' +
               tlds[(r / 7) % 6];
    };

    QByteArray out;
    // Only a capacity hint; the array grows past it if the lines run longer.
    out.reserve(lineCount * 34);
    qsizetype lines = 0;
    auto add = [&](const QByteArray& line) {
        // Stops at lineCount - 1 lines, so a multi-line record near the end is cut short and one
        // line stays free for the closing block line.
        if (lines < lineCount - 1) {
            out.append(line).append('\n');
            ++lines;
        }
    };
    // The last line is a block line, as the program's own records leave it.
    while (lines < lineCount - 1) {
        const quint32 kind = next() % 100;
        if (kind < 4) {
            add("# Section " + QByteArray::number(lines) + ": advertising and tracking servers");
        } else if (kind < 7) {
            add("");
        } else if (kind < 57) {
            add("0.0.0.0 " + domain());
        } else if (kind < 77) {
            add("127.0.0.1 " + domain());
        } else if (kind < 87) {
            add("::1 " + domain());
        } else if (kind < 94) {
            // The last byte is in 1..250.
            add("198.51.100." + QByteArray::number(next() % 250 + 1) + ' ' + domain());
        } else if (kind < 97) {
            const QByteArray d = domain();
            add("");
            add("# Blocking " + d);
            add("127.0.0.1 " + d);
            add("::1 " + d);
        } else {
            const QByteArray d = domain();
            add("");
            add("# Boosting " + d);
            add("203.0.113." + QByteArray::number(next() % 250 + 1) + ' ' + d);
        }
    }
    // Appended outside add's limit, so the result has exactly lineCount lines when lineCount is at
    // least 1; for 0 or less it still holds this one line.
    out.append("0.0.0.0 " + domain()).append('\n');
    return out;
}

// Includes the cost of starting `wc` each time; the fastest of five runs is kept.
double wcLines(const QString& path) {
    return fastestMs(5, [&] {
        QProcess wc;
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        if (!wc.waitForFinished(-1) || wc.exitCode() != 0)
            qFatal("wc -l failed on %s", qPrintable(path));
    });
}

// Same first-use static as registry, for the parts a `--child <name>` run can start.
QList<std::pair<const char*, BenchChild>>& children() {
    static QList<std::pair<const char*, BenchChild>> parts;
    return parts;
}

// A field of /proc/self/status in kilobytes.
long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Example: "VmRSS:\t  20480 kB" with field "VmRSS:" yields 20480.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    // Also reached when the field is absent; a value that does not parse gives 0 from toLong.
    return -1;
}

// Child mode: the window with the file open on the home page, one block and unblock, a save;
// prints the peak resident memory in kilobytes.
int peakMemory(const QString& hostsPath) {
    // Runs in a separate process so the peak reflects only this window and file, not the table run
    // that came before.
    BenchWindow window(hostsPath);
    TMain& main = window.main();
    main.show();
    // Lets the shown window handle its pending events before the actions are measured.
    QCoreApplication::processEvents();
    HostsStore& hosts = main.hosts();
    // Block then unblock of one name, then a save, so the peak covers an edit and a write as well
    // as the load.
    MakeAction(main.context(), "memory.bench.example", DomainAction::Block, LinesSource::HostsList,
               hosts.lines(), hosts.domains());
    MakeAction(main.context(), "memory.bench.example", DomainAction::Unblock,
               LinesSource::HostsList, hosts.lines(), hosts.domains());
    hosts.SaveHosts(hosts.lines());
    QCoreApplication::processEvents();
    // The only stdout output; childPeak parses it.
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

// Both childPeak calls start this same executable, which takes the `--peak-memory` branch in main.
long childPeak(const QString& hostsPath) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak-memory"), hostsPath});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("memory run failed: %s", child.readAllStandardError().constData());
    // Output that does not parse becomes 0.
    return child.readAllStandardOutput().trimmed().toLong();
}
} // namespace

// Meant for namespace-scope objects, as in the case files, so the case is listed before main runs.
BenchRegistration::BenchRegistration(const char* name, BenchCase run) {
    registry().append({name, run});
}

BenchChildRegistration::BenchChildRegistration(const char* name, BenchChild run) {
    children().append({name, run});
}

// Any crash or non-zero exit ends the whole benchmark with the child's stderr; main hands the
// child arguments after the name to the part as args.mid(3).
QByteArray runChild(const char* name, const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--child"), QLatin1String(name)} + arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        qFatal("%s failed: %s", name, child.readAllStandardError().constData());
    return child.readAllStandardOutput();
}

long residentKilobytes() {
    return statusKilobytes("VmRSS:");
}

long peakKilobytes() {
    return statusKilobytes("VmHWM:");
}

// True only when the file opened and the one byte was written.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

double elapsedMs(const std::function<void()>& fn) {
    QElapsedTimer timer;
    timer.start();
    fn();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Starting at 1e300 lets the first run always win; repeats of 0 or less return 1e300.
double fastestMs(int repeats, const std::function<void()>& fn) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i)
        best = std::min(best, elapsedMs(fn));
    return best;
}

// Rows are keyed by operation text and keep first-seen order; each call adds one (lines, ms) pair,
// and print shows only the first pair for a repeated line count.
void BenchTable::record(const QString& operation, qsizetype lines, double milliseconds) {
    auto row = std::find_if(m_rows.begin(), m_rows.end(),
                            [&](const Row& r) { return r.operation == operation; });
    if (row == m_rows.end()) {
        m_rows.append({operation, {}, {}});
        row = m_rows.end() - 1;
    }
    row->lines.append(lines);
    row->ms.append(milliseconds);
}

void BenchTable::note(const QString& text) {
    m_notes.append(text);
}

// Example: a row with 2, 20 and 210 ms at 10,000, 100,000 and 1,000,000 lines and reference 50
// ends with 4.20x and 10.50x.
void BenchTable::print(double reference) const {
    QList<qsizetype> sizes;
    for (const Row& r : m_rows) {
        for (qsizetype n : r.lines) {
            if (!sizes.contains(n))
                sizes.append(n);
        }
    }
    // Columns are the union of line counts from all rows, ascending, including the 4-line
    // reference row from the start case.
    std::sort(sizes.begin(), sizes.end());
    std::printf("\n%-44s", "operation (ms, fastest run)");
    for (qsizetype n : sizes)
        std::printf(" %11lld", static_cast<long long>(n));
    std::printf(" %10s %10s\n", "largest", "largest /");
    std::printf("%-44s", "");
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf(" %11s", "lines");
    std::printf(" %10s %10s\n", "/ wc -l", "previous");
    for (const Row& r : m_rows) {
        std::printf("%-44s", qPrintable(r.operation));
        double largest = 0, previous = 0;
        for (qsizetype n : sizes) {
            const qsizetype at = r.lines.indexOf(n);
            if (at < 0) {
                std::printf(" %11s", "-");
                continue;
            }
            std::printf(" %11.3f", r.ms[at]);
            // Sizes a row lacks are skipped, so previous is the row's value at its next-largest
            // recorded size.
            previous = largest;
            largest = r.ms[at];
        }
        // A reference of 0 or less prints 0.00x; a row with one size leaves the last column blank.
        std::printf(" %9.2fx", reference > 0 ? largest / reference : 0.0);
        if (previous > 0)
            std::printf(" %9.2fx", largest / previous);
        std::printf("\n");
    }
    if (!m_notes.isEmpty())
        std::printf("\n");
    for (const QString& note : m_notes)
        std::printf("%s\n", qPrintable(note));
}

int main(int argc, char* argv[]) {
    // Must precede QApplication, which picks its platform when constructed; a platform already set
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Child modes return before any file is generated, so children never redo that work.
    if (args.size() == 3 && args[1] == QLatin1String("--peak-memory"))
        return peakMemory(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--load-analyse"))
        return loadAndAnalyseOnce(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("--child")) {
        for (const auto& [name, run] : children()) {
            if (args[2] == QLatin1String(name))
                return run(args.mid(3));
        }
        qFatal("no child part %s", qPrintable(args[2]));
    }

    QTemporaryDir dir;
    QList<BenchFile> files;
    // TARNWICK_BENCH_5M=1 adds a 5,000,000-line file (about 160 MB; the run takes minutes).
    QList<qsizetype> sizes{10000, 100000, 1000000};
    if (qEnvironmentVariableIntValue("TARNWICK_BENCH_5M") == 1)
        sizes.append(5000000);
    for (qsizetype n : sizes) {
        BenchFile file;
        file.lines = n;
        // The files live in the temporary folder and go when dir is destroyed at the end of main.
        file.path = dir.filePath(QStringLiteral("hosts_%1").arg(n));
        const QByteArray bytes = generateHosts(n);
        file.bytes = bytes.size();
        QFile out(file.path);
        // A short write counts as failure too.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.path));
        files.append(file);
        std::printf("generated %s: %lld lines, %lld bytes\n", qPrintable(file.path),
                    static_cast<long long>(n), static_cast<long long>(file.bytes));
    }
    std::fflush(stdout);

    // TARNWICK_BENCH_ONLY="hosts core,editor" runs only the cases whose names hold one of the
    // comma-separated texts.
    const QStringList only =
        qEnvironmentVariable("TARNWICK_BENCH_ONLY").split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty filter runs every case; otherwise a case runs when its name contains any
    // comma-separated part, e.g. "hosts core" selects a case named "hosts core load".
    auto chosen = [&only](QLatin1String name) {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [name](const QString& part) {
                   return name.contains(part);
               });
    };
    BenchTable table;
    for (const Registered& c : registry()) {
        if (!chosen(QLatin1String(c.name)))
            continue;
        for (const BenchFile& file : files) {
            std::printf("running %s on %lld lines\n", c.name, static_cast<long long>(file.lines));
            std::fflush(stdout);
            // Each case runs once per file; once-only work is left to the case itself.
            c.run(file, table);
        }
    }

    // Sizes were appended in ascending order, so the last file is the largest.
    const BenchFile& largest = files.last();
    const double wc = wcLines(largest.path);
    // Recorded at the largest size only, so this row reads 1.00x against itself.
    table.record(QStringLiteral("wc -l (the yardstick)"), largest.lines, wc);
    table.print(wc);

    const QString tiny = dir.filePath(QStringLiteral("hosts_tiny"));
    QFile small(tiny);
    if (!small.open(QIODevice::WriteOnly) || small.write(generateHosts(10)) < 0)
        qFatal("cannot write %s", qPrintable(tiny));
    small.close();
    // The 10-line run measures the window's own cost, so the difference isolates what the file
    // adds.
    const long baseline = childPeak(tiny);
    const long peak = childPeak(largest.path);
    // Example: a 32 MiB file with peak 204800 KB and baseline 102400 KB prints 200 MB = 6.25x and
    // 100 MB above baseline = 3.13x.
    const double fileMb = double(largest.bytes) / (1024.0 * 1024.0);
    std::printf("\npeak memory, window with a 10-line file:      %8.1f MB\n", baseline / 1024.0);
    std::printf("peak memory, window with the %lld-line file: %8.1f MB = %.2fx the file (%.1f MB);"
                " above the 10-line run: %.1f MB = %.2fx\n",
                static_cast<long long>(largest.lines), peak / 1024.0, (peak / 1024.0) / fileMb,
                fileMb, (peak - baseline) / 1024.0, ((peak - baseline) / 1024.0) / fileMb);
    return 0;
}
