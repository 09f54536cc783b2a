#pragma once

#include <QObject>

class EditorPage;
class HostsEditor;
class PageServices;
namespace Ui {
class EditorPage;
}

// The editor's toolbar: one command per button (toolbar_Button1 ... toolbar_Button15; there
// is no button 9), the two questions about unsaved changes, the import mark, and the pictures
// that follow the editor's state.
class EditorToolbar : public QObject {
    Q_OBJECT
public:
    EditorToolbar(PageServices& services, EditorPage& page, Ui::EditorPage& ui);

    // ImportMark: an add-on was appended and not saved yet.
    bool importMark() const { return m_importMark; }
    void setImportMark(bool on) { m_importMark = on; }

    // The save, undo and redo pictures from the undo history (after every change of the text).
    void showHistory();
    // The paste picture from the clipboard (after a click in the text).
    void showPaste();
    // The copy picture from the selection (after a mouse button is released in the text).
    void showCopy();
    // The save button's changed picture (after an action or an add-on on the editor's lines).
    void showChanged();
    // The Save button: writes the editor's lines to the hosts file (asking first when another
    // program changed the file); true when it was written.
    bool save();
    // The Reload button: asks first when the editor holds unsaved changes.
    void reload();

private:
    void openHostsFolder();
    void exportLines();
    void importFile();
    void backUp();
    void copySelection();
    void copyAll();
    void paste();
    void undo();
    void redo();
    void sendAddOn();
    void browseAddOns();
    void close();
    // Empties the undo history and shows the pictures of an unchanged text.
    void forgetHistory();
    QString text(const char* key) const;

    PageServices& m_services;
    EditorPage& m_page;
    Ui::EditorPage& ui;
    HostsEditor& m_editor;
    bool m_importMark = false;
};
