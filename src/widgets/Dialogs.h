#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;
class TextLines;

// Every modal dialog goes through here, so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box with the given icon and buttons; returns the button pressed.
    virtual QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString saveFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // A one-line input box; ok is false when cancelled.
    virtual QString inputText(const QString& title, const QString& label, const QString& value,
                              bool* ok) = 0;
    // A one-line input box with masked input and an empty start value; ok is false when
    // cancelled.
    virtual QString inputPassword(const QString& title, const QString& label, bool* ok) {
        return inputText(title, label, QString(), ok);
    }
    // A read-only window over lines that does not wait for the user (no copy of the text);
    // findHint stands in its find box while that is empty.
    virtual void showLines(const TextLines& lines, const QString& findHint) = 0;

    void error(const QString& text) { ask(QMessageBox::Critical, text, QMessageBox::Ok); }
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString inputText(const QString& title, const QString& label, const QString& value,
                      bool* ok) override;
    QString inputPassword(const QString& title, const QString& label, bool* ok) override;
    void showLines(const TextLines& lines, const QString& findHint) override;

private:
    QWidget* m_parent;
};
