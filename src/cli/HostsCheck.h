#pragma once

#include "core/TextLines.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A line that is not a valid hosts entry: its number (from 1), its text and why.
struct HostsProblem {
    qsizetype line;
    QByteArray text;
    QString reason;
};

// A valid line is empty, blank or a comment, or an IP address followed by one or more host
// names (the program's host-name rule), separated by spaces or tabs, optionally followed by a
// comment. Every other line is listed, with the first fault found in it.
QList<HostsProblem> checkHostsLines(const TextLines& lines);
