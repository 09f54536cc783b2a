#pragma once

#include "hosts/DomainList.h"

#include <QAbstractListModel>

// The items of a drop-down list of domains, shown decoded as UTF-8 only when a row is drawn,
// so a list of a million domains fills in one step.
class DomainListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces all items.
    void setDomains(const DomainList& domains);
    const DomainList& domains() const { return m_domains; }
    // The item's bytes; empty for a row outside the list.
    QByteArray domainAt(int row) const;
    // Removes the first item equal to domain, ASCII letter case ignored. False when none.
    bool removeFirstIgnoringCase(QByteArrayView domain);

private:
    DomainList m_domains;
};
