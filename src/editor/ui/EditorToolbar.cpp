/*
 * Connects the editor page's toolbar buttons to commands on the HostsEditor, the hosts file, the
 * dialogs and the backups, and keeps the button pictures in step with the editor's undo history,
 * the clipboard and the selection. Reload and close ask before discarding text while undo is
 * possible, and close also asks while the import mark is set. Save and close both empty the undo
 * history through forgetHistory, which also resets the save and undo pictures. Save clears the
 * import mark whether or not the write succeeds.
 */
#include "EditorToolbar.h"

#include "EditorClipboard.h"
#include "EditorImages.h"
#include "EditorPage.h"
#include "HostsEditor.h"
#include "platform/SafeFile.h"
#include "services/AppContext.h"
#include "ui_EditorPage.h"
#include "widgets/Dialogs.h"
#include "widgets/HostsSaveGuard.h"
#include "widgets/PageServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

namespace {
// Filter shared by the export and import dialogs: text files first, any file as the second choice.
const QString kFileFilter = QStringLiteral("Text file (*.txt);;Other files (*)");
} // namespace

EditorToolbar::EditorToolbar(PageServices& services, EditorPage& page, Ui::EditorPage& ui)
    : QObject(&page), m_services(services), m_page(page), ui(ui), m_editor(*ui.synMemo) {
    // Only void() members fit this table; save returns bool, so it is connected through a lambda
    // below.
    const std::pair<QToolButton*, void (EditorToolbar::*)()> commands[] = {
        {ui.toolbar_Button2, &EditorToolbar::openHostsFolder},
        {ui.toolbar_Button3, &EditorToolbar::reload},
        {ui.toolbar_Button4, &EditorToolbar::exportLines},
        {ui.toolbar_Button5, &EditorToolbar::importFile},
        {ui.toolbar_Button6, &EditorToolbar::backUp},
        {ui.toolbar_Button7, &EditorToolbar::copySelection},
        {ui.toolbar_Button8, &EditorToolbar::copyAll},
        {ui.toolbar_Button10, &EditorToolbar::paste},
        {ui.toolbar_Button11, &EditorToolbar::undo},
        {ui.toolbar_Button12, &EditorToolbar::redo},
        {ui.toolbar_Button13, &EditorToolbar::sendAddOn},
        {ui.toolbar_Button14, &EditorToolbar::browseAddOns},
        {ui.toolbar_Button15, &EditorToolbar::close},
    };
    for (const auto& [button, command] : commands)
        connect(button, &QToolButton::clicked, this, command);
    connect(ui.toolbar_Button1, &QToolButton::clicked, this, [this] { save(); });

    using namespace EditorImages;
    // Starting pictures: the copy, paste, undo and redo buttons begin in their off state until the
    // show methods update them.
    const std::pair<QToolButton*, int> pictures[] = {
        {ui.toolbar_Button1, Save},          {ui.toolbar_Button2, Folder},
        {ui.toolbar_Button3, Reload},        {ui.toolbar_Button4, Export},
        {ui.toolbar_Button5, Import},        {ui.toolbar_Button6, Backup},
        {ui.toolbar_Button7, CopyOff},       {ui.toolbar_Button8, CopyAll},
        {ui.toolbar_Button10, PasteOff},     {ui.toolbar_Button11, UndoOff},
        {ui.toolbar_Button12, RedoOff},      {ui.toolbar_Button13, SendAddOn},
        {ui.toolbar_Button14, BrowseAddOns}, {ui.toolbar_Button15, Close},
    };
    for (const auto& [button, picture] : pictures)
        setImage(button, picture);
}

QString EditorToolbar::text(const char* key) const {
    return m_services.context().LoadTranslation(QLatin1String(key));
}

void EditorToolbar::showHistory() {
    using namespace EditorImages;
    const bool canUndo = m_editor.isUndoAvailable();
    // Any undoable step counts as unsaved, so the save picture shows the changed state whenever
    // undo is possible.
    setImage(ui.toolbar_Button1, canUndo ? SaveChanged : Save);
    setImage(ui.toolbar_Button11, canUndo ? UndoOn : UndoOff);
    setImage(ui.toolbar_Button12, m_editor.isRedoAvailable() ? RedoOn : RedoOff);
}

void EditorToolbar::showPaste() {
    EditorImages::setImage(ui.toolbar_Button10, holdsText(QApplication::clipboard()->mimeData())
                                                    ? EditorImages::PasteOn
                                                    : EditorImages::PasteOff);
}

void EditorToolbar::showCopy() {
    EditorImages::setImage(ui.toolbar_Button7, m_editor.hasSelectedText() ? EditorImages::CopyOn
                                                                          : EditorImages::CopyOff);
}

void EditorToolbar::showChanged() {
    EditorImages::setImage(ui.toolbar_Button1, EditorImages::SaveChanged);
}

void EditorToolbar::forgetHistory() {
    // Emptying the control's undo buffer makes isUndoAvailable false, which reload and close read
    // as no unsaved changes.
    m_editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    EditorImages::setImage(ui.toolbar_Button1, EditorImages::Save);
    EditorImages::setImage(ui.toolbar_Button11, EditorImages::UndoOff);
}

bool EditorToolbar::save() {
    // When mayReplaceHostsFile declines, nothing is written and the history and import mark stay
    // as they are.
    if (!mayReplaceHostsFile(m_services))
        return false;
    AppContext& ctx = m_services.context();
    // The history goes whether or not the write succeeds; it goes first, so that what it holds
    // (a whole pasted text, say) is given back before the write needs its memory.
    forgetHistory();
    // The write's result decides whether the change column may call the lines saved.
    bool written = false;
    m_editor.useLinesInPlace(
        [&](const TextLines& lines) { written = m_services.hosts().SaveHosts(lines); });
    if (written)
        m_editor.markChangesSaved();
    // The rest runs whether or not the write succeeded.
    m_importMark = false;
    if (ctx.optionIsTrue(Option::ShowHelp))
        ctx.OpenMessage(text("RestartBrowser"));
    return written;
}

void EditorToolbar::openHostsFolder() {
    const QString path = m_services.hosts().path();
    // For /etc/hosts the slash is at 4 and the folder is /etc; a path /hosts gives the root /, and
    // a path without a slash gives an empty folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder =
        slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    m_services.context().platform().openLink(folder);
}

void EditorToolbar::reload() {
    // Without undoable steps the reload runs without asking; any answer but Yes cancels it.
    if (m_editor.isUndoAvailable() &&
        m_services.dialogs().ask(QMessageBox::Warning, text("ReloadWarning"),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Read first: a file that cannot be read leaves the editor's text and history as they are.
    std::optional<QByteArray> content = m_page.readHostsFile(QStringLiteral("BTN_ReloadHosts"));
    if (!content)
        return;
    m_services.context().UpdateStatus(text("HostsFileReloaded"), StatusIcon::File,
                                      Priority::Result);
    m_editor.loadBytes(std::move(*content));
}

void EditorToolbar::exportLines() {
    AppContext& ctx = m_services.context();
    const QString name =
        m_services.dialogs().saveFileName(text("ExportFile"), QString(), kFileFilter);
    QByteArray bytes;
    // Lines are read out only when a name was chosen; a cancelled dialog still shows the
    // CantExport status.
    if (!name.isEmpty())
        m_editor.useLinesInPlace([&](const TextLines& lines) { bytes = lines.toBytes(); });
    if (name.isEmpty() || replaceFileContents(name, bytes)) {
        ctx.UpdateStatus(text("CantExport"), StatusIcon::Error, Priority::Result);
        return;
    }
    ctx.UpdateStatus(text("ExportedTo") + QStringLiteral(": ") + name, StatusIcon::File,
                     Priority::Result);
}

void EditorToolbar::importFile() {
    const QString name =
        m_services.dialogs().openFileName(text("ImportFile"), QString(), kFileFilter);
    if (name.isEmpty())
        return;
    Error error;
    const std::optional<TextLines> imported = readTextFile(name, &error);
    if (!imported)
        return;
    // The old lines, an empty line, the header and the file's lines.
    const QByteArrayView lineBreak = m_editor.lineBreak();
    QByteArray bytes = lineBreak.toByteArray();
    if (m_editor.lineCount() > 0)
        bytes += lineBreak;
    // QFile::encodeName gives the file name in the local 8-bit encoding, so the header line stays
    // bytes throughout.
    bytes += "# " + text("Imported").toUtf8() + ' ' + QFile::encodeName(name);
    for (QByteArrayView line : imported->lines()) {
        bytes += lineBreak;
        bytes += line;
    }
    // The import goes in as one undo step, so a single undo takes it back out.
    m_editor.appendBytes(bytes);
}

void EditorToolbar::backUp() {
    bool ok = false;
    const QString name = m_services.dialogs().inputText(
        QStringLiteral("Tarnwick"), text("BackupName") + QLatin1Char(':'), QString(), &ok);
    if (ok && !name.isEmpty())
        m_services.backups().CreateBackup(name, true);
}

void EditorToolbar::copySelection() {
    m_editor.copy();
}

void EditorToolbar::copyAll() {
    // Selecting all first makes copy take the whole text; the selection stays afterwards.
    m_editor.selectAll();
    m_editor.copy();
    m_services.context().UpdateStatus(text("HostsFileCopied"), StatusIcon::None, Priority::Result);
}

void EditorToolbar::paste() {
    m_editor.paste();
    // These go through the control's own functions, so the change column, line-number width and
    // textEdited catch up here rather than on the queued settle.
    m_editor.settleChanges();
}

void EditorToolbar::undo() {
    m_editor.undo();
    m_editor.settleChanges();
}

void EditorToolbar::redo() {
    m_editor.redo();
    m_editor.settleChanges();
}

void EditorToolbar::sendAddOn() {
    AppContext& ctx = m_services.context();
    ctx.platform().openLink(ctx.ReadOption(Option::HostsAddOn));
}

void EditorToolbar::browseAddOns() {
    m_page.leaveFor(Page::AddOns);
}

void EditorToolbar::close() {
    // Unsaved means undoable steps or the import mark; with neither, the editor closes without
    // asking.
    if ((m_editor.isUndoAvailable() || m_importMark) &&
        m_services.dialogs().ask(QMessageBox::Warning, text("ExitWithoutSaving"),
                                 QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    m_page.closeEditor();
    // The history is emptied after closing, so the pictures show an unchanged text the next time
    // the editor opens.
    forgetHistory();
}
