#pragma once

#include "hosts/DomainActions.h"
#include "hosts/DomainListModel.h"

#include <QObject>
#include <optional>

class ClickableLabel;
class EditorPage;
class EditorToolbar;
class HostsEditor;
class PageServices;
class QLineEdit;
class QWidget;
class Shape;
namespace Ui {
class EditorPage;
}

// The rows of the actions column, in their order (label_editor1_Block ... label_editor6_Backups).
enum class EditorAction : int {
    None = 0,
    Block = 1,
    Unblock = 2,
    Boost = 3,
    Unboost = 4,
    Redirect = 5,
    Backups = 6,
};

// The actions column beside the editor: block, unblock, boost, unboost and redirect on the
// editor's lines through a small entry box, and the way to the backups page.
class EditorActions : public QObject {
    Q_OBJECT
public:
    EditorActions(PageServices& services, EditorPage& page, Ui::EditorPage& ui,
                  EditorToolbar& toolbar);

    // Opens and prepares the entry box for an action (the backups row leaves the editor).
    void ShowAction(EditorAction action);
    // The arrow of the entry box (also Enter in the first edit box).
    void arrowClick();
    // Enter in the second edit box: the redirection itself.
    void redirect();
    void hideEntryBox();
    EditorAction currentAction() const { return m_currentAction; }

    // The address lookup of boost and redirect; the system's ping unless replaced.
    void setAddressLookup(AddressLookup lookup) { m_lookup = std::move(lookup); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        ClickableLabel* label;
        Shape* bar;
        QWidget* panel;
        bool second;
    };
    Row row(EditorAction action) const;
    void showInput(QWidget* input);
    void resetEdit(QLineEdit* edit);
    void applyToEditor(DomainAction action, QByteArrayView domain);
    void analyseEditor();
    void editingDone();

    PageServices& m_services;
    EditorPage& m_page;
    Ui::EditorPage& ui;
    EditorToolbar& m_toolbar;
    HostsEditor& m_editor;
    AddressLookup m_lookup;
    // The items of select_CreateAction: the domains as bytes, decoded only when drawn.
    DomainListModel m_items;
    EditorAction m_currentAction = EditorAction::None;
    // Set while the box itself moves the focus between its inputs.
    bool m_switchingInput = false;
};
