/*
 * Splits a file's bytes into lines without copying them. Each line is a view into the kept data
 * block, and its terminator is stored in a parallel byte array. Lines inserted or replaced later
 * get blocks of their own. fromBytes scans LF-only data quickly and otherwise tells LF, CR LF and
 * lone CR apart, picking the most common one for new lines. walkPieces rebuilds the text, joining
 * runs of lines still in place in the file's block into single pieces; toBytes copies the pieces
 * and toPieces hands them out. readWholeFile reads a file with POSIX calls.
 */
#include "TextLines.h"

#include "HugePages.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// None gives an empty view, so nothing is written after the line.
QByteArrayView terminator(LineEnd end) {
    switch (end) {
    case LineEnd::LF:
        return "\n";
    case LineEnd::CRLF:
        return "\r\n";
    case LineEnd::CR:
        return "\r";
    case LineEnd::None:
        break;
    }
    return QByteArrayView("", 0);
}
} // namespace

// Empty data gives no lines. Any other data gives at least one line, which the count - 1 index
// below relies on.
TextLines TextLines::fromBytes(QByteArray data) {
    TextLines t;
    if (data.isEmpty())
        return t;
    const char* p = data.constData();
    const char* const end = p + data.size();
    // Room for lines of 16 bytes on average: hosts lines are longer, and room that is not
    // filled is never touched.
    reserveOnHugePages(t.m_lines, data.size() / 16 + 16);
    if (!std::memchr(p, '\r', size_t(end - p))) {
        // The usual file, LF only: every line ends with LF but perhaps the last.
        const char* lineStart = p;
#if defined(__SSE2__)
        // 64 bytes at a time: a bit for each LF, and a line for each bit.
        const __m128i lfs = _mm_set1_epi8('\n');
        // Sets one bit per LF in 16 bytes. Four calls fill 64 bits, bit i standing for byte p + i.
        const auto lfBits = [lfs](const char* at) {
            return uint64_t(unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), lfs))));
        };
        for (; end - p >= 64; p += 64) {
            uint64_t bits =
                lfBits(p) | lfBits(p + 16) << 16 | lfBits(p + 32) << 32 | lfBits(p + 48) << 48;
            // countr_zero gives the lowest LF still set, and bits &= bits - 1 clears it. With LFs
            // at offsets 5 and 20, two lines end there.
            for (; bits != 0; bits &= bits - 1) {
                const char* lf = p + std::countr_zero(bits);
                t.m_lines.append(QByteArrayView(lineStart, lf - lineStart));
                lineStart = lf + 1;
            }
        }
#endif
        while (lineStart < end) { // no LF between lineStart and p
            // When no LF is left, the last line runs to end and p goes past end, which stops the
            // loop. Data ending in LF adds no empty last line.
            auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = lf ? lf : end;
            t.m_lines.append(QByteArrayView(lineStart, stop - lineStart));
            lineStart = p = stop + 1;
        }
        const qsizetype count = t.m_lines.size();
        t.m_ends = byteArrayOnHugePages(count);
        std::memset(t.m_ends.data(), char(LineEnd::LF), size_t(count));
        // Only the last line can lack an LF. "a\nb" gives lines a and b, ending LF and None.
        if (!data.endsWith('\n')) // not back(), which would copy a shared or raw array
            t.m_ends[count - 1] = char(LineEnd::None);
        t.m_blocks.append(std::move(data));
        return t;
    }
    t.m_ends = byteArrayOnHugePages(data.size() / 16 + 16);
    t.m_ends.resize(0);
    qsizetype counts[4] = {};
    while (p < end) {
        auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        // The CR search stops at the LF, so "a\rb\n" gives "a" ending in CR, then "b" ending in
        // LF, while "a\r\n" gives "a" ending in CR LF.
        auto* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(stop - p)));
        LineEnd lineEnd;
        if (cr) { // a lone CR, or the CR of CR LF
            t.m_lines.append(QByteArrayView(p, cr - p));
            p = cr + 1;
            lineEnd = LineEnd::CR;
            if (p < end && *p == '\n') {
                ++p;
                lineEnd = LineEnd::CRLF;
            }
        } else {
            t.m_lines.append(QByteArrayView(p, stop - p));
            p = lf ? lf + 1 : end;
            lineEnd = lf ? LineEnd::LF : LineEnd::None;
        }
        t.m_ends.append(char(lineEnd));
        // counts is indexed by the LineEnd value, one slot per kind.
        ++counts[int(lineEnd)];
    }
    t.m_blocks.append(std::move(data));
    const qsizetype lf = counts[int(LineEnd::LF)], crlf = counts[int(LineEnd::CRLF)],
                    cr = counts[int(LineEnd::CR)];
    // The most common ending is used for new lines. Ties go to LF, then CR LF: two LF and two CR
    // LF give LF.
    t.m_newEnd = lf >= crlf && lf >= cr ? LineEnd::LF : crlf >= cr ? LineEnd::CRLF : LineEnd::CR;
    return t;
}

template <typename Piece> void TextLines::walkPieces(Piece piece) const {
    // Lines read from a file lie in its block, each followed by its terminator: a run of them
    // still in the block's order is one piece.
    uintptr_t fileBegin = 0, fileEnd = 0;
    if (!m_blocks.isEmpty()) {
        fileBegin = reinterpret_cast<uintptr_t>(m_blocks.first().constData());
        fileEnd = fileBegin + uintptr_t(m_blocks.first().size());
    }
    const char* runBegin = nullptr;
    const char* runEnd = nullptr;
    const qsizetype last = m_lines.size() - 1;
    LineEnd previous = LineEnd::None;
    for (qsizetype i = 0; i <= last; ++i) {
        const QByteArrayView line = m_lines.at(i);
        LineEnd end = LineEnd(m_ends.at(i));
        // Only a last, non-empty line may go without a terminator: an empty one would vanish.
        if (end == LineEnd::None && (i < last || line.isEmpty()))
            end = m_newEnd;
        // An empty line ended by LF after a lone CR would read back as one CR LF.
        if (end == LineEnd::LF && line.isEmpty() && previous == LineEnd::CR)
            end = LineEnd::CRLF;
        previous = end;
        const QByteArrayView ending = terminator(end);
        const uintptr_t at = reinterpret_cast<uintptr_t>(line.data());
        const uintptr_t stop = at + uintptr_t(line.size() + ending.size());
        // A line can join a run only if it lies in the file's block and the bytes after it there
        // equal its terminator. The bound check keeps those reads inside the block.
        if (at >= fileBegin && stop <= fileEnd && !ending.isEmpty() &&
            line.data()[line.size()] == ending[0] &&
            (ending.size() == 1 || line.data()[line.size() + 1] == ending[1])) {
            // A line that does not start where the run ends, because of reordering, removal or
            // replacement, closes the run and starts a new one.
            if (line.data() != runEnd) {
                if (runEnd != runBegin && !piece(QByteArrayView(runBegin, runEnd - runBegin)))
                    return;
                runBegin = line.data();
            }
            runEnd = line.data() + line.size() + ending.size();
            continue;
        }
        if (runEnd != runBegin && !piece(QByteArrayView(runBegin, runEnd - runBegin)))
            return;
        runBegin = runEnd = nullptr;
        // A line outside the block goes out as its own piece, then its terminator; empty parts are
        // skipped. A false from piece stops the walk.
        if ((!line.isEmpty() && !piece(line)) || (!ending.isEmpty() && !piece(ending)))
            return;
    }
    if (runEnd != runBegin)
        piece(QByteArrayView(runBegin, runEnd - runBegin));
}

QByteArray TextLines::toBytes() const {
    qsizetype total = 0;
    // No terminator is longer than two bytes, so this total bounds the output, which is then cut
    // to what was written.
    for (const QByteArrayView& l : m_lines)
        total += l.size() + 2;
    QByteArray out = byteArrayOnHugePages(total);
    char* to = out.data();
    walkPieces([&to](QByteArrayView piece) {
        std::memcpy(to, piece.data(), size_t(piece.size()));
        to += piece.size();
        return true;
    });
    out.resize(to - out.constData());
    return out;
}

// Collects pieces up to limit. When there are more, out is left unchanged and false is returned;
// no pieces gives true with an empty list.
bool TextLines::toPieces(QList<QByteArrayView>* out, qsizetype limit) const {
    QList<QByteArrayView> pieces;
    bool fits = true;
    walkPieces([&](QByteArrayView piece) {
        fits = pieces.size() < limit;
        if (fits)
            pieces.append(piece);
        return fits;
    });
    if (fits)
        *out = std::move(pieces);
    return fits;
}

// A line holding CR or LF would read back as more lines, so insert and replace refuse it.
bool TextLines::holdsLineBreak(QByteArrayView line) {
    return line.indexOf('\n') >= 0 || line.indexOf('\r') >= 0;
}

// Copies the line into a new block. The view points at the block's own heap data, which stays
// where it is while the list of blocks grows.
QByteArrayView TextLines::store(QByteArrayView line) {
    m_blocks.append(QByteArray(line.data(), line.size()));
    const QByteArray& b = m_blocks.last();
    return QByteArrayView(b.constData(), b.size());
}

bool TextLines::append(QByteArrayView line) {
    return insert(m_lines.size(), line);
}

bool TextLines::insert(qsizetype i, QByteArrayView line) {
    if (holdsLineBreak(line))
        return false;
    m_lines.insert(i, store(line));
    // A new line gets the ending chosen for new lines; replace keeps the line's old ending.
    m_ends.insert(i, char(m_newEnd));
    return true;
}

bool TextLines::replace(qsizetype i, QByteArrayView line) {
    if (holdsLineBreak(line))
        return false;
    m_lines[i] = store(line);
    return true;
}

void TextLines::removeAt(qsizetype i) {
    // The line's block is kept until clear.
    m_lines.removeAt(i);
    m_ends.remove(i, 1);
}

void TextLines::clear() {
    m_lines.clear();
    m_ends.clear();
    m_blocks.clear();
    m_newEnd = LineEnd::LF;
}

// Equal when the sizes match and each at(i) compares equal in order; the first difference stops
// the loop.
bool operator==(const TextLines& a, const TextLines& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString& path, Error* error) {
    const QByteArray native = path.toLocal8Bit();
    // O_CLOEXEC keeps the descriptor out of programs started later.
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errorFromErrno(ErrorKind::EFOpenError, errno);
        return std::nullopt;
    }
    struct stat st {};
    // Opening a folder read-only can succeed, so folders are caught here and reported as EISDIR.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        if (error)
            *error = errorFromErrno(ErrorKind::EFOpenError, err);
        return std::nullopt;
    }
    // One byte more than the file, so reaching its end does not double the buffer.
    const qsizetype capacity = st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096;
    QByteArray data = byteArrayOnHugePages(capacity);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0) {
            // An interrupted read is retried. Other read errors close the file and report
            // EReadError; error may be null.
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            if (error)
                *error = errorFromErrno(ErrorKind::EReadError, err);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += n;
    }
    ::close(fd);
    data.resize(used);
    return data;
}

std::optional<TextLines> readTextFile(const QString& path, Error* error) {
    std::optional<QByteArray> data = readWholeFile(path, error);
    if (!data)
        return std::nullopt;
    return TextLines::fromBytes(std::move(*data));
}
