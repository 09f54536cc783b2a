#pragma once

#include <QString>
#include <optional>

// The picture beside a status text (its "kind").
enum class StatusIcon : int {
    None = 0,
    Warning = 1,
    Info = 2,
    Error = 3,
    Add = 4,
    File = 5,
    Update = 6,
};

// How much a status text matters: a text replaces the one shown only at the same or a higher
// priority.
enum class Priority : int {
    Progress = 1, // background progress
    Minor = 2,    // minor information
    Result = 3,   // ordinary results and most errors
    Serious = 4,  // serious errors: a sound, and the text stays until closed
    NewVersion = 5,
};

// A message's link; empty when the message has none.
using OptionalLink = std::optional<QString>;

// A link as the options and the service's replies store it, where "NoLink" stands for none.
inline OptionalLink storedLink(const QString& stored) {
    if (stored == QLatin1String("NoLink"))
        return std::nullopt;
    return stored;
}

// The two notification channels: the status bar and the sliding message panel.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) = 0;
    virtual void OpenMessage(const QString& text, const OptionalLink& link) = 0;
};
