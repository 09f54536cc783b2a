/*
 * Wraps a Scintilla control as the hosts file editor: it loads bytes without undo history, hands
 * its text back as TextLines, and applies a list of wanted lines as the smallest edit it finds, as
 * a single undo step. Each edit is announced by a before-insert or before-delete notification.
 * onModified records it as the pending change, and settleChanges marks its lines in the change
 * column once the edit is complete. Settling is triggered by the next notification, by a zero
 * timer, or right after each key, mouse, drop or context-menu event. markChangesSaved turns
 * changed marks into saved marks, and changeState reports them.
 */
#include "HostsEditor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QTimer>
#include <Qsci/qscilexerbash.h>
#include <algorithm>

namespace {

enum Margin { kNumberMargin = 0, kChangeMargin = 1, kFoldMargin = 2 };
// Higher numbers are drawn on top: a changed line that also carries a saved mark shows changed.
enum Marker { kSavedMarker = 0, kChangedMarker = 1 };
// Scintilla marker masks have one bit per marker number, so the changed mask is 2 and the saved
// mask is 1.
constexpr int kChangedMask = 1 << kChangedMarker;
constexpr int kSavedMask = 1 << kSavedMarker;

constexpr int kFontPixels = 13;
const QColor kTextColour(0x33, 0x33, 0x33);
const QColor kNumberColour(0x80, 0x80, 0x80);
const QColor kGutterColour(0xD9, 0xD9, 0xD9);
const QColor kFoldColour(0xE7, 0xE7, 0xE7);
const QColor kChangedColour(0xA8, 0xE1, 0xA9);
const QColor kSavedColour(0x5E, 0xAC, 0x69);
const QColor kCommentColour(0x5E, 0xAC, 0x69);
const QColor kNumberSymbolColour(0x46, 0x85, 0x99);

// Picks the first of two fixed-width families that is installed, otherwise the system's fixed
// font.
QString monospaceFamily() {
    for (const QString& family :
         {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// Counts decimal digits by repeated division: 1000 gives 4, and 0 or any negative number gives 1.
int digitsOf(int number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// Joins lines [from, to) with CR LF between them, plus one after the last line when finalEnd is
// set. For example, "a" and "b" give "a\r\nb" or "a\r\nb\r\n". An empty range gives an empty
// array.
QByteArray joinLines(const TextLines& lines, qsizetype from, qsizetype to, bool finalEnd) {
    QByteArray out;
    for (qsizetype i = from; i < to; ++i) {
        out.append(lines.at(i));
        if (finalEnd || i + 1 < to)
            out.append("\r\n", 2);
    }
    return out;
}

// A plain editable widget for accessibility, unless a screen reader asks for the full text.
QAccessibleInterface* plainAccessible(const QString&, QObject* object) {
    // Returning null lets Qt try the next factory, which is the control's own.
    auto* editor = qobject_cast<HostsEditor*>(object);
    if (!editor || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}

} // namespace

HostsEditor::HostsEditor(QWidget* parent)
    : QsciScintilla(parent), m_highlighter(new QsciLexerBash(this)) {
    setUtf8(true);
    setEolMode(EolWindows);
    setEolVisibility(false);
    setWrapMode(WrapNone);
    setFrameStyle(QFrame::NoFrame);
    // A scroll width of 1 with tracking on makes the horizontal scroll range grow to the widest
    // line shown so far.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Only notifications sent before an insert or delete are wanted, and onModified relies on
    // receiving just those.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // Consulted before the control's own factory, which the base class has installed.
    static const bool plainAccessibility = [] {
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(plainAccessibility);

    setUpHighlighter();
    setUpMargins();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &HostsEditor::onModified);
}

void HostsEditor::setUpHighlighter() {
    // Scintilla takes font sizes in points; the page is laid out in pixels.
    QFont font(monospaceFamily());
    // At 96 dpi, 13 pixels gives 13 * 72 / 96 = 9.75 points.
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
    // Margin 0 shows line numbers, margin 1 is the 4-pixel change column and margin 2 holds the
    // fold marks.
    setMargins(3);
    setMarginType(kNumberMargin, NumberMargin);
    setMarginLineNumbers(kNumberMargin, true);
    setMarginsFont(m_highlighter->defaultFont(QsciLexerBash::Default));
    setMarginsForegroundColor(kNumberColour);
    setMarginsBackgroundColor(kGutterColour);
    fitLineNumbers();

    // The change column: a plain coloured strip with a full-height marker per changed line.
    SendScintilla(SCI_SETMARGINTYPEN, kChangeMargin, SC_MARGIN_COLOUR);
    SendScintilla(SCI_SETMARGINBACKN, kChangeMargin, kGutterColour);
    // The mask lets both markers show in the change column, and the higher-numbered changed marker
    // is drawn over a saved one.
    SendScintilla(SCI_SETMARGINMASKN, kChangeMargin, kChangedMask | kSavedMask);
    SendScintilla(SCI_SETMARGINWIDTHN, kChangeMargin, 4);
    SendScintilla(SCI_MARKERDEFINE, kChangedMarker, SC_MARK_FULLRECT);
    SendScintilla(SCI_MARKERSETBACK, kChangedMarker, kChangedColour);
    SendScintilla(SCI_MARKERDEFINE, kSavedMarker, SC_MARK_FULLRECT);
    SendScintilla(SCI_MARKERSETBACK, kSavedMarker, kSavedColour);

    setFolding(PlainFoldStyle, kFoldMargin);
    setFoldMarginColors(kFoldColour, kFoldColour);
    setMarginWidth(kFoldMargin, 10);
}

void HostsEditor::fitLineNumbers() {
    // Keeps room for at least three digits. The width is measured on a run of nines in the
    // line-number style, plus 4 pixels. Caching the digit count means the margin is only resized
    // when, say, 999 lines become 1000.
    const int digits = std::max(3, digitsOf(lineCount()));
    if (digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    const QByteArray sample(digits, '9');
    const long width = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData());
    SendScintilla(SCI_SETMARGINWIDTHN, kNumberMargin, width + 4);
}

void HostsEditor::loadBytes(QByteArray content) {
    // Drops one final terminator, because the control's last line has none and lines() adds it
    // back. For example, "a\r\nb\r\n" loads as two lines, not three.
    if (content.endsWith("\r\n"))
        content.chop(2);
    else if (content.endsWith('\n') || content.endsWith('\r'))
        content.chop(1);

    // A change waiting from the previous text is settled first, so it cannot mark lines of the new
    // text.
    settleChanges();
    // While set, onModified ignores the load, so it leaves no change marks.
    m_loading = true;
    // The history goes first, so that the change notifications already see it empty.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(content.size()), content.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    // The load starts unmodified: there are no marks, the save point is at the loaded text and the
    // caret is at the start.
    SendScintilla(SCI_MARKERDELETEALL, -1);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    m_loading = false;
    fitLineNumbers();
    emit textEdited();
}

void HostsEditor::loadLines(const TextLines& lines) {
    loadBytes(lines.toBytes());
}

QByteArray HostsEditor::textBytes() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    // Copies the control's contiguous buffer, whose terminators are whatever was loaded or typed.
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

TextLines HostsEditor::lines() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0)
        return {};
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    // Every line of the control is a line, the last one too, even when it is empty: give it a
    // terminator so that splitting keeps it. A text ending in CR needs CR LF, since LF alone
    // would join that CR into one terminator.
    QByteArray bytes;
    bytes.reserve(length + 2);
    bytes.append(data, length);
    bytes.append(bytes.endsWith('\r') ? QByteArrayView("\r\n") : QByteArrayView("\n"));
    return TextLines::fromBytes(std::move(bytes));
}

int HostsEditor::lineCount() const {
    // An empty control still reports one line, so it is counted as 0 here to agree with lines()
    // returning an empty list.
    return SendScintilla(SCI_GETLENGTH) == 0 ? 0
                                             : static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

void HostsEditor::changeLines(const TextLines& wanted) {
    const TextLines current = lines();
    const qsizetype oldCount = current.size();
    const qsizetype newCount = wanted.size();
    // Trims the common head and tail. The tail loop stops before reaching the head, so the two
    // never overlap. For example, current [a,b,c,d] and wanted [a,c,d] give prefix 1 and suffix 2,
    // leaving old middle [1,2) and new middle [1,1).
    qsizetype prefix = 0;
    while (prefix < oldCount && prefix < newCount && current.at(prefix) == wanted.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           current.at(oldCount - 1 - suffix) == wanted.at(newCount - 1 - suffix))
        ++suffix;
    const qsizetype oldEnd = oldCount - suffix;
    const qsizetype newEnd = newCount - suffix;
    if (prefix == oldEnd && prefix == newEnd)
        return;

    auto lineStart = [this](qsizetype line) {
        return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    auto lineEnd = [this](qsizetype line) {
        return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    };
    auto replaceRange = [this](long from, long to, const QByteArray& bytes) {
        SendScintilla(SCI_SETTARGETRANGE, from, to);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    };
    // Removes the lines [from, to) with their line ends.
    auto removeLines = [&](qsizetype from, qsizetype to) {
        // A run before the last line is removed from its first line's start to the next line's
        // start, which takes its terminator with it. A run reaching the end is removed from the
        // end of the line before it, so no empty last line is left behind.
        if (to < oldCount)
            replaceRange(lineStart(from), lineStart(to), {});
        else if (from > 0)
            replaceRange(lineEnd(from - 1), SendScintilla(SCI_GETLENGTH), {});
        else
            replaceRange(0, SendScintilla(SCI_GETLENGTH), {});
    };

    // The actions remove scattered lines or append some at the end. Removals are done line run
    // by line run, so the history holds only what was removed, not the text between.
    qsizetype matched = prefix;
    QList<qsizetype> removed;
    // Walks the old middle, matching wanted lines in order. If every wanted line is met, the edit
    // is only removals, listed here. In the example above, b is not wanted, so removed is [1].
    for (qsizetype i = prefix; i < oldEnd; ++i) {
        if (matched < newEnd && current.at(i) == wanted.at(matched))
            ++matched;
        else
            removed.append(i);
    }

    SendScintilla(SCI_BEGINUNDOACTION);
    if (matched == newEnd) {
        for (qsizetype k = removed.size() - 1; k >= 0;) {
            qsizetype first = k;
            while (first > 0 && removed.at(first - 1) == removed.at(first) - 1)
                --first;
            removeLines(removed.at(first), removed.at(k) + 1);
            k = first - 1;
        }
    } else if (oldEnd < oldCount) {
        // A kept tail follows, so every new line needs its own CR LF.
        replaceRange(lineStart(prefix), lineStart(oldEnd), joinLines(wanted, prefix, newEnd, true));
    } else if (prefix < oldCount) {
        // The change reaches the end of the text, so the new lines take no final terminator.
        const QByteArray bytes = joinLines(wanted, prefix, newEnd, false);
        const long from =
            (newEnd == prefix && prefix > 0) ? lineEnd(prefix - 1) : lineStart(prefix);
        replaceRange(from, SendScintilla(SCI_GETLENGTH), bytes);
    } else {
        // All old lines are kept, so new lines are only appended, after a CR LF that ends the old
        // last line.
        QByteArray bytes = oldCount > 0 ? QByteArray("\r\n") : QByteArray();
        bytes.append(joinLines(wanted, prefix, newEnd, false));
        appendBytes(bytes);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // Marks the lines at once rather than waiting for the timer.
    settleChanges();
}

void HostsEditor::appendBytes(const QByteArray& bytes) {
    // The appended text forms one undo step, and its lines are marked right away.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    settleChanges();
}

void HostsEditor::markChangesSaved() {
    settleChanges();
    // Each line with a changed mark loses every copy of it and gains a single saved mark. The
    // search then resumes on the next line.
    long line = SendScintilla(SCI_MARKERNEXT, 0, kChangedMask);
    while (line >= 0) {
        while (SendScintilla(SCI_MARKERGET, line) & kChangedMask)
            SendScintilla(SCI_MARKERDELETE, line, kChangedMarker);
        if (!(SendScintilla(SCI_MARKERGET, line) & kSavedMask))
            SendScintilla(SCI_MARKERADD, line, kSavedMarker);
        line = SendScintilla(SCI_MARKERNEXT, line + 1, kChangedMask);
    }
}

int HostsEditor::changeState(int line) {
    // The pending edit is settled first so that it counts. The result is 1 for changed, 2 for
    // saved and 0 for unmarked.
    settleChanges();
    const long markers = SendScintilla(SCI_MARKERGET, line);
    if (markers & kChangedMask)
        return 1;
    return (markers & kSavedMask) ? 2 : 0;
}

void HostsEditor::markChanged(int line) {
    // Lines joined by a deletion bring their marks along, so a line may hold a mark twice.
    while (SendScintilla(SCI_MARKERGET, line) & kSavedMask)
        SendScintilla(SCI_MARKERDELETE, line, kSavedMarker);
    if (!(SendScintilla(SCI_MARKERGET, line) & kChangedMask))
        SendScintilla(SCI_MARKERADD, line, kChangedMarker);
}

void HostsEditor::onModified(int position, int type, const char*, int length, int, int, int, int,
                             int, int) {
    // A negative position in m_pending means no change is waiting. position and length describe
    // the edit that is about to happen, and a deletion records no inserted bytes.
    if (m_loading || !(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    // The change announced before this one is complete now.
    settleChanges();
    m_pending.position = position;
    m_pending.inserted = (type & SC_MOD_BEFOREINSERT) ? length : 0;
    // Only one zero timer is queued at a time. It settles the change after the control has
    // finished it, in case no event handler has already done so.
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
    const int first =
        static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, std::min(change.position, length)));
    const int last = static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, std::min(change.position + change.inserted, length)));
    markChanged(first);
    // New lines carry no marks yet.
    for (int line = first + 1; line <= last; ++line)
        SendScintilla(SCI_MARKERADDSET, line, kChangedMask);
    fitLineNumbers();
    emit textEdited();
}

void HostsEditor::keyPressEvent(QKeyEvent* event) {
    // Each input handler settles after the base class has applied the edit, so marks appear
    // without waiting for the timer.
    QsciScintilla::keyPressEvent(event);
    settleChanges();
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
    // clicked is sent only for the left button, while mouseReleased is sent for every button.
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
