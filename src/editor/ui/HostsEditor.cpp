/*
 * Builds the hosts-file editor on QsciScintilla: a document without style bytes, lexing switched
 * off, a line-number margin, a colour-only change margin painted by hand, and a fold margin. Edits
 * are tracked only through the before-insert and before-delete notifications. onModified records
 * one pending change. settleChanges turns it into LineChanges updates, a repaint of the change
 * column, a refit of the number margin and textEdited; it is called after input events, by the
 * toolbar, or by a zero-time timer. Copy and paste are replaced for single stream selections so
 * the bytes pass through with fewer copies.
 */
#include "HostsEditor.h"

#include "EditorClipboard.h"
#include "widgets/Fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <Qsci/qscilexerbash.h>
#include <algorithm>

namespace {

// Margin indices; changeColumn() relies on the change margin sitting right after the number
// margin.
enum Margin { kNumberMargin = 0, kChangeMargin = 1, kFoldMargin = 2 };

constexpr int kFontPixels = 13;
const QColor kTextColour(0x33, 0x33, 0x33);
const QColor kNumberColour(0x80, 0x80, 0x80);
const QColor kGutterColour(0xD9, 0xD9, 0xD9);
const QColor kFoldColour(0xE7, 0xE7, 0xE7);
const QColor kChangedColour(0xA8, 0xE1, 0xA9);
const QColor kSavedColour(0x5E, 0xAC, 0x69);
const QColor kCommentColour(0x5E, 0xAC, 0x69);
const QColor kNumberSymbolColour(0x46, 0x85, 0x99);

int digitsOf(int number) {
    // Counts decimal digits: 0 and 9 give 1, 10 gives 2, 12345 gives 5; any number below 10,
    // negatives included, gives 1.
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// A plain editable widget for accessibility, unless a screen reader asks for the full text.
QAccessibleInterface* plainAccessible(const QString&, QObject* object) {
    auto* editor = qobject_cast<HostsEditor*>(object);
    // Returning null lets Qt try the next factory, so a running screen reader gets the control's
    // own description.
    if (!editor || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}

} // namespace

HostsEditor::HostsEditor(QWidget* parent)
    : QsciScintilla(parent), m_highlighter(new QsciLexerBash(this)) {
    useDocumentWithoutStyles();
    setUtf8(true);
    setEolMode(EolWindows);
    setEolVisibility(false);
    setWrapMode(WrapNone);
    setFrameStyle(QFrame::NoFrame);
    // Starting the scroll width at 1 with tracking lets the horizontal range grow to the widest
    // line drawn instead of staying at a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Consulted before the control's own factory, which the base class has installed.
    static const bool plainAccessibility = [] {
        // This runs inside a function-local static initializer, so the factory is installed once
        // per process, by the first editor made.
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(plainAccessibility);

    setUpHighlighter();
    setUpMargins();

    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &HostsEditor::onModified);
}

void HostsEditor::useDocumentWithoutStyles() {
    // Nothing is ever highlighted, so the text needs no style byte beside each of its bytes: a
    // document created without them holds a big file in half the memory and takes it in with
    // half the writing. The base class's handle on the document it made is never used again;
    // the settings kept by a document (code page, line ends, lexer) are all made after this.
    const long document =
        SendScintilla(SCI_CREATEDOCUMENT, 0UL, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    // The numeric result is the document's address.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* pointer = reinterpret_cast<void*>(document);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, pointer);
    // The control holds its own reference now.
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, pointer);
}

void HostsEditor::setUpHighlighter() {
    // Scintilla takes font sizes in points; the page is laid out in pixels.
    QFont font = monospaceFont();
    // At 96 dpi, 13 px becomes 13 × 72 / 96 = 9.75 points.
    font.setPointSizeF(kFontPixels * 72.0 / logicalDpiY());
    const QColor paper = palette().color(QPalette::Button);

    m_highlighter->setDefaultFont(font);
    m_highlighter->setFont(font, -1);
    m_highlighter->setDefaultPaper(paper);
    m_highlighter->setPaper(paper, -1);
    m_highlighter->setDefaultColor(kTextColour);
    m_highlighter->setColor(kTextColour, -1);
    m_highlighter->setColor(kCommentColour, QsciLexerBash::Comment);
    m_highlighter->setColor(kNumberSymbolColour, QsciLexerBash::Number);
    m_highlighter->setColor(kNumberSymbolColour, QsciLexerBash::Operator);
    setLexer(m_highlighter);
    // Attached but switched off: nothing is highlighted, every character keeps the plain style.
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
    setCaretForegroundColor(kTextColour);
}

void HostsEditor::setUpMargins() {
    setMargins(3);
    setMarginType(kNumberMargin, NumberMargin);
    setMarginLineNumbers(kNumberMargin, true);
    setMarginsFont(m_highlighter->defaultFont(QsciLexerBash::Default));
    setMarginsForegroundColor(kNumberColour);
    setMarginsBackgroundColor(kGutterColour);
    fitLineNumbers();

    // The change column: a plain coloured strip; paintChangeColumn() fills a changed or saved
    // line's part of it.
    SendScintilla(SCI_SETMARGINTYPEN, kChangeMargin, SC_MARGIN_COLOUR);
    SendScintilla(SCI_SETMARGINBACKN, kChangeMargin, kGutterColour);
    SendScintilla(SCI_SETMARGINMASKN, kChangeMargin, 0L);
    SendScintilla(SCI_SETMARGINWIDTHN, kChangeMargin, 4);
    // The change tracker starts sized to the current line count, which Scintilla reports as 1 for
    // an empty document.
    m_changes.reset(SendScintilla(SCI_GETLINECOUNT));

    setFolding(PlainFoldStyle, kFoldMargin);
    setFoldMarginColors(kFoldColour, kFoldColour);
    setMarginWidth(kFoldMargin, 10);
}

void HostsEditor::fitLineNumbers() {
    // At least three digits are reserved: 50 lines get the width of 999, and 1234 lines get the
    // width of 9999. The margin is measured again only when the digit count changes.
    const int digits = std::max(3, digitsOf(lineCount()));
    if (digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    const QByteArray sample(digits, '9');
    const long width = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData());
    SendScintilla(SCI_SETMARGINWIDTHN, kNumberMargin, width + 4);
}

void HostsEditor::markChangesSaved() {
    // Settling first puts the pending edit into the change state, so it is marked saved too.
    settleChanges();
    m_changes.markSaved();
    viewport()->update(changeColumn());
}

int HostsEditor::changeState(int line) {
    settleChanges();
    return m_changes.state(line);
}

QRect HostsEditor::changeColumn() const {
    // The change margin starts where the number margin ends; a 30 px number margin puts the 4 px
    // column at x 30 to 34.
    const int left = static_cast<int>(SendScintilla(SCI_GETMARGINWIDTHN, kNumberMargin));
    const int width = static_cast<int>(SendScintilla(SCI_GETMARGINWIDTHN, kChangeMargin));
    return QRect(left, 0, width, viewport()->height());
}

void HostsEditor::paintChangeColumn(const QRect& area) {
    const QRect column = changeColumn().intersected(area);
    if (column.isEmpty())
        return;
    QPainter painter(viewport());
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long last = first + SendScintilla(SCI_LINESONSCREEN);
    // last is inclusive, so a partly shown line at the bottom is painted too;
    // SCI_DOCLINEFROMVISIBLE maps each screen row to its document line across folded blocks.
    for (long shown = first; shown <= last; ++shown) {
        const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(shown));
        if (line >= lines)
            break;
        const LineChanges::State state = m_changes.state(line);
        if (state == LineChanges::Unchanged)
            continue;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long top = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start);
        const long height = SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
        const QRect mark(column.left(), static_cast<int>(top), column.width(),
                         static_cast<int>(height));
        // Clipping to the column keeps a mark from spilling outside the part being repainted.
        painter.fillRect(mark.intersected(column),
                         state == LineChanges::Changed ? kChangedColour : kSavedColour);
    }
}

void HostsEditor::onModified(int position, int type, const char*, int length, int, int, int, int,
                             int, int) {
    // While m_loading is set, edits are not tracked; other notification types are ignored.
    if (m_loading || !(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    // The change announced before this one is complete now.
    settleChanges();
    if (!m_changingLines)
        beforeChange(length);
    m_pending.position = position;
    // A deletion inserts nothing, so settling marks only the line holding position; an insertion
    // covers everything through position plus length.
    m_pending.inserted = (type & SC_MOD_BEFOREINSERT) ? length : 0;
    // Only one zero-time timer is queued at a time, so an edit made without an input event is
    // still settled once control returns to the event loop.
    if (!m_settleQueued) {
        m_settleQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_settleQueued = false;
            settleChanges();
        });
    }
}

void HostsEditor::settleChanges() {
    if (m_pending.position < 0)
        return;
    const Pending change = m_pending;
    m_pending = {};
    const long length = SendScintilla(SCI_GETLENGTH);
    // Positions are clamped to the current length, so a range that no longer fits still maps to
    // the last line. Inserting 5 bytes at position 10 marks the lines from the one holding 10 to
    // the one holding 15.
    const int first =
        static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, std::min(change.position, length)));
    const int last = static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, std::min(change.position + change.inserted, length)));
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    m_changes.changed(first, last, lines);
    if (!m_changingLines)
        followChange(first, last, lines);
    viewport()->update(changeColumn());
    fitLineNumbers();
    emit textEdited();
}

void HostsEditor::keyPressEvent(QKeyEvent* event) {
    // The control's own keys for Paste and Copy.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only Shift, Control, Alt and Meta count, so a keypad or other flag does not stop a match.
    if ((event->key() == Qt::Key_V && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier)) {
        paste();
        event->accept();
    } else if ((event->key() == Qt::Key_C || event->key() == Qt::Key_Insert) &&
               modifiers == Qt::ControlModifier) {
        copy();
        event->accept();
    } else {
        QsciScintilla::keyPressEvent(event);
    }
    settleChanges();
}

void HostsEditor::copy() {
    // Multiple selections and column selections go to the control's own copy.
    if (SendScintilla(SCI_GETSELECTIONS) != 1 ||
        SendScintilla(SCI_GETSELECTIONMODE) != SC_SEL_STREAM) {
        QsciScintilla::copy();
        return;
    }
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return;
    // The selection's bytes, as an address in the numeric result.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* data = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    // SCI_GETRANGEPOINTER made the range contiguous and returned a pointer that holds only until
    // the text changes, so the bytes are copied at once.
    QByteArray text(data, end - start);
    std::replace(text.begin(), text.end(), '\0', ' ');
    QApplication::clipboard()->setMimeData(toMimeData(text, false));
}

void HostsEditor::paste() {
    const QMimeData* source = QApplication::clipboard()->mimeData();
    bool rectangular = false;
    QByteArray text;
    // Text is taken only from content the control accepts, with one stream selection; otherwise
    // text stays null and the control pastes.
    if (source && canInsertFromMimeData(source) && SendScintilla(SCI_GETSELECTIONS) == 1 &&
        !SendScintilla(SCI_SELECTIONISRECTANGLE))
        text = fromMimeData(source, rectangular);
    if (!source || rectangular || text.isNull()) {
        QsciScintilla::paste();
        return;
    }
    text = pastedText(std::move(text), m_lineBreak);
    // The selection goes and the text takes its place, as one step of the history.
    SendScintilla(SCI_BEGINUNDOACTION);
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end > start)
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
    // SCI_ADDTEXT inserts at the caret with an explicit length, so NUL bytes in the text are kept.
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

void HostsEditor::inputMethodEvent(QInputMethodEvent* event) {
    QsciScintilla::inputMethodEvent(event);
    settleChanges();
}

void HostsEditor::mousePressEvent(QMouseEvent* event) {
    QsciScintilla::mousePressEvent(event);
    settleChanges();
}

void HostsEditor::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    settleChanges();
    // clicked fires only for the left button and mouseReleased for any button, both after
    // settling.
    if (event->button() == Qt::LeftButton)
        emit clicked();
    emit mouseReleased();
}

void HostsEditor::dropEvent(QDropEvent* event) {
    QsciScintilla::dropEvent(event);
    settleChanges();
}

void HostsEditor::contextMenuEvent(QContextMenuEvent* event) {
    QsciScintilla::contextMenuEvent(event);
    settleChanges();
}

QMimeData* HostsEditor::toMimeData(const QByteArray& text, bool rectangular) const {
    return editorMimeData(text, rectangular);
}

QByteArray HostsEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    // When editorBytes finds no bytes, the control's own conversion is used.
    if (std::optional<QByteArray> bytes = editorBytes(source, &rectangular))
        return *bytes;
    return QsciScintilla::fromMimeData(source, rectangular);
}

void HostsEditor::paintEvent(QPaintEvent* event) {
    // The base class paints the margins first, so the marks are drawn over the change column's
    // plain colour.
    QsciScintilla::paintEvent(event);
    paintChangeColumn(event->rect());
}
