/*
 * Names of the options.ini lines as typed constants. Callers pass an OptionKey instead of free
 * text, and the OptionKey overloads of Options turn it into text. Each name must match the file's
 * spelling exactly, because lines are found by case-sensitive substring.
 */
#pragma once

#include <QLatin1String>

// The name of one line of options.ini.
struct OptionKey {
    // Points to a string literal with static storage, so it remains valid for the whole run.
    const char* name;

    // QLatin1String wraps the characters without copying them, which works because name is a
    // literal.
    QLatin1String toString() const { return QLatin1String(name); }
};

// Every option the program reads or writes.
namespace Option {
// inline constexpr gives one constant shared by every translation unit that includes this header.
inline constexpr OptionKey OpenOnStartup{"OpenOnStartup"};
inline constexpr OptionKey CheckForUpdates{"CheckForUpdates"};
inline constexpr OptionKey ShowHelp{"ShowHelp"};
inline constexpr OptionKey SaveFailedAttempts{"SaveFailedAttempts"};
inline constexpr OptionKey HideHostsFile{"HideHostsFile"};
inline constexpr OptionKey OpenOnFailedAttempts{"OpenOnFailedAttempts"};
// The stored text keeps the underscore even though the C++ name drops it. Renaming the text would
// stop older options files from matching.
inline constexpr OptionKey OpenOnFailedAttemptsType{"OpenOnFailedAttempts_Type"};
inline constexpr OptionKey OpenOnFailedAttemptsTime{"OpenOnFailedAttempts_Time"};
inline constexpr OptionKey OpenOnFailedAttemptsFile{"OpenOnFailedAttempts_File"};
inline constexpr OptionKey AutoBackup{"AutoBackup"};
inline constexpr OptionKey OpeningTab{"OpeningTab"};
inline constexpr OptionKey Language{"Language"};
inline constexpr OptionKey HostsPath{"HostsPath"};
inline constexpr OptionKey LastHostsEdit{"LastHostsEdit"};
inline constexpr OptionKey Version{"Version"};
inline constexpr OptionKey SubVersion{"SubVersion"};
inline constexpr OptionKey Help{"Help"};
inline constexpr OptionKey Wordpress{"Wordpress"};
inline constexpr OptionKey Feedback{"Feedback"};
inline constexpr OptionKey Donate{"Donate"};
inline constexpr OptionKey MoreLanguages{"MoreLanguages"};
inline constexpr OptionKey HostsAddOn{"HostsAddOn"};
inline constexpr OptionKey Ad{"Ad"};
inline constexpr OptionKey AdId{"AdId"};
inline constexpr OptionKey AdLink{"AdLink"};
inline constexpr OptionKey FailCount{"FailCount"};
inline constexpr OptionKey EditorMaximizeTip{"EditorMaximizeTip"};
inline constexpr OptionKey SetPassword{"SetPassword"};
inline constexpr OptionKey ServiceUrl{"ServiceUrl"};
inline constexpr OptionKey ContactUrl{"ContactUrl"};
inline constexpr OptionKey DownloadUrl{"DownloadUrl"};
inline constexpr OptionKey PingHost{"PingHost"};
} // namespace Option
