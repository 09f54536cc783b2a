/*
 * Adds the find bar to the editor and drives its search through the editor's Scintilla messages.
 * The constructor builds the row of controls, wires them and configures indicator kIndicator on
 * the editor. findAgain selects a single match with findFirst. highlightAll clears that indicator
 * over the whole document and refills it on every match. open, closeBar and the event filter show
 * and hide the bar. Highlights exist only while the bar is visible and "highlight all" is checked.
 */
#include "EditorFindBar.h"

#include "HostsEditor.h"
#include "services/AppContext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
// The constructor, highlightAll and closeBar must all use this one indicator number, or closing
// the bar would leave highlights behind.
constexpr int kIndicator = 8;
// Highlighting stops after this many matches, so that a huge file stays quick to search.
constexpr int kMostHighlights = 20000;
} // namespace

EditorFindBar::EditorFindBar(AppContext& ctx, HostsEditor& editor, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_editor(editor), m_text(new QLineEdit(this)),
      m_matchCase(new QCheckBox(this)), m_highlightAll(new QCheckBox(this)) {
    setObjectName(QStringLiteral("panel_FindBar"));
    m_text->setObjectName(QStringLiteral("edit_Find"));
    m_matchCase->setObjectName(QStringLiteral("check_FindMatchCase"));
    m_highlightAll->setObjectName(QStringLiteral("check_FindHighlightAll"));
    auto* previous = new QToolButton(this);
    auto* next = new QToolButton(this);
    auto* closeButton = new QToolButton(this);
    previous->setObjectName(QStringLiteral("button_FindPrevious"));
    next->setObjectName(QStringLiteral("button_FindNext"));
    closeButton->setObjectName(QStringLiteral("button_FindClose"));
    previous->setArrowType(Qt::UpArrow);
    next->setArrowType(Qt::DownArrow);
    closeButton->setText(QStringLiteral("\u00D7"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_text, 1);
    for (QWidget* w : {static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(m_matchCase), static_cast<QWidget*>(m_highlightAll),
                       static_cast<QWidget*>(closeButton)})
        layout->addWidget(w);

    connect(previous, &QToolButton::clicked, this, [this] { findAgain(false); });
    connect(next, &QToolButton::clicked, this, [this] { findAgain(true); });
    connect(closeButton, &QToolButton::clicked, this, &EditorFindBar::closeBar);
    connect(m_text, &QLineEdit::returnPressed, this, [this] { findAgain(true); });
    // textEdited fires only for the user's typing, not for setText, which is why open() calls
    // highlightAll itself after filling the box.
    connect(m_text, &QLineEdit::textEdited, this, &EditorFindBar::highlightAll);
    connect(m_matchCase, &QCheckBox::toggled, this, &EditorFindBar::highlightAll);
    connect(m_highlightAll, &QCheckBox::toggled, this, &EditorFindBar::highlightAll);
    // Lets eventFilter take Escape and Enter before the line edit handles them.
    m_text->installEventFilter(this);

    m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator,
                           QsciScintillaBase::INDIC_ROUNDBOX);
    m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kIndicator, 0x00D7FF);
    m_editor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kIndicator, 90);
    // Starts hidden; highlightAll does nothing until open() shows the bar.
    hide();
}

void EditorFindBar::retranslate() {
    m_text->setPlaceholderText(m_ctx.LoadTranslation(QStringLiteral("Find")));
    m_matchCase->setText(m_ctx.LoadTranslation(QStringLiteral("MatchCase")));
    m_highlightAll->setText(m_ctx.LoadTranslation(QStringLiteral("HighlightAll")));
    findChild<QToolButton*>(QStringLiteral("button_FindPrevious"))
        ->setToolTip(m_ctx.LoadTranslation(QStringLiteral("FindPrevious")) +
                     QStringLiteral(" (Shift+F3)"));
    findChild<QToolButton*>(QStringLiteral("button_FindNext"))
        ->setToolTip(m_ctx.LoadTranslation(QStringLiteral("FindNext")) + QStringLiteral(" (F3)"));
}

void EditorFindBar::open() {
    const QString selected = m_editor.selectedText();
    // A multi-line selection is not used as search text, so the last search stays in the box.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        m_text->setText(selected);
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    highlightAll();
}

void EditorFindBar::closeBar() {
    hide();
    // Hiding the bar alone would leave the highlights drawn, so the indicator is cleared over the
    // whole document length.
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    m_editor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                           m_editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    m_editor.setFocus(Qt::OtherFocusReason);
}

bool EditorFindBar::findAgain(bool forward) {
    const QString text = m_text->text();
    if (text.isEmpty()) {
        open();
        return false;
    }
    // Negative line and index make findFirst start from the current position. When searching
    // backward over a selection, the search starts at the selection's start instead, so the
    // selected match is not found again.
    int line = -1;
    int index = -1;
    if (!forward && m_editor.hasSelectedText()) {
        int endLine = 0;
        int endIndex = 0;
        m_editor.getSelection(&line, &index, &endLine, &endIndex);
    }
    // The search is plain text (not a regular expression) and not whole-word. Case follows the
    // check box, and it wraps at either end.
    const bool found = m_editor.findFirst(text, false, m_matchCase->isChecked(), false, true,
                                          forward, line, index);
    if (!found)
        m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("NotFound")) +
                               QStringLiteral(": ") + text,
                           StatusIcon::Warning, Priority::Result);
    return found;
}

void EditorFindBar::highlightAll() {
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    const long length = m_editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    m_editor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    // The document is searched as bytes, so the text is converted to UTF-8 to match them.
    const QByteArray wanted = m_text->text().toUtf8();
    if (!m_highlightAll->isChecked() || wanted.isEmpty() || !isVisible())
        return;
    // Search flags must be set before searching; without MATCHCASE the search ignores case.
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                           m_matchCase->isChecked() ? QsciScintillaBase::SCFIND_MATCHCASE : 0);
    long from = 0;
    for (int n = 0; n < kMostHighlights && from < length; ++n) {
        // Each pass narrows the target to the range from "from" to the end. SEARCHINTARGET returns
        // the match start, or a negative value when there is none, and GETTARGETEND gives the
        // match end.
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, length);
        const long at =
            m_editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                   static_cast<uintptr_t>(wanted.size()), wanted.constData());
        if (at < 0)
            break;
        const long end = m_editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        m_editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, at, end - at);
        // Moves past the match; when the end does not lie after the start, it moves one byte so
        // the loop still advances.
        from = end > at ? end : at + 1;
    }
}

bool EditorFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift with Enter searches backward; plain Enter searches forward.
            findAgain(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
