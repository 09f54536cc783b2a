#pragma once

#include "core/TextLines.h"

#include <QWidget>
#include <memory>

class EditorActions;
class EditorSlide;
class EditorToolbar;
class HostsEditor;
class Shell;
namespace Ui {
class EditorPage;
}

// Page 2: the hosts file in an editor, with its toolbar above, the actions column and the
// selected-line information on the left, and the slide that moves the page out of the way.
class EditorPage : public QWidget {
    Q_OBJECT
public:
    EditorPage(Shell& shell, QWidget* parent = nullptr);
    ~EditorPage() override;

    // Page 2 selected: fills the editor from the hosts file, except when coming from the
    // add-ons page while the editor is already in editor mode.
    void enter(int previousPage);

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

    // The slide (also used by the add-on import and the console).
    void startSlideDown();
    void startSlideUp();
    void rememberReturnPosition();
    bool returnBarShown() const;

    HostsEditor& editor() const;
    EditorToolbar& toolbar() const { return *m_toolbar; }
    EditorActions& actions() const { return *m_actions; }
    EditorSlide& slide() const { return *m_slide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void editorClicked();
    void showSelectedLine();

    Shell& m_shell;
    std::unique_ptr<Ui::EditorPage> ui;
    EditorSlide* m_slide;
    EditorToolbar* m_toolbar;
    EditorActions* m_actions;
    bool m_editorModeOn = false;
};
