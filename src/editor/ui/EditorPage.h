#pragma once

#include "core/TextLines.h"
#include "widgets/PageWidget.h"

#include <memory>

class EditorActions;
class EditorFindBar;
class EditorSlide;
class EditorToolbar;
class HostsEditor;
namespace Ui {
class EditorPage;
}

// Page 2: the hosts file in an editor, with its toolbar above, the actions column and the
// selected-line information on the left, and the slide that moves the page out of the way.
class EditorPage : public PageWidget {
    Q_OBJECT
public:
    EditorPage(PageServices& services, QWidget* parent = nullptr);
    ~EditorPage() override;

    // Selected: fills the editor from the hosts file, except when coming from the add-ons page
    // while the editor is already in editor mode; then the maximise tip.
    void onSelected(Page previous) override;
    bool scrolls() const override { return false; }
    void retranslate() override;

    // Mode 1 fills the editor from the hosts file; any other mode does nothing. A file that
    // cannot be read is reported and the editor keeps its text.
    void SetEditorMode(int mode);
    // The hosts file's bytes; when it cannot be read, the failure is reported under operation.
    std::optional<QByteArray> readHostsFile(const QString& operation) const;
    bool EditorModeOn() const { return m_editorModeOn; }

    // The editor's lines (a copy; independent of the hosts list).
    TextLines editorLines() const;
    // Replaces the editor's text, as filling it from a file does (the undo history and the
    // change column start afresh).
    void setEditorLines(const TextLines& lines);
    // Appends lines at the end as one edit the user can undo.
    void appendEditorLines(const TextLines& lines);

    // The add-on import's mark: the save button shows its changed picture and Close asks
    // until the next Save.
    void markImported();
    bool importMark() const;

    // Edits or an import not saved yet.
    bool hasUnsavedChanges() const;
    // Toolbar Save; true when the file was written.
    bool save();
    // Fills the editor from the file again when it is in editor mode (after another program
    // changed the file); the undo history starts afresh.
    void reloadFromFile();

    // Leaves the editor for another page: asks for that page and the compact window, closes
    // the message panel and slides the editor down, leaving its return bar.
    void leaveFor(Page page);

    // Close confirmed: the page goes behind the page area, and the window takes its compact
    // shape and shows its opening page.
    void closeEditor();

    // The slide (also used by the add-on import and the console).
    void startSlideDown();
    void startSlideUp();
    void rememberReturnPosition();
    bool returnBarShown() const;

    HostsEditor& editor() const;
    EditorToolbar& toolbar() const { return *m_toolbar; }
    EditorActions& actions() const { return *m_actions; }
    EditorFindBar& findBar() const { return *m_find; }
    EditorSlide& slide() const { return *m_slide; }

signals:
    // Close was confirmed: the window shows its opening page again.
    void closed();
    // The slide up ended: the border becomes sizeable again, without the maximise button that
    // the slide down removed.
    void windowSizeableRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addShortcuts();
    void editorClicked();
    void showSelectedLine();
    void showMaximiseTip();

    std::unique_ptr<Ui::EditorPage> ui;
    EditorSlide* m_slide;
    EditorToolbar* m_toolbar;
    EditorActions* m_actions;
    EditorFindBar* m_find;
    bool m_editorModeOn = false;
};
