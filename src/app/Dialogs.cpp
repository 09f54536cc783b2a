/*
 * Each method opens a modal Qt dialog over m_parent and returns what the user chose, so callers
 * can work through the Dialogs type without building widgets themselves.
 */
#include "Dialogs.h"

#include <QFileDialog>
#include <QInputDialog>

QMessageBox::StandardButton QtDialogs::ask(QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Tarnwick"), text, buttons, m_parent);
    // exec returns the code of the button pressed, which is converted back to a StandardButton.
    return QMessageBox::StandardButton(box.exec());
}

QString QtDialogs::saveFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    // An empty string means the user cancelled.
    return QFileDialog::getSaveFileName(m_parent, title, folder, filter);
}

QString QtDialogs::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString QtDialogs::inputText(const QString& title, const QString& label, const QString& value,
                             bool* ok) {
    // ok reports whether the user confirmed; on cancel the returned text is not meant to be used.
    return QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, value, ok);
}
