// The editor control's text as bytes and lines: filling it, reading it, and the edits that
// the actions and the import make.
#include "HostsEditor.h"

namespace {

QByteArray joinRange(const TextLines& lines, qsizetype from, qsizetype to, bool finalEnd,
                     QByteArrayView lineEnd) {
    QByteArray out;
    for (qsizetype i = from; i < to; ++i) {
        out.append(lines.at(i));
        if (finalEnd || i + 1 < to)
            out.append(lineEnd);
    }
    return out;
}

// LF, the Linux convention, unless the text's first line end is CR LF.
bool readsAsCrLf(const QByteArray& content) {
    const qsizetype lf = content.indexOf('\n');
    return lf > 0 && content.at(lf - 1) == '\r';
}

} // namespace

QByteArray HostsEditor::joinLines(const TextLines& lines) const {
    return joinRange(lines, 0, lines.size(), false, lineEnd());
}

void HostsEditor::loadBytes(QByteArray content) {
    m_crLf = readsAsCrLf(content);
    setEolMode(m_crLf ? EolWindows : EolUnix);
    if (content.endsWith("\r\n"))
        content.chop(2);
    else if (content.endsWith('\n') || content.endsWith('\r'))
        content.chop(1);

    settleChanges();
    m_loading = true;
    // The history goes first, so that the change notifications already see it empty.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(content.size()), content.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_MARKERDELETEALL, -1);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    m_loading = false;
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
    // Every line of the control is a line, the last one too, even when it is empty: give it a
    // terminator so that splitting keeps it. A text ending in CR needs CR LF, since LF alone
    // would join that CR into one terminator.
    QByteArray bytes;
    bytes.reserve(length + 2);
    bytes.append(data, length);
    bytes.append(bytes.endsWith('\r') ? QByteArrayView("\r\n") : lineEnd());
    return TextLines::fromBytes(std::move(bytes));
}

int HostsEditor::lineCount() const {
    return SendScintilla(SCI_GETLENGTH) == 0 ? 0
                                             : static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

void HostsEditor::changeLines(const TextLines& wanted) {
    const TextLines current = lines();
    const qsizetype oldCount = current.size();
    const qsizetype newCount = wanted.size();
    qsizetype prefix = 0;
    while (prefix < oldCount && prefix < newCount && current.at(prefix) == wanted.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           current.at(oldCount - 1 - suffix) == wanted.at(newCount - 1 - suffix))
        ++suffix;
    const qsizetype oldEnd = oldCount - suffix;
    const qsizetype newEnd = newCount - suffix;
    if (prefix == oldEnd && prefix == newEnd)
        return;

    const QByteArrayView eol = HostsEditor::lineEnd();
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
        if (matched < newEnd && current.at(i) == wanted.at(matched))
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
                     joinRange(wanted, prefix, newEnd, true, eol));
    } else if (prefix < oldCount) {
        const QByteArray bytes = joinRange(wanted, prefix, newEnd, false, eol);
        const long from =
            (newEnd == prefix && prefix > 0) ? lineEnd(prefix - 1) : lineStart(prefix);
        replaceRange(from, SendScintilla(SCI_GETLENGTH), bytes);
    } else {
        QByteArray bytes = oldCount > 0 ? eol.toByteArray() : QByteArray();
        bytes.append(joinRange(wanted, prefix, newEnd, false, eol));
        appendBytes(bytes);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    settleChanges();
}

void HostsEditor::appendBytes(const QByteArray& bytes) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    settleChanges();
}
