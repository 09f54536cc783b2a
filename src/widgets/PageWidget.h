#pragma once

#include "Page.h"

#include <QWidget>

class PageServices;

// One page of the window. The window creates it with the services it may use, shows it when it
// is selected and connects its signals; a page never calls the window or another page.
class PageWidget : public QWidget {
    Q_OBJECT
public:
    PageWidget(Page page, PageServices& services, QWidget* parent);

    Page page() const { return m_page; }

    // Runs after the window brought the page to the front; previous is the page shown before.
    virtual void onSelected(Page previous);
    // Runs when another page is selected in place of this one.
    virtual void onLeft() {}
    // Gives the keyboard focus to the page's first control (its focus proxy when it has one);
    // runs after the page is shown.
    virtual void takeFocus();
    // Whether the scroll bar beside the page area moves this page once it is shown.
    virtual bool scrolls() const { return true; }

public slots:
    // Sets the texts of the page's own controls from the current language.
    virtual void retranslate() {}

signals:
    // Asks the window to select another page.
    void pageRequested(Page page);
    // Asks the window to take one of its two shapes.
    void windowStateRequested(WindowState state);
    // Asks the window to slide the message panel closed when it is open.
    void messageCloseRequested();
    // The page brought a widget to the front of the window: whatever must stay above all
    // (the lock panel) is raised again.
    void raisedInWindow();

protected:
    PageServices& services() const { return m_services; }

private:
    Page m_page;
    PageServices& m_services;
};
