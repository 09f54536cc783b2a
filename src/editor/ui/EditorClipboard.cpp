#include "EditorClipboard.h"

#include <QMimeData>

namespace {
const QString kTextPlain = QStringLiteral("text/plain");
// The formats with which the control marks a column selection.
const QString kRectangular = QStringLiteral("text/x-qscintilla-rectangular");
const QString kRectangularWindows = QStringLiteral("MSDEVColumnSelect");

const char* const kBom = "\xEF\xBB\xBF";

class EditorMimeData : public QMimeData {};
} // namespace

QMimeData* editorMimeData(const QByteArray& text, bool rectangular) {
    auto* data = new EditorMimeData;
    data->setData(kTextPlain, text);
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
