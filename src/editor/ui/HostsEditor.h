#pragma once

#include "LineChanges.h"
#include "core/TextLines.h"

#include <QByteArray>
#include <QFuture>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <optional>

class QsciLexerBash;

// The editor control (synMemo): the hosts file's text as the user edits it, with line numbers,
// a change column and a folding column.
//
// The text is kept as bytes: it goes into and out of the control without any conversion to
// QString, so bytes that are not valid UTF-8 come back exactly as they went in. The control
// shows such bytes as it shows any undecodable byte.
//
// The change column marks the lines changed since the text was filled in; after a save the
// marked lines are shown as saved until they change again. The editor keeps that state itself
// (LineChanges) and draws the column's marks for the lines on screen.
//
// A million-line file must stay pleasant to type in. The control's own accessibility support
// counts every character from the start of the text on each change and each caret move, so
// the control listens only to the notifications sent before a change (which that support
// ignores) and completes its bookkeeping once the change is done; and, unless a screen reader
// is running, the control is described to accessibility as a plain editable widget.
class HostsEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit HostsEditor(QWidget* parent = nullptr);

    // Replaces the whole text with file content (any line ends; one terminator at the end is
    // not a line of its own). Clears the undo history and the change column.
    void loadBytes(QByteArray content);
    // Replaces the whole text with lines, as loadBytes does.
    void loadLines(const TextLines& lines);
    // The text exactly as the control holds it.
    QByteArray textBytes() const;
    // The editor's lines: the text split at its line ends. An empty text has no lines.
    TextLines lines() const;
    // Runs use with lines() read in place: the lines point into the control's own text, which
    // the control keeps as it is (refusing changes) until use returns. No copy of a big text.
    void useLinesInPlace(const std::function<void(const TextLines&)>& use);
    int lineCount() const;
    // The editor's lines for the actions and the analysis: line for line the text of lines()
    // (only the terminators may differ). They are kept from one call to the next and follow the
    // small changes of the text (typing), so that actions and edits read the text out of the
    // control once; a big change (a paste of many lines, say) lets them go until asked again.
    // A filled-in text is split into them on another thread while the window goes on.
    const TextLines& currentLines();
    // Lets change edit currentLines() in place; when change returns true, edits the text so
    // that it holds what change left, changing only the lines that differ, as one step of the
    // undo history. The lines are not copied for change: only their list, into memory kept
    // from one call to the next.
    void changeLinesWith(const std::function<bool(TextLines&)>& change);
    // Appends bytes at the very end as one step of the undo history.
    void appendBytes(const QByteArray& bytes);
    // The line end the loaded text uses (LF unless it was read with CR LF); lines the program
    // adds use it too, so a file keeps one style.
    QByteArrayView lineBreak() const { return m_lineBreak; }
    // Lines joined with lineBreak(), without a line end after the last.
    QByteArray joined(const TextLines& lines) const;

    // The lines marked as changed become marked as saved.
    void markChangesSaved();
    // State of a line in the change column: 0 none, 1 changed, 2 saved.
    int changeState(int line);
    // Completes the bookkeeping of the last change of the text (the change column, the line
    // number width, textEdited). Runs by itself after input events; call it after changing the
    // text through the control's own functions (undo, redo, paste, ...).
    void settleChanges();

    // Copies the selection as the control does (a NUL becomes a space), with one copy of it
    // instead of the control's four; a column selection is left to the control. Ctrl+C and
    // Ctrl+Insert copy here too.
    void copy() override;
    // Pastes the clipboard's text as the control does, without the control's copies of it on
    // the way (the text is converted only when its line ends are not the document's); a
    // column selection or column text is left to the control. Ctrl+V and Shift+Insert paste
    // here too.
    void paste() override;

    // The shell-script highlighter that is attached to the control but switched off.
    QsciLexerBash* highlighter() const { return m_highlighter; }

signals:
    // The text changed (typing, undo, redo, paste, an action, an import).
    void textEdited();
    // A left click in the text; the caret and the selection already follow it.
    void clicked();
    // Any mouse button released over the text.
    void mouseReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The clipboard's and drags' text stays UTF-8 bytes (EditorClipboard).
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    // Splits text as the control holds it (nothing after its last line) into lines().
    TextLines linesOf(QByteArray text) const;
    // What lines() puts after the last line of text before splitting it.
    QByteArrayView lastLineEnd(QByteArrayView text) const;
    // Edits the text from current, the lines it holds now, to lines (see changeLinesWith());
    // afterwards currentLines() gives lines.
    void changeLines(const QList<QByteArrayView>& current, const TextLines& lines);
    // currentLines() as they are from now on, and letting them go.
    void keepCurrentLines(TextLines lines);
    void dropCurrentLines();
    // Starts splitting text, now the control's text followed by its last line's terminator,
    // into currentLines() on another thread.
    void splitLoaded(QByteArray text);
    // A change of length bytes is about to be made, then one is done (see LineChanges): the
    // kept lines follow it or, when it is big, go.
    void beforeChange(long length);
    void followChange(qsizetype first, qsizetype last, qsizetype lineCount);
    void useDocumentWithoutStyles();
    void setUpMargins();
    void setUpHighlighter();
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line,
                    int, int, int, int);
    void fitLineNumbers();
    // Where the change column lies in the viewport.
    QRect changeColumn() const;
    void paintChangeColumn(const QRect& area);

    // A change announced and not yet settled: where it starts and how many bytes it inserts.
    struct Pending {
        long position = -1;
        long inserted = 0;
    };

    QsciLexerBash* m_highlighter;
    Pending m_pending;
    LineChanges m_changes;
    bool m_settleQueued = false;
    bool m_loading = false;
    // The loaded text's line style, and the terminator its last line had in the file (none
    // when the file ended without one), given back when the lines are read out.
    QByteArray m_lineBreak = QByteArrayLiteral("\n");
    QByteArray m_finalEnd;
    int m_numberDigits = 0;
    // currentLines(), once asked for or taken from m_split: the loaded text being split into
    // them, while nothing has changed it since. m_before: the list of currentLines() as
    // changeLinesWith() found it.
    std::optional<TextLines> m_current;
    QFuture<TextLines> m_split;
    QList<QByteArrayView> m_before;
    // Set while changeLines() edits the text: that change keeps currentLines().
    bool m_changingLines = false;
};
