/*
 * Imports an add-on into the editor through one call to run. It asks before replacing editor text
 * that has undo history, rereads the hosts file into the editor, and switches to editor mode. It
 * then appends the lines that AddOns builds from the record and either slides up the return bar or
 * asks for the editor page. Any refusal or failure along the way stops early.
 */
#include "AddOnImport.h"

#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "online/AddOns.h"
#include "services/AppContext.h"
#include "widgets/Dialogs.h"

AddOnImport::AddOnImport(AppContext& ctx, AddOns& addOns, EditorPage& editor, Dialogs& dialogs,
                         QObject* parent)
    : QObject(parent), m_ctx(ctx), m_addOns(addOns), m_editor(editor), m_dialogs(dialogs) {}

void AddOnImport::run(const AddOnRecord& record, bool featured) {
    HostsEditor& text = m_editor.editor();
    // The same question as Reload: the editor's text is about to be replaced by the file.
    if (text.isUndoAvailable() &&
        m_dialogs.ask(QMessageBox::Warning, m_ctx.LoadTranslation(QStringLiteral("ReloadWarning")),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    std::optional<QByteArray> hosts = m_editor.readHostsFile(QStringLiteral("BTN_AddToHosts"));
    // Stops after the question, before the editor text is touched.
    if (!hosts)
        return;
    text.loadBytes(std::move(*hosts));
    if (!m_editor.EditorModeOn())
        m_editor.SetEditorMode(1);

    const std::optional<TextLines> added =
        m_addOns.addToHosts(record, featured, m_editor.editorLines());
    // At this point the editor already holds the freshly read file; only the add-on lines are
    // missing.
    if (!added)
        return;
    m_editor.appendEditorLines(*added);

    // With the return bar shown, the import keeps the position to return to instead of switching
    // pages.
    if (m_editor.returnBarShown()) {
        m_editor.rememberReturnPosition();
        m_editor.startSlideUp();
    } else {
        emit editorPageRequested();
    }
    m_editor.markImported();
}
