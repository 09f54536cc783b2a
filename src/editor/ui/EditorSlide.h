#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <memory>

class QFrame;
class QWidget;
namespace Ui {
class EditorReturnBar;
}

// Moves the editor page down out of the window, so that the page chosen below it shows, and
// back up when the return bar is clicked.
class EditorSlide : public QObject {
    Q_OBJECT
public:
    static constexpr int kTop = 55;
    static constexpr int kStep = 15;

    // The return bar is made a child of the page's parent, the window.
    explicit EditorSlide(QWidget& page);
    ~EditorSlide() override;

    void startDown();
    void startUp();
    // Puts the page back at its place at once, the return bar hidden (the page is selected).
    void reset();
    // EditorReturnLeft and EditorReturnTop := the window's left and top.
    void rememberReturnPosition();
    bool returnBarShown() const;
    QFrame* returnBar() const;

signals:
    // The return bar came to the front of the window.
    void returnBarAppeared();
    // The page is back at its place; the window is moved back where it was when the return
    // bar was clicked right after this.
    void slidUp();

private:
    void stepDown();
    void stepUp();
    void takeKeysAway();
    void giveKeysBack();

    QWidget& m_page;
    std::unique_ptr<Ui::EditorReturnBar> ui;
    QFrame* m_bar;
    QTimer m_down;
    QTimer m_up;
    QPoint m_returnPosition;
    // Whether the slide disabled the page; one disabled by someone else (the lock) stays so.
    bool m_keysTaken = false;
};
