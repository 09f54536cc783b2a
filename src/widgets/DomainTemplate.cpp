#include "DomainTemplate.h"

#include <QLineEdit>

void startDomainTemplate(QLineEdit* box, Qt::FocusReason reason) {
    box->setText(kDomainTemplate);
    box->setFocus(reason);
    box->setCursorPosition(int(kDomainTemplate.indexOf(QLatin1Char('.'))) + 1);
}
