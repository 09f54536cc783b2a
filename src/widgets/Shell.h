#pragma once

#include "hosts/HostsStore.h"

class AppContext;
class BackupsPage;
class Dialogs;
class EditorPage;
class HomePage;
class Registry;

// What the pages need from the main window (TMain implements it). Pages receive it through
// their constructors; they never reach TMain directly.
class Shell {
public:
    virtual ~Shell() = default;

    virtual AppContext& context() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual HostsStore& hosts() = 0;
    virtual Registry& registry() = 0;

    virtual HomePage& homePage() = 0;
    virtual EditorPage& editorPage() = 0;
    virtual BackupsPage& backupsPage() = 0;

    // Navigation (page numbers 1 home ... 6 backups).
    virtual void SelectTab(int page) = 0;
    virtual int CurrentPage() const = 0;
    virtual int StartPage() const = 0;

    // Window states: the sizeable editor window or the fixed compact 640 x 400 window.
    virtual void setEditorWindowState(bool editor) = 0;
    // The message panel: open means it stands at its open position.
    virtual bool messageOpen() const = 0;
    virtual void closeMessage() = 0;
    // Whether the lock panel is shown; whatever is brought to the front stays beneath it.
    virtual void keepOverlaysOnTop() = 0;

    // SaveHosts with either copy of the lines (the editor's come from the editor page).
    virtual void SaveHosts(LinesSource source) = 0;

    // The end of the editor's slide up: the border becomes sizeable again, but the maximise
    // button that the slide down removed is not added back.
    virtual void makeWindowSizeable() = 0;
};
