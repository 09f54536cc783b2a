#pragma once

#include "widgets/PageWidget.h"

// Page 3: the add-ons catalogue. For now an empty page of the catalogue's smallest height.
class AddOnsPage : public PageWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 287;

    AddOnsPage(PageServices& services, QWidget* parent = nullptr);

    // Selected: lets the window draw the page before the catalogue is fetched.
    void onSelected(Page previous) override;
    // Only a catalogue taller than the view scrolls.
    bool scrolls() const override { return height() > kMinimumHeight; }
    void retranslate() override;
};
