#pragma once

#include "core/TextLines.h"

#include <QList>
#include <QString>
#include <optional>

// One add-on of the catalogue.
struct AddOnRecord {
    int id = 0;
    QString title;
    QString description;
    QString fileName; // in the service's add-ons/ folder and in bin/add-ons
    QString author;
    QString authorLink; // a service link or "NoLink"

    // The file name is a bare name the program may store; otherwise the add-on can be listed
    // but not downloaded.
    bool downloadable() const;
    bool hasAuthorLink() const;
};

// The catalogue (add-ons/list.dat): the first line names the featured add-on; each line that
// contains #Id=" starts a record whose five following lines are, by position, its title,
// description, file name, author and author link.
struct AddOnCatalogue {
    int featuredId = 0;  // 0 when the first line names no whole number
    qsizetype count = 0; // N: the lines that contain #Id="
    std::optional<AddOnRecord> featured;
    QList<AddOnRecord> listed; // every other record, in the catalogue's order
};

// Records whose Id is not a whole number from 1 to N are left out of both parts. The featured
// record is the first whose line contains #Id=" + the featured Id + "; a record is listed when
// its Id differs, as text, from the featured Id.
AddOnCatalogue readAddOnCatalogue(const TextLines& lines);
