#include "EditorToolbar.h"

#include "EditorImages.h"
#include "EditorPage.h"
#include "EditorSlide.h"
#include "HostsEditor.h"
#include "backups/ui/BackupsPage.h"
#include "platform/SafeFile.h"
#include "services/AppContext.h"
#include "ui_EditorPage.h"
#include "widgets/Dialogs.h"
#include "widgets/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>

namespace {

const QString kFileFilter = QStringLiteral("Text file (*.txt);;Other files (*)");

QString text(Shell& shell, const char* key) {
    return shell.context().LoadTranslation(QLatin1String(key));
}

} // namespace

EditorToolbar::EditorToolbar(Shell& shell, EditorPage& page, Ui::EditorPage& ui, EditorSlide& slide)
    : QObject(&page), m_shell(shell), m_page(page), ui(ui), m_slide(slide), m_editor(*ui.synMemo) {
    const QList<QToolButton*> buttons = ui.toolbar_Editor->findChildren<QToolButton*>();
    for (QToolButton* b : buttons) {
        const int number = b->objectName().mid(14).toInt();
        connect(b, &QToolButton::clicked, this, [this, number] { runCommand(number); });
    }
    using namespace EditorImages;
    const std::pair<int, int> pictures[] = {
        {1, Save},     {2, Folder},     {3, Reload},        {4, Export},    {5, Import},
        {6, Backup},   {7, CopyOff},    {8, CopyAll},       {10, PasteOff}, {11, UndoOff},
        {12, RedoOff}, {13, SendAddOn}, {14, BrowseAddOns}, {15, Close},
    };
    for (const auto& [number, picture] : pictures)
        setImage(button(number), picture);
}

QToolButton* EditorToolbar::button(int number) const {
    return ui.toolbar_Editor->findChild<QToolButton*>(
        QStringLiteral("toolbar_Button%1").arg(number));
}

void EditorToolbar::runCommand(int command) {
    switch (command) {
    case 1:
        save();
        break;
    case 2:
        openHostsFolder();
        break;
    case 3:
        reload();
        break;
    case 4:
        exportLines();
        break;
    case 5:
        importFile();
        break;
    case 6:
        backUp();
        break;
    case 7:
        m_editor.copy();
        break;
    case 8:
        copyAll();
        break;
    case 10:
        m_editor.paste();
        m_editor.settleChanges();
        break;
    case 11:
        m_editor.undo();
        m_editor.settleChanges();
        break;
    case 12:
        m_editor.redo();
        m_editor.settleChanges();
        break;
    case 13:
        m_shell.context().platform().openLink(m_shell.context().ReadOption(Option::HostsAddOn));
        break;
    case 14:
        browseAddOns();
        break;
    case 15:
        close();
        break;
    default:
        break;
    }
}

void EditorToolbar::showHistory() {
    using namespace EditorImages;
    const bool canUndo = m_editor.isUndoAvailable();
    setImage(button(1), canUndo ? SaveChanged : Save);
    setImage(button(11), canUndo ? UndoOn : UndoOff);
    setImage(button(12), m_editor.isRedoAvailable() ? RedoOn : RedoOff);
}

void EditorToolbar::showPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const bool hasText = data && data->hasText() && !data->text().isEmpty();
    EditorImages::setImage(button(10), hasText ? EditorImages::PasteOn : EditorImages::PasteOff);
}

void EditorToolbar::showCopy() {
    EditorImages::setImage(button(7), m_editor.hasSelectedText() ? EditorImages::CopyOn
                                                                 : EditorImages::CopyOff);
}

void EditorToolbar::showChanged() {
    EditorImages::setImage(button(1), EditorImages::SaveChanged);
}

void EditorToolbar::save() {
    AppContext& ctx = m_shell.context();
    // The same write as the shell's SaveHosts with the editor's lines; its result decides
    // whether the change column may call the lines saved.
    const bool written = m_shell.hosts().SaveHosts(m_editor.lines());
    if (written)
        m_editor.markChangesSaved();
    // The rest runs whether or not the write succeeded.
    m_editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_importMark = false;
    if (ctx.optionIsTrue(Option::ShowHelp))
        ctx.OpenMessage(text(m_shell, "RestartBrowser"), kNoLink);
    EditorImages::setImage(button(1), EditorImages::Save);
    EditorImages::setImage(button(11), EditorImages::UndoOff);
}

void EditorToolbar::openHostsFolder() {
    const QString path = m_shell.hosts().path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder =
        slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    m_shell.context().platform().openLink(folder);
}

void EditorToolbar::reload() {
    if (m_editor.isUndoAvailable() &&
        m_shell.dialogs().ask(QMessageBox::Warning, text(m_shell, "ReloadWarning"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Read first: a file that cannot be read leaves the editor's text and history as they are.
    std::optional<QByteArray> content = m_page.readHostsFile(QStringLiteral("BTN_ReloadHosts"));
    if (!content)
        return;
    m_shell.context().UpdateStatus(text(m_shell, "HostsFileReloaded"), IconFile, 3);
    m_editor.loadBytes(std::move(*content));
}

void EditorToolbar::exportLines() {
    AppContext& ctx = m_shell.context();
    const QString name =
        m_shell.dialogs().saveFileName(text(m_shell, "ExportFile"), QString(), kFileFilter);
    if (name.isEmpty() || replaceFileContents(name, m_editor.lines().toBytes())) {
        ctx.UpdateStatus(text(m_shell, "CantExport"), IconError, 3);
        return;
    }
    ctx.UpdateStatus(text(m_shell, "ExportedTo") + QStringLiteral(": ") + name, IconFile, 3);
}

void EditorToolbar::importFile() {
    const QString name =
        m_shell.dialogs().openFileName(text(m_shell, "ImportFile"), QString(), kFileFilter);
    if (name.isEmpty())
        return;
    Error error;
    const std::optional<TextLines> imported = readTextFile(name, &error);
    if (!imported)
        return;
    // The old lines, an empty line, the header and the file's lines.
    QByteArray bytes = m_editor.lineCount() > 0 ? QByteArray("\r\n\r\n") : QByteArray("\r\n");
    bytes += "# " + text(m_shell, "Imported").toUtf8() + ' ' + QFile::encodeName(name);
    for (QByteArrayView line : imported->lines()) {
        bytes += "\r\n";
        bytes += line;
    }
    m_editor.appendBytes(bytes);
}

void EditorToolbar::backUp() {
    bool ok = false;
    const QString name = m_shell.dialogs().inputText(
        QStringLiteral("Tarnwick"), text(m_shell, "BackupName") + QLatin1Char(':'), QString(), &ok);
    if (ok && !name.isEmpty())
        m_shell.backupsPage().CreateBackup(name, true);
}

void EditorToolbar::copyAll() {
    m_editor.selectAll();
    m_editor.copy();
    m_shell.context().UpdateStatus(text(m_shell, "HostsFileCopied"), IconNone, 3);
}

void EditorToolbar::browseAddOns() {
    m_shell.SelectTab(3);
    if (m_shell.messageOpen())
        m_shell.closeMessage();
    m_shell.setEditorWindowState(false);
    m_slide.startDown();
}

void EditorToolbar::close() {
    if ((m_editor.isUndoAvailable() || m_importMark) &&
        m_shell.dialogs().ask(QMessageBox::Warning, text(m_shell, "ExitWithoutSaving"),
                              QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    m_page.lower();
    m_shell.setEditorWindowState(false);
    m_shell.SelectTab(m_shell.StartPage() == 2 ? 1 : m_shell.StartPage());
    m_editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    EditorImages::setImage(button(1), EditorImages::Save);
    EditorImages::setImage(button(11), EditorImages::UndoOff);
}
