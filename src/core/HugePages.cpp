#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr qsizetype kHugePage = qsizetype(2) << 20;
// More than the allocator and the array header add to a block, and a whole small page.
constexpr qsizetype kBookkeeping = 4096;
} // namespace

qsizetype hugePageCapacity(qsizetype count, qsizetype elementSize) {
    const qsizetype bytes = count * elementSize;
    if (bytes < kHugePage)
        return count;
    const qsizetype block = (bytes + kBookkeeping + kHugePage - 1) / kHugePage * kHugePage;
    return (block - kBookkeeping) / elementSize;
}

void adviseHugePages(const void* data, qsizetype bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kHugePage)
        return;
    // Outward to whole pages: the first and last page hold the allocator's bookkeeping of this
    // block, and a huge page can only start where the advised range does.
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    const uintptr_t end =
        (reinterpret_cast<uintptr_t>(data) + uintptr_t(bytes) + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

QByteArray byteArrayOnHugePages(qsizetype size) {
    QByteArray bytes;
    bytes.reserve(hugePageCapacity(size, 1));
    adviseHugePages(bytes.constData(), bytes.capacity());
    bytes.resize(size);
    return bytes;
}
