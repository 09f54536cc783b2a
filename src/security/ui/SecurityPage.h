#pragma once

#include "widgets/PageWidget.h"

// Page 5: the password and protection settings. For now an empty page of their height that
// shows the password tip.
class SecurityPage : public PageWidget {
    Q_OBJECT
public:
    SecurityPage(PageServices& services, QWidget* parent = nullptr);

    // Selected: the password tip, once, while help is on.
    void onSelected(Page previous) override;
    void retranslate() override;
};
