/*
 * Exposes the stored lines as a flat one-column list: only the root has rows, and only the display
 * role returns data.
 */
#include "TextLinesModel.h"

int TextLinesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QModelIndex TextLinesModel::index(int row, int column, const QModelIndex& parent) const {
    // Negative or too-large rows, other columns and requests for children all get an invalid
    // index.
    if (row < 0 || row >= m_lines.size() || column != 0 || parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QVariant TextLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_lines.at(index.row()));
    return QVariant();
}
