/*
 * Draws a numbered switch by moving its knob and recolouring its bar, and wires knob clicks to a
 * callback; both find the controls under root by names built from the switch number.
 */
#include "SwitchLook.h"

#include "ClickableLabel.h"

#include <QWidget>

namespace {
constexpr int kTravel = 25;
} // namespace

void showSwitch(QWidget* root, int number, bool on) {
    QWidget* knob = root->findChild<QWidget*>(QStringLiteral("slider_button%1").arg(number));
    QWidget* bar = root->findChild<QWidget*>(QStringLiteral("slider_background%1").arg(number));
    if (!knob || !bar)
        return;
    // Only x changes; the knob keeps its vertical place.
    knob->move(bar->x() + (on ? kTravel : 0), knob->y());
    // The rule is scoped to the bar's object name, so the colour does not spread to widgets inside
    // the bar.
    bar->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; border-radius: 2px; }")
            .arg(bar->objectName(), on ? QStringLiteral("#69A979") : QStringLiteral("#A0A0A0")));
}

void connectKnobs(QWidget* root, QObject* context, const std::function<void(int)>& clicked) {
    const QString prefix = QStringLiteral("slider_button");
    for (ClickableLabel* knob : root->findChildren<ClickableLabel*>()) {
        const QString name = knob->objectName();
        // Only names with exactly one character after the prefix count, so slider_button12 is
        // skipped and switches run from 1 to 9.
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 1)
            continue;
        // digitValue gives -1 for a non-digit; that, and 0, are dropped by the range check.
        const int number = name.back().digitValue();
        // The connection ends when context is destroyed; the callback and the number are copied
        // into the lambda.
        if (number >= 1 && number <= 9)
            QObject::connect(knob, &ClickableLabel::clicked, context,
                             [clicked, number] { clicked(number); });
    }
}
