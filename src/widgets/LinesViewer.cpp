/*
 * Builds a dialog around a list view over a TextLinesModel, with a find box hidden above it and a
 * Close button below. Ctrl+F shows the find box; Return in it calls findNext, which searches the
 * model's raw byte lines and moves the current row, and Escape hides the box again. Ctrl+C on the
 * list joins the selected rows through selectedText and puts them on the clipboard. Searching and
 * copying read the bytes, not the decoded display strings.
 */
#include "LinesViewer.h"

#include "TextLinesModel.h"
#include "core/AsciiCase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// With a million lines this is 50 batches, each placed between events.
constexpr int kRowsPerBatch = 20000;

// Whether line holds needle (already lower-cased), ASCII letter case ignored.
bool holdsIgnoringCase(QByteArrayView line, QByteArrayView needle) {
    // When needle is longer than line, last is negative and the loop never runs, so the result is
    // false. For line "xAb" and needle "ab", last is 1 and the match is found at 1. Only the
    // line's bytes are lowered, because the caller lowers the needle once.
    const qsizetype last = line.size() - needle.size();
    for (qsizetype at = 0; at <= last; ++at) {
        qsizetype k = 0;
        while (k < needle.size() && asciiLower(line[at + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}
} // namespace

LinesViewer::LinesViewer(TextLines lines, QWidget* parent)
    : QDialog(parent), m_model(new TextLinesModel(std::move(lines), this)),
      m_view(new QListView(this)), m_find(new QLineEdit(this)) {
    setObjectName(QStringLiteral("LinesViewer"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    m_view->setObjectName(QStringLiteral("LinesViewerList"));
    // With one shared height the view places rows without measuring each one.
    m_view->setUniformItemSizes(true);
    // The rows are placed in batches between events: the first screens show at once, and the
    // window stays responsive while the rest of a long list is placed.
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(kRowsPerBatch);
    // Several separate ranges can be selected with Shift and Ctrl; selectedText sorts and joins
    // them.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->setModel(m_model);

    m_find->setObjectName(QStringLiteral("LinesViewerFind"));
    m_find->setClearButtonEnabled(true);
    m_find->hide();
    // The result is ignored; an empty box finds nothing and leaves the selection as it is.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(m_find->text()); });
    // Escape in the find box closes the box, not the window.
    auto* closeFind = new QAction(m_find);
    closeFind->setShortcut(Qt::Key_Escape);
    // As a widget shortcut, this Escape fires only while the find box has focus; Escape elsewhere
    // still reaches the dialog and closes it.
    closeFind->setShortcutContext(Qt::WidgetShortcut);
    connect(closeFind, &QAction::triggered, this, [this] {
        m_find->hide();
        m_view->setFocus(Qt::OtherFocusReason);
    });
    m_find->addAction(closeFind);

    // A window shortcut on the dialog, so Ctrl+F works from any child; selectAll lets newly typed
    // text replace the last search.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        m_find->show();
        m_find->setFocus();
        m_find->selectAll();
    });
    addAction(find);
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    // Limited to the list, so Ctrl+C in the find box still copies the box's own text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &LinesViewer::copySelection);
    m_view->addAction(copy);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Return belongs to the find box (the next match), never to Close.
    box->button(QDialogButtonBox::Close)->setAutoDefault(false);
    // Close carries the reject role, so it closes the dialog just as Escape does.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_find);
    layout->addWidget(m_view);
    layout->addWidget(box);
    resize(620, 440);
}

void LinesViewer::setFindHint(const QString& hint) {
    m_find->setPlaceholderText(hint);
}

// Returns false at once for empty text, since an empty needle would match every line.
bool LinesViewer::findNext(const QString& text) {
    if (text.isEmpty())
        return false;
    // The needle's ASCII letters are lowered once here rather than for every line compared.
    QByteArray needle = text.toUtf8();
    for (char& c : needle)
        c = asciiLower(c);
    const TextLines& lines = m_model->lines();
    const qsizetype count = lines.size();
    // With no current row, -1 makes the search start at row 0.
    const qsizetype current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    // Each row is tried at most once, ending with the current row itself. With 5 lines and row 3
    // current, rows 4, 0, 1, 2, 3 are tried. With no lines the loop never runs, so there is no
    // modulo by zero.
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype row = (current + step) % count;
        if (holdsIgnoringCase(lines.at(row), needle)) {
            const QModelIndex index = m_model->index(int(row));
            // ClearAndSelect makes the match the only selected row as well as the current one.
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            // visualRect is invalid for a row the batched layout has not reached yet; a hidden
            // view is not laid out, so it is skipped.
            if (m_view->isVisible() && !m_view->visualRect(index).isValid()) {
                // Not placed yet: the rest of the rows are placed now, or the view could not
                // scroll to it.
                m_view->setLayoutMode(QListView::SinglePass);
                m_view->doItemsLayout();
                // Batched mode is restored so later layouts, after a resize for example, stay
                // incremental.
                m_view->setLayoutMode(QListView::Batched);
            }
            m_view->scrollTo(index);
            return true;
        }
    }
    return false;
}

QByteArray LinesViewer::selectedText() const {
    QItemSelection ranges = m_view->selectionModel()->selection();
    std::sort(ranges.begin(), ranges.end(),
              [](const QItemSelectionRange& a, const QItemSelectionRange& b) {
                  return a.top() < b.top();
              });
    const TextLines& lines = m_model->lines();
    QByteArray text;
    bool first = true;
    for (const QItemSelectionRange& range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!first)
                text.append('\n');
            first = false;
            text.append(lines.at(row));
        }
    }
    return text;
}

void LinesViewer::copySelection() const {
    // The clipboard takes a QString, so the joined bytes are decoded as UTF-8.
    QApplication::clipboard()->setText(QString::fromUtf8(selectedText()));
}
