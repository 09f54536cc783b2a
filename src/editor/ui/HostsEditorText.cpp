// The editor control's text as bytes and lines: filling it, reading it, and the edits that
// the actions and the import make.
#include "HostsEditor.h"

#include <QScopeGuard>

namespace {

constexpr qsizetype kTypingRoom = 1 << 20;

QByteArray joinLines(const TextLines& lines, qsizetype from, qsizetype to, bool finalEnd,
                     QByteArrayView lineBreak) {
    QByteArray out;
    for (qsizetype i = from; i < to; ++i) {
        out.append(lines.at(i));
        if (finalEnd || i + 1 < to)
            out.append(lineBreak);
    }
    return out;
}

// The style of the first line end in content: CR LF or LF (also for a text without one).
QByteArray firstLineBreak(const QByteArray& content) {
    const qsizetype lf = content.indexOf('\n');
    return lf > 0 && content.at(lf - 1) == '\r' ? QByteArrayLiteral("\r\n")
                                                : QByteArrayLiteral("\n");
}

// Lines of a list and of its changed copy mostly share their bytes: those are equal at once.
bool sameLine(QByteArrayView a, QByteArrayView b) {
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}

} // namespace

void HostsEditor::loadBytes(QByteArray content) {
    m_lineBreak = firstLineBreak(content);
    if (content.endsWith("\r\n"))
        m_finalEnd = QByteArrayLiteral("\r\n");
    else if (content.endsWith('\n'))
        m_finalEnd = QByteArrayLiteral("\n");
    else if (content.endsWith('\r'))
        m_finalEnd = QByteArrayLiteral("\r");
    else
        m_finalEnd.clear();
    // The control's text has no terminator after its last line; content keeps it.
    const QByteArrayView text(content.constData(), content.size() - m_finalEnd.size());
    dropCurrentLines();
    // Text typed into an empty file ends with a line end, as text files do.
    if (text.isEmpty() && m_finalEnd.isEmpty())
        m_finalEnd = m_lineBreak;
    SendScintilla(SCI_SETEOLMODE, m_lineBreak.size() == 2 ? SC_EOL_CRLF : SC_EOL_LF);

    settleChanges();
    m_loading = true;
    // The history goes first, so that the change notifications already see it empty.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // Room for typing after the text: otherwise the control enlarges its buffer within the
    // first keys typed, copying the whole text (a pause of a second at five million lines).
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text.size() + kTypingRoom));
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    m_changes.reset(SendScintilla(SCI_GETLINECOUNT));
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    m_loading = false;
    // The control took a copy; this one, split as lines() splits the control's text, becomes
    // currentLines(). Left as it is, it may share its bytes with the hosts list.
    splitLoaded(text.isEmpty() ? QByteArray() : std::move(content));
    viewport()->update(changeColumn());
    fitLineNumbers();
    emit textEdited();
}

void HostsEditor::loadLines(const TextLines& lines) {
    loadBytes(lines.toBytes());
}

QByteArray HostsEditor::textBytes() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

TextLines HostsEditor::lines() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0)
        return {};
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    QByteArray bytes;
    bytes.reserve(length + 2);
    bytes.append(data, length);
    return linesOf(std::move(bytes));
}

QByteArrayView HostsEditor::lastLineEnd(QByteArrayView text) const {
    // The last line gets back the terminator it had in the file, or none. Every line of the
    // control is a line, the last one too, even when it is empty: such a line needs a
    // terminator so that splitting keeps it. A text ending in CR needs CR LF, since LF alone
    // would join that CR into one terminator.
    const bool emptyLast = text.endsWith('\n') || text.endsWith('\r');
    QByteArrayView end = m_finalEnd;
    if (end.isEmpty() && emptyLast)
        end = m_lineBreak;
    if (text.endsWith('\r') && end == QByteArrayView("\n"))
        end = "\r\n";
    return end;
}

TextLines HostsEditor::linesOf(QByteArray bytes) const {
    if (bytes.isEmpty())
        return {};
    bytes.append(lastLineEnd(bytes));
    return TextLines::fromBytes(std::move(bytes));
}

void HostsEditor::useLinesInPlace(const std::function<void(const TextLines&)>& use) {
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0) {
        use(TextLines());
        return;
    }
    // All of the text lies in one piece now, and stays there while nothing changes it.
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const QByteArrayView text(data, length);
    // Split as lines() splits the text with its last line's terminator after it.
    TextLines lines = TextLines::fromBytes(QByteArray::fromRawData(data, length));
    const QByteArrayView end = lastLineEnd(text);
    if (text.endsWith('\n') || text.endsWith('\r'))
        lines.append(QByteArrayView(""));
    if (end == QByteArrayView("\n"))
        lines.setLineEnd(lines.size() - 1, LineEnd::LF);
    else if (end == QByteArrayView("\r\n"))
        lines.setLineEnd(lines.size() - 1, LineEnd::CRLF);
    else if (end == QByteArrayView("\r"))
        lines.setLineEnd(lines.size() - 1, LineEnd::CR);
    // Events that run meanwhile (a status shown) cannot move the text away under the lines.
    const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
    SendScintilla(SCI_SETREADONLY, 1UL);
    const auto restore = qScopeGuard([&] { SendScintilla(SCI_SETREADONLY, readOnly ? 1UL : 0UL); });
    use(lines);
}

QByteArray HostsEditor::joined(const TextLines& lines) const {
    return joinLines(lines, 0, lines.size(), false, m_lineBreak);
}

int HostsEditor::lineCount() const {
    return SendScintilla(SCI_GETLENGTH) == 0 ? 0
                                             : static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

void HostsEditor::changeLines(const QList<QByteArrayView>& current, const TextLines& wanted) {
    const qsizetype oldCount = current.size();
    const qsizetype newCount = wanted.size();
    qsizetype prefix = 0;
    while (prefix < oldCount && prefix < newCount &&
           sameLine(current.at(prefix), wanted.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           sameLine(current.at(oldCount - 1 - suffix), wanted.at(newCount - 1 - suffix)))
        ++suffix;
    const qsizetype oldEnd = oldCount - suffix;
    const qsizetype newEnd = newCount - suffix;
    // current may be currentLines() itself: what replaces it is kept aside.
    TextLines result = wanted;
    if (prefix == oldEnd && prefix == newEnd) {
        keepCurrentLines(std::move(result));
        return;
    }
    m_changingLines = true;

    auto lineStart = [this](qsizetype line) {
        return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    auto lineEnd = [this](qsizetype line) {
        return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    };
    auto replaceRange = [this](long from, long to, const QByteArray& bytes) {
        SendScintilla(SCI_SETTARGETRANGE, from, to);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    };
    // Removes the lines [from, to) with their line ends.
    auto removeLines = [&](qsizetype from, qsizetype to) {
        if (to < oldCount)
            replaceRange(lineStart(from), lineStart(to), {});
        else if (from > 0)
            replaceRange(lineEnd(from - 1), SendScintilla(SCI_GETLENGTH), {});
        else
            replaceRange(0, SendScintilla(SCI_GETLENGTH), {});
    };

    // The actions remove scattered lines or append some at the end. Removals are done line run
    // by line run, so the history holds only what was removed, not the text between.
    qsizetype matched = prefix;
    QList<qsizetype> removed;
    for (qsizetype i = prefix; i < oldEnd; ++i) {
        if (matched < newEnd && sameLine(current.at(i), wanted.at(matched)))
            ++matched;
        else
            removed.append(i);
    }

    SendScintilla(SCI_BEGINUNDOACTION);
    if (matched == newEnd) {
        for (qsizetype k = removed.size() - 1; k >= 0;) {
            qsizetype first = k;
            while (first > 0 && removed.at(first - 1) == removed.at(first) - 1)
                --first;
            removeLines(removed.at(first), removed.at(k) + 1);
            k = first - 1;
        }
    } else if (oldEnd < oldCount) {
        replaceRange(lineStart(prefix), lineStart(oldEnd),
                     joinLines(wanted, prefix, newEnd, true, m_lineBreak));
    } else if (prefix < oldCount) {
        const QByteArray bytes = joinLines(wanted, prefix, newEnd, false, m_lineBreak);
        const long from =
            (newEnd == prefix && prefix > 0) ? lineEnd(prefix - 1) : lineStart(prefix);
        replaceRange(from, SendScintilla(SCI_GETLENGTH), bytes);
    } else {
        QByteArray bytes = oldCount > 0 ? m_lineBreak : QByteArray();
        bytes.append(joinLines(wanted, prefix, newEnd, false, m_lineBreak));
        appendBytes(bytes);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    settleChanges();
    m_changingLines = false;
    keepCurrentLines(std::move(result));
}

void HostsEditor::appendBytes(const QByteArray& bytes) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    settleChanges();
}
