#pragma once

#include "OptionKeys.h"
#include "core/TextLines.h"

#include <QString>

// The options file's lines in memory (OptionsList). Read and changed only through
// ReadOption and WriteOption; written back as a whole at close.
class Options {
public:
    Options() = default;
    explicit Options(TextLines lines) : m_lines(std::move(lines)) {}

    // The value of the first line containing #Name=" , or the empty text.
    QString ReadOption(const QString& name) const;
    // Replaces the option's first line by #Name="Value"; . Never adds a line.
    void WriteOption(const QString& name, const QString& value);
    // The option read as "true", exactly and with case.
    bool isTrue(const QString& name) const;

    QString ReadOption(OptionKey key) const { return ReadOption(key.toString()); }
    void WriteOption(OptionKey key, const QString& value) { WriteOption(key.toString(), value); }
    bool isTrue(OptionKey key) const { return isTrue(key.toString()); }

    const TextLines& lines() const { return m_lines; }

private:
    TextLines m_lines;
};
