/*
 * Sets the window's texts from the current language by finding each control by objectName under a
 * root widget, and adds small text and number helpers.
 */
#include "InterfaceTexts.h"

#include "services/AppContext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

void setControlText(QWidget* root, const char* control, const QString& text, TextTarget target) {
    QWidget* w = root->findChild<QWidget*>(QLatin1String(control));
    if (!w)
        return;
    // A hint goes to the tooltip of any widget; a text reaches only labels, buttons and line
    // edits, and other widgets stay unchanged.
    if (target == TextTarget::Hint)
        w->setToolTip(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

void setTexts(QWidget* root, const AppContext& ctx, std::initializer_list<TextRow> rows) {
    for (const TextRow& row : rows)
        setControlText(root, row.control, ctx.LoadTranslation(QLatin1String(row.key)), row.target);
}

QString withColon(const QString& text) {
    return text + QLatin1Char(':');
}

QString inBrackets(const QString& text) {
    return QLatin1Char('[') + text + QLatin1Char(']');
}

void fillChoices(QComboBox* box, const QStringList& entries, int selected) {
    if (!box)
        return;
    // Signals stay blocked while the list is refilled, so clearing and selecting emit no change
    // signals.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
}

int wholeNumber(const QString& text, int fallback) {
    bool ok = false;
    // Spaces around the digits are allowed: " 12 " gives 12, and "12a" gives the fallback.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}
