#pragma once

#include "hosts/DomainActions.h"
#include "hosts/DomainListModel.h"

#include <QObject>

class EditorSlide;
class EditorToolbar;
class HostsEditor;
class QLabel;
class QLineEdit;
class QWidget;
class Shell;
class Shape;
namespace Ui {
class EditorPage;
}

// The actions column beside the editor: block, unblock, boost, unboost and redirect on the
// editor's lines through a small entry box, and the way to the backups page.
class EditorActions : public QObject {
    Q_OBJECT
public:
    EditorActions(Shell& shell, QWidget& page, Ui::EditorPage& ui, EditorToolbar& toolbar,
                  EditorSlide& slide);

    // Opens and prepares the entry box for an action kind (1 to 6).
    void ShowAction(int kind);
    // The arrow of the entry box (also Enter in the first edit box).
    void arrowClick();
    // Enter in the second edit box: the redirection itself.
    void redirect();
    void hideEntryBox();
    int currentAction() const { return m_currentAction; }

    // The address lookup of boost and redirect; the system's ping unless replaced.
    void setAddressLookup(AddressLookup lookup) { m_lookup = std::move(lookup); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label;
        Shape* bar;
        QWidget* panel;
        bool second;
    };
    Row row(int kind) const;
    void showInput(QWidget* input);
    void resetEdit(QLineEdit* edit);
    void applyToEditor(DomainAction action, QByteArrayView domain);
    void analyseEditor();
    void leaveForBackups();
    void editingDone();

    Shell& m_shell;
    QWidget& m_page;
    Ui::EditorPage& ui;
    EditorToolbar& m_toolbar;
    EditorSlide& m_slide;
    HostsEditor& m_editor;
    AddressLookup m_lookup;
    // The items of select_CreateAction: the domains as bytes, decoded only when drawn.
    DomainListModel m_items;
    int m_currentAction = 0;
    // Set while the box itself moves the focus between its inputs.
    bool m_switchingInput = false;
};
