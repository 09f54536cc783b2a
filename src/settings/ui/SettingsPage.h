#pragma once

#include "widgets/PageWidget.h"

#include <memory>

namespace Ui {
class SettingsPage;
}

// Page 4: the general switches, the language and opening-page choice, and the about text.
class SettingsPage : public PageWidget {
    Q_OBJECT
public:
    SettingsPage(PageServices& services, QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Selected: lays out the two choice lists.
    void onSelected(Page previous) override;
    // Left for another page: scrolled back to its top.
    void onLeft() override;
    void retranslate() override;

signals:
    // A knob of the page was clicked: the switch's number.
    void switchClicked(int number);
    // Another language was chosen and stored: the window loads it.
    void languageChosen();

private:
    void fillLanguages();
    void layoutChoices();
    void select_menu4_languageChange(int index);
    void select_menu4_OpeningTabChange(int index);
    void label_menu4_MoreLanguagesClick();

    std::unique_ptr<Ui::SettingsPage> ui;
};
