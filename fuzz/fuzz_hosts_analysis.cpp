// The analysis of any hosts file: no crash, no sanitizer report, no line break in a domain.
#include "FuzzContext.h"
#include "hosts/HostsAnalysis.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CoreFixture& f = fuzzContext();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextLines lines = TextLines::fromBytes(bytes);
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    for (const DomainList* list : {&lists.blocked, &lists.boosted}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (TextLines::holdsLineBreak(list->at(i)))
                std::abort();
        }
    }
    return 0;
}
