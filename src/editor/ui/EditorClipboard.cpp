/*
 * Carries the editor's UTF-8 bytes through the clipboard and back without a pass through UTF-16.
 * editorMimeData wraps them in a private QMimeData subclass. editorBytes and holdsText recognise
 * that subclass by dynamic_cast and read its raw bytes; for any other data they fall back to Qt's
 * text handling. pastedText then rewrites the line ends for the target document.
 */
#include "EditorClipboard.h"

#include <QMimeData>

namespace {
const QString kTextPlain = QStringLiteral("text/plain");
// The formats with which the control marks a column selection.
const QString kRectangular = QStringLiteral("text/x-qscintilla-rectangular");
const QString kRectangularWindows = QStringLiteral("MSDEVColumnSelect");

const char* const kBom = "\xEF\xBB\xBF";

// An empty marker type: only its dynamic type matters, so data that another program or any other
// QMimeData put on the clipboard never passes the dynamic_cast checks below.
class EditorMimeData : public QMimeData {};
} // namespace

QMimeData* editorMimeData(const QByteArray& text, bool rectangular) {
    auto* data = new EditorMimeData;
    data->setData(kTextPlain, text);
    // This format carries no bytes; readers only test whether it is present.
    if (rectangular)
        data->setData(kRectangular, QByteArray());
    return data;
}

std::optional<QByteArray> editorBytes(const QMimeData* data, bool* rectangular) {
    if (!dynamic_cast<const EditorMimeData*>(data))
        return std::nullopt;
    QByteArray bytes = data->data(kTextPlain);
    if (!bytes.isValidUtf8() || bytes.startsWith(kBom))
        return std::nullopt;
    *rectangular = data->hasFormat(kRectangularWindows) || data->hasFormat(kRectangular);
    return bytes;
}

bool holdsText(const QMimeData* data) {
    if (!data)
        return false;
    // The editor's own bytes are text when there are any: only a byte order mark in front
    // goes on the way to UTF-16.
    if (dynamic_cast<const EditorMimeData*>(data) && !data->data(kTextPlain).startsWith(kBom))
        return !data->data(kTextPlain).isEmpty();
    return data->hasText() && !data->text().isEmpty();
}

QByteArray pastedText(QByteArray text, QByteArrayView lineEnd) {
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    const char* const data = text.constData();
    const qsizetype size = text.size();
    // The first line end that is not lineEnd already.
    qsizetype from = 0;
    // Skips the leading part whose line ends already equal lineEnd. With lineEnd CR LF and text
    // "a\r\nb\nc", from stops at 4 on the lone LF, so the first four bytes are copied unchanged
    // and the result is "a\r\nb\r\nc". When every line end matches, text itself is returned.
    for (;; ++from) {
        while (from < size && data[from] != '\r' && data[from] != '\n')
            ++from;
        if (from == size)
            return text;
        const qsizetype length =
            data[from] == '\r' && from + 1 < size && data[from + 1] == '\n' ? 2 : 1;
        if (QByteArrayView(data + from, length) != lineEnd)
            break;
        from += length - 1;
    }
    QByteArray out;
    // An eighth more room for line ends that grow, as LF does when it becomes CR LF.
    out.reserve(size + size / 8);
    out.append(data, from);
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n') {
            out.append(data[i]);
            continue;
        }
        out.append(lineEnd);
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
    }
    return out;
}
