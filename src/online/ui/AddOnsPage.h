#pragma once

#include "online/AddOnCatalogue.h"
#include "widgets/PageWidget.h"

#include <QList>
#include <memory>

class AddOnRow;
class AddOns;
class QAbstractButton;
namespace Ui {
class AddOnsPage;
}

// Page 3: the add-ons catalogue. The featured add-on in its box at the top, the others in rows
// below it, built when the catalogue arrives; the page grows with its rows.
class AddOnsPage : public PageWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 287;

    AddOnsPage(PageServices& services, QWidget* parent = nullptr);
    ~AddOnsPage() override;

    // The catalogue's logic; the page does nothing online until it is given.
    void setAddOns(AddOns& addOns);

    // Selected: lets the window draw the page, then loads the catalogue unless it is loaded.
    void onSelected(Page previous) override;
    // Only a catalogue taller than the view scrolls.
    bool scrolls() const override { return height() > kMinimumHeight; }
    void retranslate() override;

    // The rows, in the catalogue's order.
    const QList<AddOnRow*>& rows() const { return m_rows; }

signals:
    // Add to hosts was clicked: the window puts the hosts file and the add-on into the editor.
    void addToHostsRequested(const AddOnRecord& record, bool featured);
    // The page's height changed (rows were built): the scroll bar follows it.
    void heightChanged();

private:
    // One add-on the page shows, with the buttons that stand for it.
    struct Entry {
        AddOnRecord record;
        bool featured = false;
        QAbstractButton* download = nullptr;
        QAbstractButton* add = nullptr;
        AddOnRow* row = nullptr; // none for the featured add-on
    };

    void downloadAddOns();
    void catalogueFailed(const QString& text);
    void catalogueLoaded();
    void showFeatured(const AddOnRecord& record);
    void addRow(const AddOnRecord& record);
    void showButtons(const Entry& entry);
    void downloadFinished(const QString& fileName, bool ok);
    void showTexts(const Entry& entry);

    std::unique_ptr<Ui::AddOnsPage> ui;
    AddOns* m_addOns = nullptr;
    QList<Entry> m_entries;
    QList<AddOnRow*> m_rows;
    bool m_failed = false;
};
