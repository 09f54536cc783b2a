#pragma once

#include "hosts/DomainListModel.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class Shell;
namespace Ui {
class HomePage;
}

// Page 1: the analysis of the hosts list and the four quick actions on it (block, unblock,
// boost, unboost), with Show, Reload and Save.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(Shell& shell, QWidget* parent = nullptr);
    ~HomePage() override;

    // Page 1 was selected: analyses the hosts list with its status texts.
    void onSelected();
    // Analyses the hosts list into BlockedList and BoostedList and refreshes the analysis
    // text, the two counts and the two drop-down lists.
    void AnalyseHosts(bool showStatus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void icon_arrowright1click(int row);
    void editClick(QLineEdit* box);
    // The idle example goes back into the box; after Enter the page takes the focus.
    void editingDone(QLineEdit* box, bool focusPage);
    void button_menu1_saveclick();
    void button_menu1_reloadclick();
    void button_Menu1_ShowClick();
    void showSaveHint();
    int arrowRow(QObject* watched) const;

    Shell& m_shell;
    std::unique_ptr<Ui::HomePage> ui;
    DomainListModel m_unblockItems;
    DomainListModel m_unboostItems;
    bool m_endingEdit = false;
};
