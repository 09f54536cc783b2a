#pragma once

#include "core/StartupHooks.h"

#include <QObject>
#include <array>
#include <functional>

class FailureReporter;
class Options;
class Platform;
class Registry;

// The nine on/off settings. Switch(n) toggles switch n (1 to 9), stores it and carries out its
// side effects; the pages only draw the knobs (showSwitch) and forward their clicks here.
class Switches : public QObject, public StartupHooks {
    Q_OBJECT
public:
    Switches(FailureReporter& reporter, Options& options, const Platform& platform,
             Registry& registry, QObject* parent = nullptr);

    // Toggles switch number; any number outside 1 to 9 does nothing.
    void Switch(int number);
    bool isOn(int number) const;

    // Switch 7 stores the positions of the two open-after-failed-attempts lists when the user
    // turns it on; the security page tells where to read them.
    void setOpenOnFailPositions(std::function<std::pair<int, int>()> positions);

    // Restores the stored switches in the order 1, 2, 3, 4, 5, 6, 7, 9.
    void optionsLoaded() override;

signals:
    // A switch changed state: its knob and the controls that depend on it follow.
    void switchChanged(int number, bool on);
    // Switch 1 was asked on while no password is stored: the security page is shown.
    void passwordNeeded();

private:
    void startAtLogon(bool on);
    void hideHostsFile(bool on);

    FailureReporter& m_reporter;
    Options& m_options;
    const Platform& m_platform;
    Registry& m_registry;
    std::array<bool, 9> m_on{};
    std::function<std::pair<int, int>()> m_openOnFailPositions;
    bool m_restoring = false;
};
