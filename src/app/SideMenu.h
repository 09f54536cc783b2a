#pragma once

#include "widgets/Page.h"

#include <QObject>

class AppContext;
class ClickableLabel;
class QWidget;
namespace Ui {
class TMain;
}

// The window's navigation furniture: the side menu's six entries (colours, the selection
// marker, the breadcrumb line), the scroll bar beside the page area, and the four favourite
// links in the top bar.
class SideMenu : public QObject {
    Q_OBJECT
public:
    SideMenu(Ui::TMain& ui, AppContext& ctx, QObject* parent);

    // The page whose entry counts as selected for clicks and hovering.
    void setCurrent(Page page) { m_current = page; }
    // The selected colours on the page's entry, the marker beside it and its breadcrumb.
    void highlight(Page page);
    // The normal colours on the page's entry.
    void unhighlight(Page page);
    // The entry's click from the keyboard (Ctrl+1 ... Ctrl+6).
    void activate(Page page);
    // The entries' texts from the current language.
    void retranslate();

    // The scroll bar back at its top, without moving any page, disabled and moving nothing.
    void resetScroll();
    // The scroll bar set for a page just shown in the page area; enabled when asked.
    void scrollWith(QWidget* page, bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A side-menu entry other than the current page's was clicked.
    void pageClicked(Page page);
    // The knob beside the security entry was clicked.
    void switchClicked(int number);

private:
    ClickableLabel* label(Page page) const;
    QWidget* bar(Page page) const;
    void ScrollBarChange(int position);
    void favouriteEnter(int n);
    void favouriteLeave();
    void favouriteClick(int n);

    Ui::TMain& ui;
    AppContext& m_ctx;
    Page m_current = Page::None;
    // The page the scroll bar moves.
    QWidget* m_scrolled = nullptr;
};
