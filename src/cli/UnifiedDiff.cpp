/*
 * Builds a unified diff of two byte buffers. Both are split into LF-ended lines and the common
 * head and tail are trimmed. The changed middle becomes a list of Change blocks: first by a cheap
 * subsequence check, then by a bounded Myers search, and failing both as one replaced block. The
 * blocks are then grouped into hunks with up to three lines of context, and a line without a final
 * LF gets the no-newline marker.
 */
#include "UnifiedDiff.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
using Lines = std::vector<QByteArrayView>;

constexpr qsizetype kContext = 3;
// Beyond this much work or this many edits the changed middle is shown as one replaced block:
// still a correct diff, only not the shortest.
constexpr double kMaxWork = 5e7;
constexpr qsizetype kMaxEdits = 1500;

// Each line keeps its LF and any CR before it, and a last line without LF is kept as it is. Empty
// input gives no lines. The views point into data, which must outlive them.
Lines splitLines(const QByteArray& data) {
    Lines lines;
    const char* p = data.constData();
    const char* const end = p + data.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf + 1 : end;
        lines.emplace_back(p, stop - p);
        p = stop;
    }
    return lines;
}

// A changed block: lines [aBegin, aEnd) of before are replaced by [bBegin, bEnd) of after.
struct Change {
    qsizetype aBegin, aEnd, bBegin, bEnd;
};

// Changes between a[a0, a1) and b[b0, b1) when one is a subsequence of the other (only lines
// removed, or only lines added: what the domain actions do). False otherwise.
bool subsequenceChanges(const Lines& a, qsizetype a0, qsizetype a1, const Lines& b, qsizetype b0,
                        qsizetype b1, std::vector<Change>& out) {
    // The longer side is scanned and each line of the shorter side is matched at its earliest
    // equal line. On equal lengths, a is taken as the longer.
    const bool removal = a1 - a0 >= b1 - b0;
    const Lines& big = removal ? a : b;
    const Lines& small = removal ? b : a;
    qsizetype i = removal ? a0 : b0, iEnd = removal ? a1 : b1;
    qsizetype j = removal ? b0 : a0, jEnd = removal ? b1 : a1;
    std::vector<Change> changes;
    while (i < iEnd) {
        if (j < jEnd && big[size_t(i)] == small[size_t(j)]) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype start = i;
        while (i < iEnd && !(j < jEnd && big[size_t(i)] == small[size_t(j)]))
            ++i;
        // Each run of unmatched lines of the longer side becomes a pure removal, or a pure
        // insertion, at the current position in the shorter side.
        changes.push_back(removal ? Change{start, i, j, j} : Change{j, j, start, i});
    }
    // Lines of the shorter side left unmatched mean it is not a subsequence, and out is left
    // untouched.
    if (j != jEnd)
        return false;
    out.insert(out.end(), changes.begin(), changes.end());
    return true;
}

// Myers' shortest edit script on a[a0, a1) and b[b0, b1); false when it would cost too much.
bool myersChanges(const Lines& a, qsizetype a0, qsizetype a1, const Lines& b, qsizetype b0,
                  qsizetype b1, std::vector<Change>& out) {
    const qsizetype n = a1 - a0, m = b1 - b0;
    // Depth is capped by the total length, by kMaxEdits and by the work budget. For example, with
    // n + m = 100000, 5e7 / 100001 gives a depth of 499.
    const qsizetype maxD = std::min({n + m, kMaxEdits, qsizetype(kMaxWork / double(n + m + 1))});
    const qsizetype offset = maxD + 1;
    // v[offset + k] holds the furthest x reached on diagonal k = x - y, and offset keeps k from
    // -maxD-1 to maxD+1 inside the vector. trace keeps a copy of v from before each round, for the
    // walk back.
    std::vector<qsizetype> v(size_t(2 * offset + 1), 0);
    std::vector<std::vector<qsizetype>> trace;
    qsizetype found = -1;
    for (qsizetype d = 0; d <= maxD && found < 0; ++d) {
        trace.push_back(v);
        for (qsizetype k = -d; k <= d; k += 2) {
            // Step down (an insertion) from diagonal k + 1, or right (a deletion) from k - 1,
            // whichever reached further; then follow the equal lines.
            qsizetype x =
                (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                    ? v[size_t(offset + k + 1)]
                    : v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[size_t(a0 + x)] == b[size_t(b0 + y)]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    // Walk back from the end, collecting single-line steps, then merge them into blocks.
    std::vector<Change> steps;
    qsizetype x = n, y = m;
    for (qsizetype d = found; d > 0; --d) {
        const std::vector<qsizetype>& pv = trace[size_t(d)];
        // Repeats round d's choice on the saved v to find the diagonal the path came from and the
        // point where this step began.
        const qsizetype k = x - y;
        const bool down =
            k == -d || (k != d && pv[size_t(offset + k - 1)] < pv[size_t(offset + k + 1)]);
        const qsizetype pk = down ? k + 1 : k - 1;
        const qsizetype px = pv[size_t(offset + pk)];
        const qsizetype py = px - pk;
        // Snake back to the end of the step.
        while (x > px + (down ? 0 : 1) && y > py + (down ? 1 : 0)) {
            --x;
            --y;
        }
        // A down step inserts line py of b before line x of a; a right step deletes line px of a.
        if (down)
            steps.push_back({a0 + x, a0 + x, b0 + py, b0 + py + 1});
        else
            steps.push_back({a0 + px, a0 + px + 1, b0 + y, b0 + y});
        x = px;
        y = py;
    }
    std::reverse(steps.begin(), steps.end());
    for (const Change& s : steps) {
        if (!out.empty() && out.back().aEnd == s.aBegin && out.back().bEnd == s.bBegin) {
            out.back().aEnd = s.aEnd;
            out.back().bEnd = s.bEnd;
        } else {
            out.push_back(s);
        }
    }
    return true;
}

// Hunk ranges are 1-based, and an empty range names the line before it. With begin 4: count 0
// gives "4,0", count 1 gives "5", count 3 gives "5,3".
QByteArray range(qsizetype begin, qsizetype count) {
    QByteArray text = QByteArray::number(count == 0 ? begin : begin + 1);
    if (count != 1)
        text += ',' + QByteArray::number(count);
    return text;
}

void appendLine(QByteArray& out, char prefix, QByteArrayView line) {
    out.append(prefix);
    out.append(line);
    if (!line.endsWith('\n'))
        out.append("\n\\ No newline at end of file\n");
}
} // namespace

QByteArray unifiedDiff(const QByteArray& before, const QByteArray& after, const QByteArray& label) {
    if (before == after)
        return QByteArray();
    const Lines a = splitLines(before);
    const Lines b = splitLines(after);
    const qsizetype na = qsizetype(a.size()), nb = qsizetype(b.size());
    qsizetype head = 0;
    while (head < na && head < nb && a[size_t(head)] == b[size_t(head)])
        ++head;
    qsizetype tail = 0;
    // The tail stops short of the head. With before a,b and after a,b,b, the head takes two lines
    // and the tail none, leaving the insertion of the third line.
    while (tail < na - head && tail < nb - head &&
           a[size_t(na - 1 - tail)] == b[size_t(nb - 1 - tail)])
        ++tail;

    std::vector<Change> changes;
    const qsizetype a1 = na - tail, b1 = nb - tail;
    // When one side of the middle is empty, the single replaced block is already exact, so both
    // searches are skipped.
    if (head == a1 || head == b1 || !subsequenceChanges(a, head, a1, b, head, b1, changes)) {
        if (head == a1 || head == b1 || !myersChanges(a, head, a1, b, head, b1, changes))
            changes.assign(1, Change{head, a1, head, b1});
    }

    QByteArray out = "--- " + label + "\n+++ " + label + "\n";
    for (size_t first = 0; first < changes.size();) {
        size_t last = first;
        // Changes at most six lines apart (twice the context) share one hunk, since their context
        // lines would touch or overlap.
        while (last + 1 < changes.size() &&
               changes[last + 1].aBegin - changes[last].aEnd <= 2 * kContext)
            ++last;
        // Context is clipped at the file's start and end. Context lines are equal on both sides,
        // so b's bounds shift by the same amounts as a's.
        const qsizetype before0 = std::min(kContext, changes[first].aBegin);
        const qsizetype after0 = std::min(kContext, na - changes[last].aEnd);
        const qsizetype aBegin = changes[first].aBegin - before0;
        const qsizetype bBegin = changes[first].bBegin - before0;
        const qsizetype aEnd = changes[last].aEnd + after0;
        const qsizetype bEnd = changes[last].bEnd + after0;
        out +=
            "@@ -" + range(aBegin, aEnd - aBegin) + " +" + range(bBegin, bEnd - bBegin) + " @@\n";
        // at walks through a over the hunk, printing the unchanged lines before and between blocks
        // as context.
        qsizetype at = aBegin;
        for (size_t c = first; c <= last; ++c) {
            for (; at < changes[c].aBegin; ++at)
                appendLine(out, ' ', a[size_t(at)]);
            for (qsizetype i = changes[c].aBegin; i < changes[c].aEnd; ++i)
                appendLine(out, '-', a[size_t(i)]);
            for (qsizetype j = changes[c].bBegin; j < changes[c].bEnd; ++j)
                appendLine(out, '+', b[size_t(j)]);
            at = changes[c].aEnd;
        }
        for (; at < aEnd; ++at)
            appendLine(out, ' ', a[size_t(at)]);
        first = last + 1;
    }
    return out;
}
