/*
 * Builds the editor page from its form and delegates most of its work to helpers. The constructor
 * sets up the slide, toolbar, actions column and find bar, then adds the page's shortcuts.
 * Selecting the page fills the editor from the hosts file through SetEditorMode and readHostsFile;
 * a failed read leaves the editor's text as it is. Saving, the import mark and the slide calls are
 * passed on to the toolbar and slide. A click in the editor refreshes the selected-line panel and
 * closes the actions entry box.
 */
#include "EditorPage.h"

#include "EditorActions.h"
#include "EditorFindBar.h"
#include "EditorSlide.h"
#include "EditorToolbar.h"
#include "HostsEditor.h"
#include "hosts/HostsAnalysis.h"
#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "ui_EditorPage.h"
#include "widgets/PageServices.h"

#include <QShortcut>
#include <functional>

// The page's pictures live in a static library: register them before the form loads them.
static void initEditorResources() {
    Q_INIT_RESOURCE(editor);
}

namespace {
constexpr int kToolColumnWidth = 180;
constexpr int kEditorLeft = 185;
constexpr int kMargin = 5;
} // namespace

EditorPage::EditorPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Editor, services, parent), ui(new Ui::EditorPage) {
    initEditorResources();
    ui->setupUi(this);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // A light grey window colour; setAutoFillBackground above makes the page actually paint it.
    colours.setColor(QPalette::Window, QColor(0xD9, 0xD9, 0xD9));
    setPalette(colours);

    // Created after setupUi because the helpers take the form. The toolbar comes before the
    // actions column, which holds a reference to it.
    m_slide = new EditorSlide(*this);
    m_toolbar = new EditorToolbar(services, *this, *ui);
    m_actions = new EditorActions(services, *this, *ui, *m_toolbar);
    // The slide's signals are forwarded as the page's own, so the window reacts to the page alone.
    connect(m_slide, &EditorSlide::returnBarAppeared, this, &PageWidget::raisedInWindow);
    connect(m_slide, &EditorSlide::slidUp, this, &EditorPage::windowSizeableRequested);

    HostsEditor* editor = ui->synMemo;
    // Focusing the page hands the keyboard to the editor.
    setFocusProxy(editor);
    // Parented to panel_SynEdit and added to its layout, so the bar sits under the editor inside
    // the panel that resizeEvent positions.
    m_find = new EditorFindBar(services.context(), *editor, ui->panel_SynEdit);
    ui->layout_SynEdit->addWidget(m_find);
    addShortcuts();
    // showHistory runs after each edit and showCopy after each mouse release, so the toolbar
    // follows the editor's state.
    connect(editor, &HostsEditor::textEdited, m_toolbar, &EditorToolbar::showHistory);
    connect(editor, &HostsEditor::clicked, this, &EditorPage::editorClicked);
    connect(editor, &HostsEditor::mouseReleased, m_toolbar, &EditorToolbar::showCopy);
}

// Keys of the page while it or one of its controls has the focus.
void EditorPage::addShortcuts() {
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence::Save, [this] { m_toolbar->save(); }},
        {QKeySequence(Qt::Key_F5), [this] { m_toolbar->reload(); }},
        {QKeySequence::Find, [this] { m_find->open(); }},
        {QKeySequence(Qt::Key_F3), [this] { m_find->findAgain(true); }},
        {QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key_F3)),
         [this] { m_find->findAgain(false); }},
    };
    for (const auto& [sequence, command] : keys) {
        // Owned by the page, and active only while focus is in the page or one of its children.
        auto* shortcut =
            new QShortcut(sequence, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, command);
    }
}

EditorPage::~EditorPage() {
    // The controls go first: their destruction still passes through the event filters of the
    // toolbar and actions column, which read the page's controls.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void EditorPage::onSelected(Page previous) {
    // Selected while slid down (by the add-on import or the console): show it in its place.
    m_slide->reset();
    // Coming back from the add-ons page while in editor mode keeps the editor's current text. From
    // any other page, or before the first load, the text is read from the file again.
    if (previous != Page::AddOns || !m_editorModeOn)
        SetEditorMode(1);
    showMaximiseTip();
}

// Shown on the first few visits while help is on; a count that is not a number shows nothing.
void EditorPage::showMaximiseTip() {
    AppContext& ctx = services().context();
    if (!ctx.optionIsTrue(Option::ShowHelp))
        return;
    bool ok = false;
    const int shown = ctx.ReadOption(Option::EditorMaximizeTip).toInt(&ok);
    // The stored count limits the tip to visits with counts 0 to 3, so it appears four times. For
    // example, "3" shows it and writes "4", which stops it; a non-numeric value shows nothing.
    if (!ok || shown > 3)
        return;
    ctx.OpenMessage(ctx.LoadTranslation(QStringLiteral("EditorMaximizeTip")));
    ctx.WriteOption(Option::EditorMaximizeTip, QString::number(shown + 1));
}

void EditorPage::closeEditor() {
    // Behind the page area it must not keep the keyboard: hidden, it takes no keys.
    hide();
    // Puts the page under its siblings in addition to hiding it.
    lower();
    emit windowStateRequested(WindowState::Compact);
    emit closed();
}

void EditorPage::leaveFor(Page page) {
    // The target page is requested before the window turns compact and the slide starts down.
    emit pageRequested(page);
    emit messageCloseRequested();
    emit windowStateRequested(WindowState::Compact);
    m_slide->startDown();
}

void EditorPage::SetEditorMode(int mode) {
    if (mode != 1)
        return;
    std::optional<QByteArray> content = readHostsFile(QStringLiteral("P_SetEditorMode"));
    if (!content)
        return;
    ui->synMemo->loadBytes(std::move(*content));
    AppContext& ctx = services().context();
    ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("HostsFileLoaded")), StatusIcon::File,
                     Priority::Minor);
    // Set only after a successful load, so after a failed first read reloadFromFile still does
    // nothing.
    m_editorModeOn = true;
}

std::optional<QByteArray> EditorPage::readHostsFile(const QString& operation) const {
    Error error;
    std::optional<QByteArray> content = readWholeFile(services().hosts().path(), &error);
    if (!content)
        services().context().reportFailure(operation, error);
    else
        services().hosts().shareLoadedBytes(*content);
    return content;
}

void EditorPage::retranslate() {
    const AppContext& ctx = services().context();
    setTexts(this, ctx,
             {
                 {"label_editor_Actions", "Actions"},
                 {"label_editor1_Block", "BlockDomain"},
                 {"label_editor2_Unblock", "UnblockDomain"},
                 {"label_editor3_Boost", "BoostDomain"},
                 {"label_editor4_Unboost", "UnboostDomain"},
                 {"label_editor5_Redirect", "CreateRedirection"},
                 {"label_editor6_Backups", "Menu6_Label"},
                 {"label_editor_Informations", "Informations"},
                 {"label_editor_selectedLine", "SelectedLine"},
             });
    m_find->retranslate();
    // The return bar lies in the window, outside the page.
    setTexts(m_slide->returnBar(), ctx, {{"label_EditorGoBack", "ReturnToEditor"}});
    // The toolbar buttons receive their texts as hints, through TextTarget::Hint, while the labels
    // above use the default target.
    setTexts(this, ctx,
             {
                 {"toolbar_Button1", "SaveHosts", TextTarget::Hint},
                 {"toolbar_Button2", "OpenHostsDir", TextTarget::Hint},
                 {"toolbar_Button3", "ReloadHosts", TextTarget::Hint},
                 {"toolbar_Button4", "ExportHosts", TextTarget::Hint},
                 {"toolbar_Button5", "ImportFile", TextTarget::Hint},
                 {"toolbar_Button6", "CreateBackup", TextTarget::Hint},
                 {"toolbar_Button7", "CopySelection", TextTarget::Hint},
                 {"toolbar_Button8", "CopyHosts", TextTarget::Hint},
                 {"toolbar_Button10", "Paste", TextTarget::Hint},
                 {"toolbar_Button11", "Undo", TextTarget::Hint},
                 {"toolbar_Button12", "Redo", TextTarget::Hint},
                 {"toolbar_Button13", "SendAddOn", TextTarget::Hint},
                 {"toolbar_Button14", "ImportAddOn", TextTarget::Hint},
                 {"toolbar_Button15", "Close", TextTarget::Hint},
             });
}

TextLines EditorPage::editorLines() const {
    return ui->synMemo->lines();
}

void EditorPage::setEditorLines(const TextLines& lines) {
    ui->synMemo->loadLines(lines);
}

void EditorPage::appendEditorLines(const TextLines& lines) {
    if (lines.isEmpty())
        return;
    HostsEditor& editor = *ui->synMemo;
    QByteArray bytes = editor.joined(lines);
    // The line break goes in front only when lineCount() is above zero, so the appended bytes join
    // the existing last line rather than start the document.
    if (editor.lineCount() > 0)
        bytes.prepend(editor.lineBreak());
    editor.appendBytes(bytes);
}

void EditorPage::markImported() {
    m_toolbar->setImportMark(true);
    // The save button is refreshed at once so it shows its changed picture.
    m_toolbar->showChanged();
}

bool EditorPage::importMark() const {
    return m_toolbar->importMark();
}

bool EditorPage::hasUnsavedChanges() const {
    // Undo availability stands for edits, so undoing every edit back to the loaded text counts as
    // unchanged unless the import mark is set.
    return ui->synMemo->isUndoAvailable() || importMark();
}

bool EditorPage::save() {
    return m_toolbar->save();
}

void EditorPage::reloadFromFile() {
    if (!m_editorModeOn)
        return;
    std::optional<QByteArray> content = readHostsFile(QStringLiteral("P_SetEditorMode"));
    if (!content)
        return;
    ui->synMemo->loadBytes(std::move(*content));
    // The file's text replaces any imported lines, so the mark is cleared and the toolbar's
    // history state is refreshed for the new undo history.
    m_toolbar->setImportMark(false);
    m_toolbar->showHistory();
}

void EditorPage::startSlideDown() {
    m_slide->startDown();
}

void EditorPage::startSlideUp() {
    m_slide->startUp();
}

void EditorPage::rememberReturnPosition() {
    m_slide->rememberReturnPosition();
}

bool EditorPage::returnBarShown() const {
    return m_slide->returnBarShown();
}

HostsEditor& EditorPage::editor() const {
    return *ui->synMemo;
}

void EditorPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui->panel_editorTools->resize(kToolColumnWidth, height());
    ui->editorTools_shadow->resize(ui->editorTools_shadow->width(), height());
    // The tool column runs the full page height, and the editor panel fills the rest. For a
    // 1000×700 page, the panel lies at (185, 5) with size 810×690.
    ui->panel_SynEdit->setGeometry(kEditorLeft, kMargin, width() - kEditorLeft - kMargin,
                                   height() - 2 * kMargin);
}

void EditorPage::editorClicked() {
    m_toolbar->showPaste();
    showSelectedLine();
    // A click also closes any open action entry box.
    m_actions->hideEntryBox();
}

void EditorPage::showSelectedLine() {
    const HostsEditor& editor = *ui->synMemo;
    AppContext& ctx = services().context();
    const long position = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Scintilla lines count from zero; the text below shows line + 1.
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // The end position stops before the line-end characters, so the range holds only the line's
    // text.
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // Scintilla hands out the line's bytes as an address in its numeric result.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* data = reinterpret_cast<const char*>(editor.SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    // The range pointer points into the editor's own buffer, so it is read here, before any
    // further change to the document.
    const QByteArrayView text(data, end - start);

    // For example, on the third of ten lines, with the translated words lower-cased, the first
    // line of the panel reads "[index: 3/count: 10]", followed by the line type and then the line
    // itself.
    const QString info =
        QLatin1Char('[') + asciiLower(ctx.LoadTranslation(QStringLiteral("Index"))) +
        QStringLiteral(": ") + QString::number(line + 1) + QLatin1Char('/') +
        asciiLower(ctx.LoadTranslation(QStringLiteral("Count"))) + QStringLiteral(": ") +
        QString::number(editor.lineCount()) + QStringLiteral("]\n") + GetLineType(ctx, text) +
        QLatin1Char('\n') + QString::fromUtf8(text);
    ui->label_editor_selectedLine_Content->setText(info);
}
