#pragma once

#include <QByteArray>

// The change column's state of each line of the editor: unchanged, changed since the text was
// filled in, or changed and saved since. One byte per line, so that pasting a million lines
// costs a million bytes set, not a million marks in the control.
class LineChanges {
public:
    enum State : char { Unchanged = 0, Changed = 1, Saved = 2 };

    // lines lines, every one unchanged.
    void reset(qsizetype lines);
    qsizetype size() const { return m_states.size(); }
    State state(qsizetype line) const;

    // One change of the text is done: the text now has lines lines, and its lines first to
    // last hold the change. Those become changed; the lines before first keep their state, and
    // the lines after last keep the state of the old lines they are.
    void changed(qsizetype first, qsizetype last, qsizetype lines);
    // The changed lines become saved.
    void markSaved();

private:
    QByteArray m_states;
};
