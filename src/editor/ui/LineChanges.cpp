/*
 * Keeps one state byte per editor line and moves those bytes along with each edit. reset() sets
 * every line to unchanged. changed() shifts the old states so that lines after an edit keep
 * theirs, and marks the edited span changed. markSaved() turns changed lines into saved ones.
 * state() returns Unchanged for any line outside the list.
 */
#include "LineChanges.h"

#include <algorithm>

void LineChanges::reset(qsizetype lines) {
    m_states.fill(char(Unchanged), std::max<qsizetype>(lines, 0));
}

LineChanges::State LineChanges::state(qsizetype line) const {
    return line >= 0 && line < m_states.size() ? State(m_states.at(line)) : Unchanged;
}

void LineChanges::changed(qsizetype first, qsizetype last, qsizetype lines) {
    if (lines <= 0) {
        m_states.clear();
        return;
    }
    // Example with 10 lines before and 12 after, first 3 and last 5: keptFrom is 10 - (12 - 1 - 5)
    // = 4 and span is 3. So 3 - 1 = 2 changed bytes are inserted at 3, giving 12.
    const qsizetype before = m_states.size();
    first = std::clamp<qsizetype>(first, 0, lines - 1);
    last = std::clamp<qsizetype>(last, first, lines - 1);
    // The old lines from keptFrom on are the lines after last.
    const qsizetype keptFrom = std::clamp<qsizetype>(before - (lines - 1 - last), 0, before);
    const qsizetype span = last - first + 1;
    // If keptFrom is before first, the edit does not fit the kept states, so they are rebuilt at
    // the new count.
    if (keptFrom < first) // not the text these states were kept for: start them afresh
        reset(lines);
    else if (keptFrom - first < span)
        m_states.insert(first, span - (keptFrom - first), char(Changed));
    else
        m_states.remove(first, (keptFrom - first) - span);
    // Padding and truncating force the size to match lines even after a reset or an uneven shift.
    if (m_states.size() < lines)
        m_states.append(lines - m_states.size(), char(Unchanged));
    m_states.truncate(lines);
    std::fill(m_states.begin() + first, m_states.begin() + first + span, char(Changed));
}

void LineChanges::markSaved() {
    std::replace(m_states.begin(), m_states.end(), char(Changed), char(Saved));
}
