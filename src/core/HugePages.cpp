#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr qsizetype kHugePage = qsizetype(2) << 20;
// Room for what the allocator and the array header add to a block (a few dozen bytes).
constexpr qsizetype kBookkeeping = 4096;
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25; // Linux 6.1; older kernels refuse it, and nothing changes
#endif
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
    const uintptr_t intoPage = reinterpret_cast<uintptr_t>(data) & (page - 1);
    char* const begin = const_cast<char*>(static_cast<const char*>(data)) - intoPage;
    const size_t length = (intoPage + size_t(bytes) + page - 1) & ~(page - 1);
    if (madvise(begin, length, MADV_HUGEPAGE) != 0)
        return;
    // The allocator has already written its bookkeeping on the first page, which was mapped
    // as a small page then: the rest of that first 2 MB would follow as 512 small pages. When
    // the block starts on a huge-page boundary, that first 2 MB is made one huge page now.
    if (reinterpret_cast<uintptr_t>(begin) % uintptr_t(kHugePage) == 0 &&
        length >= size_t(kHugePage))
        madvise(begin, size_t(kHugePage), kCollapse);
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
