#pragma once

#include <QString>
#include <Qt>

class QLineEdit;

// The text a domain box offers when the user starts typing a name; the caret stands between
// the two dots.
inline const QString kDomainTemplate = QStringLiteral("www..com");

// Fills box with the template, gives it the focus and puts the caret in the middle.
void startDomainTemplate(QLineEdit* box, Qt::FocusReason reason);
