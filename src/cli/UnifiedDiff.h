#pragma once

#include <QByteArray>

// The unified diff (the form of diff -u, three lines of context) that turns the file content
// before into after. Lines end at LF; a CR before it is part of the line, so the diff applies
// with patch --binary to CR LF and mixed files alike. A last line without LF is followed by
// "\ No newline at end of file". label names the file on the "---" and "+++" lines.
// Empty when the contents are equal.
QByteArray unifiedDiff(const QByteArray& before, const QByteArray& after, const QByteArray& label);
