#pragma once

#include "UiTestSupport.h"

#include <QString>

class TMain;

// The real window on a temporary application folder (a copy of the shipped bin/) whose
// HostsPath is the given file; started like the program starts it, on the home page, with
// the online services off. Dialogs are answered at once.
class BenchWindow {
public:
    explicit BenchWindow(const QString& hostsPath);

    TMain& main() { return m_fixture.main(); }

private:
    UiFixture m_fixture;
};
