/*
 * Implements the dialog interface with the standard Qt dialogs, each parented to the widget held
 * by QtDialogs so it opens over that window. Questions whose text is too long for a message box
 * are shown in a scrolling, read-only view built here. Every other call forwards straight to
 * QFileDialog or QInputDialog. showLines opens a viewer with show() rather than exec(), so the
 * call returns at once and the viewer lives on after it.
 */
#include "Dialogs.h"

#include "LinesViewer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A message box sizes itself to its text; a whole hosts file of a million lines would never
// fit (and take minutes to lay out). Long texts go into a scrolling plain-text view instead.
constexpr int kLongText = 4000;

// Builds a modal dialog with the text in an unwrapped, fixed-width, read-only view and the
// requested buttons beneath it; the lambda records which standard button was clicked before
// closing the dialog.
QMessageBox::StandardButton askWithTextView(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Tarnwick"));
    auto* view = new QPlainTextEdit(&dialog);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(text);
    // The message-box button flags are passed by value as dialog-button-box flags; the two Qt
    // enums share their values, so the same buttons appear.
    auto* box = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttons)), &dialog);
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* button) {
        pressed = QMessageBox::StandardButton(int(box->standardButton(button)));
        dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    layout->addWidget(box);
    dialog.resize(620, 440);
    dialog.exec();
    // Escape or the window's close button ends the dialog without a click and leaves NoButton,
    // which is returned as Cancel so callers can compare the result as they would for a message
    // box.
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}
} // namespace

QMessageBox::StandardButton QtDialogs::ask(QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    // A text of 5000 characters takes the text view; one of 4000 or fewer gets an ordinary message
    // box.
    if (text.size() > kLongText)
        return askWithTextView(m_parent, text, buttons);
    QMessageBox box(icon, QStringLiteral("Tarnwick"), text, buttons, m_parent);
    // Plain text keeps characters such as < or & in hosts lines from being read as rich-text
    // markup.
    box.setTextFormat(Qt::PlainText);
    // exec() returns the value of the pressed standard button, which is cast back to the enum.
    return QMessageBox::StandardButton(box.exec());
}

QString QtDialogs::saveFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, title, folder, filter);
}

QString QtDialogs::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString QtDialogs::inputText(const QString& title, const QString& label, const QString& value,
                             bool* ok) {
    return QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, value, ok);
}

QString QtDialogs::inputPassword(const QString& title, const QString& label, bool* ok) {
    return QInputDialog::getText(m_parent, title, label, QLineEdit::Password, QString(), ok);
}

void QtDialogs::showLines(const TextLines& lines, const QString& findHint) {
    auto* viewer = new LinesViewer(lines, m_parent);
    viewer->setFindHint(findHint);
    // The viewer frees itself when closed, so nothing else has to delete it.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}
