#pragma once

#include "core/TextLines.h"

#include <QDialog>

class QLineEdit;
class QListView;
class TextLinesModel;

// A read-only window over a list of lines: one row per line, drawn only when visible, so a
// list of a million lines opens at once and costs no copy of its text. Ctrl+F finds a text
// (ASCII letter case ignored) from the current row on, wrapping at the end; Ctrl+C copies the
// selected lines, LF-separated.
class LinesViewer : public QDialog {
    Q_OBJECT
public:
    explicit LinesViewer(TextLines lines, QWidget* parent = nullptr);
    // The text that stands in the find box while it is empty.
    void setFindHint(const QString& hint);

    // Selects the next line from the current one (exclusive) holding text, wrapping around;
    // false when no line holds it.
    bool findNext(const QString& text);
    // The selected lines in line order, each followed by LF but the last.
    QByteArray selectedText() const;
    void copySelection() const;

    QListView* view() const { return m_view; }

private:
    TextLinesModel* m_model;
    QListView* m_view;
    QLineEdit* m_find;
};
