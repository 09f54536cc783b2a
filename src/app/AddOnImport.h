#pragma once

#include <QObject>

class AddOns;
class AppContext;
class Dialogs;
class EditorPage;
struct AddOnRecord;

// Add to hosts: the hosts file goes into the editor with the downloaded add-on appended under
// its header line, and the editor comes up holding the import as unsaved changes. Unsaved edits
// already in the editor are not thrown away without asking.
class AddOnImport : public QObject {
    Q_OBJECT
public:
    AddOnImport(AppContext& ctx, AddOns& addOns, EditorPage& editor, Dialogs& dialogs,
                QObject* parent);

    void run(const AddOnRecord& record, bool featured);

signals:
    // The editor was not left open over another page: select it.
    void editorPageRequested();

private:
    AppContext& m_ctx;
    AddOns& m_addOns;
    EditorPage& m_editor;
    Dialogs& m_dialogs;
};
