#pragma once

#include "core/Error.h"
#include "hosts/DomainActions.h"
#include "hosts/DomainListModel.h"
#include "widgets/PageWidget.h"

#include <memory>
#include <optional>

class QLineEdit;
namespace Ui {
class HomePage;
}

// Page 1: the analysis of the hosts list and the four quick actions on it (block, unblock,
// boost, unboost), with Show, Reload and Save.
class HomePage : public PageWidget {
    Q_OBJECT
public:
    HomePage(PageServices& services, QWidget* parent = nullptr);
    ~HomePage() override;

    // Selected: analyses the hosts list with its status texts.
    void onSelected(Page previous) override;
    bool scrolls() const override { return false; }
    // The block box, where a name is typed first.
    void takeFocus() override;
    void retranslate() override;

    // Analyses the hosts list into BlockedList and BoostedList and refreshes the analysis
    // text, the two counts and the two drop-down lists.
    void AnalyseHosts(bool showStatus);

    // Actions on the hosts list that are not saved yet.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Writes the hosts list to the file (asking first when another program changed the file);
    // true when it was written.
    bool save();
    // Reads the hosts list again from the file, dropping the unsaved actions.
    std::optional<Error> reloadList(bool showStatus = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The arrow of one row: the row's action on the typed or chosen domain.
    void icon_arrowright1click(DomainAction row);
    void editClick(QLineEdit* box);
    // The idle example goes back into the box; after Enter the page takes the focus.
    void editingDone(QLineEdit* box, bool focusPage);
    void button_menu1_saveclick();
    void button_menu1_reloadclick();
    void button_Menu1_ShowClick();
    void showSaveHint();

    std::unique_ptr<Ui::HomePage> ui;
    DomainListModel m_unblockItems;
    DomainListModel m_unboostItems;
    bool m_endingEdit = false;
    bool m_unsaved = false;
};
