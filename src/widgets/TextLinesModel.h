#pragma once

#include "core/TextLines.h"

#include <QAbstractListModel>

// The lines of a TextLines as read-only list rows, decoded as UTF-8 only when a row is drawn.
// The model holds a copy of the list, which shares the lines' storage: a million lines cost
// no text of their own.
class TextLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TextLinesModel(TextLines lines, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_lines(std::move(lines)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // As the list model's own, without its calls back for the counts: a view asks for the
    // index of every row when it lays out.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const TextLines& lines() const { return m_lines; }

private:
    TextLines m_lines;
};
