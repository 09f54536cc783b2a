// The editor's lines kept for the actions and the analysis (currentLines()): read out of the
// control once, then following the text's changes.
#include "HostsEditor.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {
// Bigger changes let the kept lines go rather than copying them in: a change of more bytes than
// this, or of more lines than this, or that moves the lines after it by more than a few (each
// move shifts the whole list below).
constexpr long kFollowedBytes = 1 << 20;
constexpr qsizetype kFollowedLines = 256;
constexpr qsizetype kFollowedShift = 8;
} // namespace

const TextLines& HostsEditor::currentLines() {
    if (!m_current) {
        // The split of the loaded text is most often done by now; otherwise it is waited for.
        m_current = m_split.isValid() ? m_split.result() : lines();
        m_split = {};
    }
    return *m_current;
}

void HostsEditor::keepCurrentLines(TextLines lines) {
    m_current = std::move(lines);
    m_split = {};
}

void HostsEditor::dropCurrentLines() {
    m_current.reset();
    // A split still under way ends on its own; its result is not taken.
    m_split = {};
    m_before = {};
}

void HostsEditor::splitLoaded(QByteArray text) {
    dropCurrentLines();
    if (text.isEmpty()) {
        m_current = TextLines();
        return;
    }
    m_split = QtConcurrent::run(
        [text = std::move(text)]() mutable { return TextLines::fromBytes(std::move(text)); });
}

void HostsEditor::changeLinesWith(const std::function<bool(TextLines&)>& change) {
    currentLines();
    TextLines lines = std::move(*m_current);
    m_current.reset();
    // The list as it is now, for the comparison afterwards, in memory that stays from one call
    // to the next: a list of millions of lines would otherwise take fresh memory each time.
    QList<QByteArrayView> before = std::move(m_before);
    before.resize(lines.size());
    std::copy(lines.lines().cbegin(), lines.lines().cend(), before.begin());
    if (change(lines))
        changeLines(before, lines);
    else
        keepCurrentLines(std::move(lines));
    m_before = std::move(before);
}

void HostsEditor::beforeChange(long length) {
    // A key typed never waits for the split: unfinished, it is let go and read again when
    // needed.
    if (length > kFollowedBytes || (m_split.isValid() && !m_split.isFinished()))
        dropCurrentLines();
    else if (m_split.isValid())
        currentLines(); // the split lines, to follow this change from
}

void HostsEditor::followChange(qsizetype first, qsizetype last, qsizetype lineCount) {
    if (!m_current)
        return;
    TextLines& kept = *m_current;
    if (SendScintilla(SCI_GETLENGTH) == 0) {
        kept = TextLines();
        return;
    }
    // The lines before first are as they were, and the lines after last are the old lines from
    // keptFrom on; first to last are the control's now.
    const qsizetype before = kept.size();
    const qsizetype keptFrom = before - (lineCount - 1 - last);
    const qsizetype oldSpan = keptFrom - first;
    const qsizetype newSpan = last - first + 1;
    const bool atEnd = keptFrom == before;
    if (before == 0 || first > before || oldSpan < 0 || newSpan > kFollowedLines ||
        (!atEnd && std::abs(newSpan - oldSpan) > kFollowedShift)) {
        dropCurrentLines();
        return;
    }
    auto lineText = [this](qsizetype line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // The line's bytes, as an address in the numeric result.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        const auto* data = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return QByteArrayView(data, end - start);
    };
    const qsizetype common = std::min(oldSpan, newSpan);
    for (qsizetype i = 0; i < common; ++i)
        kept.replace(first + i, lineText(first + i));
    for (qsizetype i = common; i < newSpan; ++i)
        kept.insert(first + i, lineText(first + i));
    for (qsizetype i = common; i < oldSpan; ++i)
        kept.removeAt(first + newSpan);
}
