#pragma once

#include <string_view>

// What one line of a hosts file gives the analysis (AnalyseHosts).
struct HostsLineFinding {
    enum Kind { Nothing, Blocked, Boosted } kind = Nothing;
    // Blocked: what follows the loopback marker. Boosted: what follows the first space. A view
    // into the line.
    std::string_view text;
};

// The rules, for a non-empty line. A line holding '#' gives nothing. The loopback rule: the
// first marker found decides (in the order 127.0.0.1, ::1, localhost), and the domain is what
// follows its first occurrence. Otherwise a first word with three dots or more, ended by a
// space, makes the rest of the line a boosted domain.
//
// Lines of up to 64 bytes are examined in 16-byte steps where the processor has them (SSE2).
HostsLineFinding examineHostsLine(std::string_view line);
// The same rules found with byte searches, for a line of any length: what examineHostsLine
// does with longer lines, and the reference its quick path keeps to.
HostsLineFinding examineHostsLineBytewise(std::string_view line);
