#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A small timing harness. Every bench_*.cpp registers cases; the program generates hosts files
// of 10,000, 100,000 and 1,000,000 lines (and 5,000,000 with TARNWICK_BENCH_5M=1; only the cases
// whose name holds the text of TARNWICK_BENCH_ONLY with that set), runs every case on each,
// smallest first, and prints
// one table with each 1,000,000-line figure also as a multiple of `wc -l` on the same file.

// A generated hosts file.
struct BenchFile {
    qsizetype lines = 0;
    qint64 bytes = 0;
    QString path;
};

// Collects the timings, in the order in which operations are first recorded.
class BenchTable {
public:
    void record(const QString& operation, qsizetype lines, double milliseconds);
    // A line printed below the table (memory figures and the like).
    void note(const QString& text);
    // Prints the table; reference is the milliseconds of `wc -l` on the largest file.
    void print(double reference) const;

private:
    struct Row {
        QString operation;
        QList<qsizetype> lines;
        QList<double> ms;
    };
    QList<Row> m_rows;
    QStringList m_notes;
};

// The fastest of repeats runs of fn, in milliseconds.
double fastestMs(int repeats, const std::function<void()>& fn);
// Milliseconds of one run of fn.
double elapsedMs(const std::function<void()>& fn);

// Child mode of the benchmark program: reads and analyses the file once in this fresh process
// and prints "<milliseconds> <minor faults>" of that work.
int loadAndAnalyseOnce(const QString& hostsPath);

using BenchCase = void (*)(const BenchFile& file, BenchTable& table);

// Registers a case at static initialisation: `static BenchRegistration r("name", &run);`
struct BenchRegistration {
    BenchRegistration(const char* name, BenchCase run);
};

// A part of a case that runs in a process of its own, so that its peak memory is its own:
// `static BenchChildRegistration c("name", &run);` and runChild("name", arguments) starts this
// program again with them and returns what the child printed on standard output.
using BenchChild = int (*)(const QStringList& arguments);
struct BenchChildRegistration {
    BenchChildRegistration(const char* name, BenchChild run);
};
QByteArray runChild(const char* name, const QStringList& arguments);

// Resident memory of this process in kilobytes: now (VmRSS) and its peak (VmHWM).
long residentKilobytes();
long peakKilobytes();
// Lowers the peak to the memory resident now, so that peakKilobytes() gives the peak of what
// follows; false where the system does not allow it.
bool resetPeak();
