#pragma once

#include <QString>

class AppContext;
class QWidget;

// Gives every translatable control under root its text from the current language, fills the
// language, opening-page and failed-attempts choice lists, and sets the build line. Controls
// that do not exist (yet) are skipped.
void applyInterfaceTexts(QWidget* root, AppContext& ctx, const QString& appId);
