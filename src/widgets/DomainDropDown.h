#pragma once

class DomainListModel;
class QComboBox;

// Shows a domain list in a drop-down box that stays quick with a million entries: the list
// opens below the box (opening it over the box, centred on the current item, measures every
// row first, which takes seconds) and all rows share one height.
void showDomainsInDropDown(QComboBox* box, DomainListModel* model);
