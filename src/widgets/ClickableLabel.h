#pragma once

#include <QLabel>

// A label (or picture) that reports a left click, and the mouse entering and leaving it.
// Promoted in the .ui files wherever a label acts as a button.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    // The left button was released over the label.
    void clicked();
    void entered();
    void left();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
