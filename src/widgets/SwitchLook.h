#pragma once

#include <functional>

class QObject;
class QWidget;

// The look of a settings switch: the knob slider_buttonN on its bar slider_backgroundN. Off, the
// knob's left edge sits on the bar's left edge and the bar is grey; on, the knob sits 25 pixels
// further right and the bar is green. Both controls are found by name under root; a page
// without them shows nothing.
void showSwitch(QWidget* root, int number, bool on);

// Makes the knobs under root clickable: a left click on a knob slider_buttonN (a ClickableLabel)
// calls clicked(N). Knobs of other types are skipped.
void connectKnobs(QWidget* root, QObject* context, const std::function<void(int)>& clicked);
