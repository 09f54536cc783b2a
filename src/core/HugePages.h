#pragma once

#include <QByteArray>
#include <QList>

// Big arrays (a hosts file's bytes, its line array, the analysis's lists) are most of what a
// big file costs, and every page of them is touched once per load. Where the system hands out
// huge pages on request (transparent huge pages in "madvise" mode), one page fault maps 2 MB
// instead of 4 KB, and reading the array afterwards takes far fewer page-table entries: on a
// virtual machine that makes a new array of tens of megabytes several times cheaper to fill.
// Arrays under 2 MB are left as they are; where huge pages are off, nothing changes.

// Elements of elementSize bytes to allocate for at least count of them: for a big array the
// count is rounded up so that the block, with the allocator's few bytes of bookkeeping, fills
// whole huge pages (the system then places it on a huge-page boundary).
qsizetype hugePageCapacity(qsizetype count, qsizetype elementSize);
// Asks for huge pages for the memory of [data, data + bytes), a block of its own, before it is
// touched. Big ranges only; failures are ignored (the memory then stays as it was).
void adviseHugePages(const void* data, qsizetype bytes);

// An empty list with room for at least count elements, on huge pages when that is big.
template <typename T> void reserveOnHugePages(QList<T>& list, qsizetype count) {
    if (list.capacity() >= count)
        return;
    const qsizetype capacity = hugePageCapacity(count, qsizetype(sizeof(T)));
    list.reserve(capacity);
    adviseHugePages(list.constData(), list.capacity() * qsizetype(sizeof(T)));
}

// A byte array of size bytes, not initialised, on huge pages when that is big.
QByteArray byteArrayOnHugePages(qsizetype size);
