// Lines keep every byte and every terminator: splitting and joining gives the input back, and
// no edit can put a line break into a line.
#include "core/TextLines.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TextLines lines = TextLines::fromBytes(bytes);
    if (lines.toBytes() != bytes)
        std::abort();
    for (QByteArrayView line : lines.lines()) {
        if (TextLines::holdsLineBreak(line))
            std::abort();
    }
    const qsizetype count = lines.size();
    if (lines.append(bytes) == TextLines::holdsLineBreak(bytes))
        std::abort();
    if (lines.size() != count + (TextLines::holdsLineBreak(bytes) ? 0 : 1))
        std::abort();
    // The result is read back as the same lines.
    if (!(TextLines::fromBytes(lines.toBytes()) == lines))
        std::abort();
    return 0;
}
