#pragma once

#include "widgets/PageWidget.h"

// Page 4: the settings. For now an empty page of the settings' height.
class SettingsPage : public PageWidget {
    Q_OBJECT
public:
    SettingsPage(PageServices& services, QWidget* parent = nullptr);

    // Left for another page: scrolled back to its top.
    void onLeft() override;
    void retranslate() override;

private:
    void fillLanguages();
};
