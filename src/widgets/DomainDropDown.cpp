/*
 * Puts a domain model into a combo box and gives the box a proxy style that changes one hint, plus
 * uniform row heights in its list view; the style is parented to the box and deleted with it.
 */
#include "DomainDropDown.h"

#include "hosts/DomainListModel.h"

#include <QComboBox>
#include <QListView>
#include <QProxyStyle>

namespace {
class DropDownBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Answering 0 to SH_ComboBox_Popup opens the list below the box; every other hint goes to
        // the base style.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

void showDomainsInDropDown(QComboBox* box, DomainListModel* model) {
    box->setModel(model);
    auto* style = new DropDownBelowStyle;
    style->setParent(box);
    box->setStyle(style);
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
}
