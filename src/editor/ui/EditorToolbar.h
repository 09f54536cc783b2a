#pragma once

#include <QObject>

class EditorPage;
class EditorSlide;
class HostsEditor;
class QToolButton;
class Shell;
namespace Ui {
class EditorPage;
}

// The editor's toolbar: its fourteen commands, the two questions about unsaved changes, the
// import mark, and the pictures that follow the editor's state.
class EditorToolbar : public QObject {
    Q_OBJECT
public:
    EditorToolbar(Shell& shell, EditorPage& page, Ui::EditorPage& ui, EditorSlide& slide);

    // toolbar_Button1Click: runs the command of that number (no button 9: nothing).
    void runCommand(int command);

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

private:
    QToolButton* button(int number) const;
    void save();
    void openHostsFolder();
    void reload();
    void exportLines();
    void importFile();
    void backUp();
    void copyAll();
    void browseAddOns();
    void close();

    Shell& m_shell;
    EditorPage& m_page;
    Ui::EditorPage& ui;
    EditorSlide& m_slide;
    HostsEditor& m_editor;
    bool m_importMark = false;
};
