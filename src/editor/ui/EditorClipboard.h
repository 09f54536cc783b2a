#pragma once

#include <QByteArray>
#include <optional>

class QMimeData;

// The editor's text on the clipboard (and in its drags), held as the UTF-8 bytes the control
// gives: a million copied lines are not turned into UTF-16 until a reader asks for the text,
// and the editor takes its own text back without a conversion.

// Clipboard data for the control's text; rectangular as the control marks a column selection.
QMimeData* editorMimeData(const QByteArray& text, bool rectangular);
// The bytes that data made by editorMimeData() gives the control back: the same bytes, when
// a way through UTF-16 would leave them as they are (valid UTF-8, no byte order mark in front);
// otherwise nothing, and the control converts the text itself.
std::optional<QByteArray> editorBytes(const QMimeData* data, bool* rectangular);
// Whether data holds text that is not empty.
bool holdsText(const QMimeData* data);

// text as the control pastes it into a document whose line end is lineEnd: up to its first NUL,
// every CR, LF and CR LF made lineEnd. Unchanged (not copied) when it is so already.
QByteArray pastedText(QByteArray text, QByteArrayView lineEnd);
