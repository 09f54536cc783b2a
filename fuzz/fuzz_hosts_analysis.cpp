// The analysis of any hosts file: no crash, no sanitizer report, no line break in a domain,
// and the quick examination of a line finds what the byte searches find.
#include "FuzzContext.h"
#include "hosts/HostsAnalysis.h"
#include "hosts/HostsLineRules.h"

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
    for (QByteArrayView line : lines.lines()) {
        if (line.isEmpty())
            continue;
        const std::string_view text(line.data(), size_t(line.size()));
        const HostsLineFinding quick = examineHostsLine(text);
        const HostsLineFinding bytewise = examineHostsLineBytewise(text);
        if (quick.kind != bytewise.kind || quick.text.data() != bytewise.text.data() ||
            quick.text.size() != bytewise.text.size())
            std::abort();
    }
    return 0;
}
