#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// An ordered list of byte lines without terminators (hosts file, options, language files).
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
    // Every line followed by CR LF, the last one included.
    QByteArray toBytes() const;

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QByteArrayView at(qsizetype i) const { return m_lines.at(i); }
    QByteArrayView operator[](qsizetype i) const { return m_lines.at(i); }
    QByteArrayView last() const { return m_lines.last(); }
    const QList<QByteArrayView>& lines() const { return m_lines; }
    // The blocks the lines point into. A copy keeps views of the lines valid whatever later
    // happens to the list (blocks are never written after creation).
    const QList<QByteArray>& storage() const { return m_blocks; }

    void append(QByteArrayView line);
    void insert(qsizetype i, QByteArrayView line);
    void replace(qsizetype i, QByteArrayView line);
    void removeAt(qsizetype i);
    void clear();

    // Keeps the lines for which keep(index, line) is true, in one linear pass.
    template <typename Pred> void retain(Pred keep) {
        qsizetype out = 0;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (keep(i, m_lines.at(i)))
                m_lines[out++] = m_lines.at(i);
        }
        m_lines.resize(out);
    }

    friend bool operator==(const TextLines& a, const TextLines& b);

private:
    QByteArrayView store(QByteArrayView line);

    QList<QByteArray> m_blocks;
    QList<QByteArrayView> m_lines;
};

// Reads a whole text file. Errors: EFOpenError (cannot open, or a folder) and EReadError.
std::optional<TextLines> readTextFile(const QString& path, Error* error);
std::optional<QByteArray> readWholeFile(const QString& path, Error* error);
