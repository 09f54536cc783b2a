// Every action on any copy with any typed name: no line break ever enters the lines, a refused
// name changes nothing, and block then unblock of a new host name gives the copy back.
// Input: the action byte, the name, a NUL, the copy's bytes.
#include "FuzzContext.h"
#include "hosts/DomainActions.h"
#include "hosts/HostName.h"
#include "hosts/HostsAnalysis.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    CoreFixture& f = fuzzContext();
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    const qsizetype split = input.indexOf('\0');
    const QByteArray name = split < 0 ? input : input.left(split);
    const QByteArray file = split < 0 ? QByteArray() : input.mid(split + 1);
    const auto action = DomainAction(1 + data[0] % 4);
    const auto target = data[0] & 0x10 ? LinesSource::EditorLines : LinesSource::HostsList;

    TextLines lines = TextLines::fromBytes(file);
    const TextLines before = lines;
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    const AddressLookup lookup = [](AppContext&, QByteArrayView) {
        return std::optional<QByteArray>("192.0.2.1");
    };
    const ActionOutcome outcome = MakeAction(f.ctx, name, action, target, lines, lists, lookup);
    for (QByteArrayView line : lines.lines()) {
        if (TextLines::holdsLineBreak(line) || (line.contains('\0') && !file.contains('\0')))
            std::abort();
    }
    if (outcome == ActionOutcome::BadName && !(lines == before))
        std::abort();
    if (outcome == ActionOutcome::BadName && hostNameForFile(name))
        std::abort();

    // Block then unblock of a name the copy does not mention restores the copy exactly.
    const std::optional<QByteArray> host = hostNameForFile(name);
    if (host && !file.contains(*host) && !before.isEmpty() && !before.last().isEmpty()) {
        TextLines copy = before;
        DomainLists none;
        if (MakeAction(f.ctx, name, DomainAction::Block, target, copy, none, lookup) !=
            ActionOutcome::Done)
            std::abort();
        MakeAction(f.ctx, name, DomainAction::Unblock, target, copy, none, lookup);
        if (!(copy == before))
            std::abort();
    }
    return 0;
}
