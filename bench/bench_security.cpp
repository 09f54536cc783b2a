// The password record: what one new record and one check cost. They do not depend on the
// hosts file, so they run once, beside the smallest file.
#include "Bench.h"
#include "security/PasswordRecord.h"

namespace {

constexpr int kRepeats = 5;

void passwordRecord(const BenchFile& file, BenchTable& table) {
    static bool measured = false;
    if (measured)
        return;
    measured = true;
    Error error;
    std::optional<QString> record;
    table.record(QStringLiteral("HashPassword (600,000 iterations)"), file.lines,
                 fastestMs(kRepeats, [&] {
                     record = HashPassword(QStringLiteral("correct horse"), &error);
                     if (!record)
                         qFatal("no record: %s", qPrintable(error.message));
                 }));
    table.record(QStringLiteral("CheckPassword against that record"), file.lines,
                 fastestMs(kRepeats, [&] {
                     if (!CheckPassword(QStringLiteral("correct horse"), *record).Matches)
                         qFatal("the record does not check");
                 }));
}

BenchRegistration security("password record", &passwordRecord);
} // namespace
