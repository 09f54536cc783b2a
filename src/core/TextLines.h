#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// How a line ended in the file it was read from.
enum class LineEnd : char { None, LF, CRLF, CR };

// An ordered list of byte lines without terminators (hosts file, options, language files).
//
// Each line keeps the terminator it was read with, so a file saved without a change is
// byte-identical to the file read, whatever mix of LF, CR LF and CR it holds. A line added
// later takes the file's prevailing terminator (LF for a new list); a last line read without a
// terminator stays without one while it is last.
//
// Lines are views into immutable storage blocks: a file is read into one block and split
// without copying, and a line added later gets a small block of its own. Blocks are never
// written after creation, so copies of a TextLines share them safely. This keeps loading a
// million-line hosts file to a single read plus one scan.
class TextLines {
public:
    TextLines() = default;

    // Splits on CR LF, LF or lone CR; a terminator at the very end adds no empty line.
    static TextLines fromBytes(QByteArray data);
    // Every line followed by its own terminator; a line without one that is no longer last
    // gets the prevailing terminator.
    QByteArray toBytes() const;
    // The bytes of toBytes() as consecutive views: runs of lines that still lie in their block
    // in order, the other lines and their terminators. The views stay valid while this list
    // and its copies are not changed. False (out unchanged) when more than limit views would be
    // needed: a list most of whose lines were set one by one is better copied.
    bool toPieces(QList<QByteArrayView>* out, qsizetype limit) const;

    // The terminator new lines get: the one most lines were read with (LF on a tie or when
    // nothing was read).
    LineEnd newLineEnd() const { return m_newEnd; }
    LineEnd lineEnd(qsizetype i) const { return LineEnd(m_ends.at(i)); }
    void setLineEnd(qsizetype i, LineEnd end) { m_ends[i] = char(end); }

    // True when line holds a CR or LF: such a line would become several lines in the file.
    static bool holdsLineBreak(QByteArrayView line);

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QByteArrayView at(qsizetype i) const { return m_lines.at(i); }
    QByteArrayView operator[](qsizetype i) const { return m_lines.at(i); }
    QByteArrayView last() const { return m_lines.last(); }
    const QList<QByteArrayView>& lines() const { return m_lines; }
    // The blocks the lines point into. A copy keeps views of the lines valid whatever later
    // happens to the list (blocks are never written after creation).
    const QList<QByteArray>& storage() const { return m_blocks; }

    // A line holding a line break is refused (false) and the list is left unchanged.
    bool append(QByteArrayView line);
    bool insert(qsizetype i, QByteArrayView line);
    bool replace(qsizetype i, QByteArrayView line);
    void removeAt(qsizetype i);
    void clear();

    // Keeps the lines for which keep(index, line) is true, in one linear pass.
    template <typename Pred> void retain(Pred keep) {
        qsizetype out = 0;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (keep(i, m_lines.at(i))) {
                m_ends[out] = m_ends.at(i);
                m_lines[out++] = m_lines.at(i);
            }
        }
        m_lines.resize(out);
        m_ends.resize(out);
    }

    // Compares the lines' text; terminators do not count.
    friend bool operator==(const TextLines& a, const TextLines& b);

private:
    QByteArrayView store(QByteArrayView line);
    // Calls piece(view) for the bytes of toBytes() in order; stops when piece returns false.
    template <typename Piece> void walkPieces(Piece piece) const;

    QList<QByteArray> m_blocks;
    QList<QByteArrayView> m_lines;
    QByteArray m_ends; // one LineEnd per line
    LineEnd m_newEnd = LineEnd::LF;
};

// Reads a whole text file. Errors: EFOpenError (cannot open, or a folder) and EReadError.
std::optional<TextLines> readTextFile(const QString& path, Error* error);
std::optional<QByteArray> readWholeFile(const QString& path, Error* error);
