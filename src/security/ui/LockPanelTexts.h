#pragma once

class AppContext;
class QWidget;

// The texts of the lock panel's controls (panel_Security), for the panel's retranslate().
void setLockPanelTexts(QWidget* panel, const AppContext& ctx);
