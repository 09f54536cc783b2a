/*
 * Keeps the nine switch states in memory and applies each toggle. Switch flips the state, emits
 * switchChanged, and stores it: in options for most switches, in the value store for switch 1. It
 * then runs the side effect: the autostart entry for 2, the .hidden list for 6, and the list
 * positions for 7. optionsLoaded replays every stored switch through Switch with m_restoring set,
 * so restored switches follow the same path as clicks.
 */
#include "Switches.h"

#include "AutostartEntry.h"
#include "HiddenList.h"
#include "Options.h"
#include "Registry.h"
#include "core/FailureReporter.h"
#include "core/Platform.h"

#include <optional>

namespace {

QString boolText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The option each stored switch keeps its state in; switch 1 lives in the value store and
// switch 8 is not stored.
std::optional<OptionKey> optionOf(int number) {
    // Switches 1 and 8 give no key, so Switch writes no options line for them.
    switch (number) {
    case 2:
        return Option::OpenOnStartup;
    case 3:
        return Option::CheckForUpdates;
    case 4:
        return Option::ShowHelp;
    case 5:
        return Option::SaveFailedAttempts;
    case 6:
        return Option::HideHostsFile;
    case 7:
        return Option::OpenOnFailedAttempts;
    case 9:
        return Option::AutoBackup;
    default:
        return std::nullopt;
    }
}

} // namespace

Switches::Switches(FailureReporter& reporter, Options& options, const Platform& platform,
                   Registry& registry, QObject* parent)
    : QObject(parent), m_reporter(reporter), m_options(options), m_platform(platform),
      m_registry(registry) {}

// The range is checked before indexing, so isOn(0) and isOn(10) are false.
bool Switches::isOn(int number) const {
    return number >= 1 && number <= 9 && m_on[number - 1];
}

void Switches::setOpenOnFailPositions(std::function<std::pair<int, int>()> positions) {
    m_openOnFailPositions = std::move(positions);
}

void Switches::Switch(int number) {
    if (number < 1 || number > 9)
        return;
    const bool on = !m_on[number - 1];
    // Switch 1 cannot turn on without a stored password. State and signals are unchanged, and only
    // the status and passwordNeeded follow. Turning it off needs no password.
    if (number == 1 && on && m_registry.ReadRegistry(QStringLiteral("Password")).isEmpty()) {
        m_reporter.UpdateStatus(m_reporter.LoadTranslation(QStringLiteral("NeedSetPassword")),
                                StatusIcon::Error, Priority::Result);
        emit passwordNeeded();
        return;
    }
    m_on[number - 1] = on;
    emit switchChanged(number, on);
    if (std::optional<OptionKey> key = optionOf(number))
        m_options.WriteOption(*key, boolText(on));

    switch (number) {
    case 1:
        m_registry.WriteRegistry(kProgramKey, QStringLiteral("Security"), boolText(on));
        break;
    case 2:
        startAtLogon(on);
        break;
    case 6:
        hideHostsFile(on);
        break;
    case 7:
        // Positions are saved only when the user turns the switch on. During optionsLoaded the
        // stored type and time stay as they are. Without a positions callback nothing is saved.
        if (on && !m_restoring && m_openOnFailPositions) {
            const auto [type, time] = m_openOnFailPositions();
            m_options.WriteOption(Option::OpenOnFailedAttemptsType, QString::number(type));
            m_options.WriteOption(Option::OpenOnFailedAttemptsTime, QString::number(time));
        }
        break;
    default:
        break;
    }
}

// The autostart entry names the installed launcher, whatever this program's file is called.
void Switches::startAtLogon(bool on) {
    // The launcher path joins appDir and "tarnwick" with no separator added between them.
    const AutostartEntry entry(m_platform.autostartDir);
    if (on) {
        if (std::optional<Error> e = entry.write(m_platform.appDir + QStringLiteral("tarnwick")))
            m_reporter.reportError(QStringLiteral("[P_WriteOutsideRegistry/%1] Error %2.")
                                       .arg(e->kindName(), e->message),
                                   Priority::Result, QStringLiteral("ReadMore"));
    } else if (std::optional<Error> e = entry.remove()) {
        m_reporter.reportError(
            QStringLiteral("[P_DeleteRegistryKey/%1] %2").arg(e->kindName(), e->message),
            Priority::Result, QStringLiteral("ReadMore"));
    }
}

void Switches::hideHostsFile(bool on) {
    // Takes the hosts path from options at the moment of the toggle, so a changed HostsPath
    // applies to the next hide or unhide.
    const QString hosts = m_options.ReadOption(Option::HostsPath);
    const std::optional<Error> e = on ? HiddenList::hide(hosts) : HiddenList::unhide(hosts);
    if (!e) {
        m_reporter.UpdateStatus(m_reporter.LoadTranslation(on ? QStringLiteral("HostsFileHidden")
                                                              : QStringLiteral("HostsFileUnhide")),
                                StatusIcon::Info, Priority::Result);
        return;
    }
    // A failure is reported as minor, and the switch stays in its new state.
    m_reporter.reportError(
        failureText(on ? QStringLiteral("P_Switch[6]_Hide") : QStringLiteral("P_Switch[6]_UnHide"),
                    e->kindName(), e->message),
        Priority::Minor, QStringLiteral("ReadMore"));
}

// Only switches stored as on are touched. Each is forced off and toggled back on, which reruns its
// side effects: the autostart entry is rewritten, the hosts file is hidden again and Security is
// written. Switch 1 is checked again for a password and stays off without one. Every number here
// except 1 has an option, so *optionOf is always set.
void Switches::optionsLoaded() {
    m_restoring = true;
    for (int number : {1, 2, 3, 4, 5, 6, 7, 9}) {
        const bool stored = number == 1 ? m_registry.ReadRegistry(QStringLiteral("Security")) ==
                                              QLatin1String("true")
                                        : m_options.isTrue(*optionOf(number));
        if (stored) {
            // Forcing the state off first makes the toggle land on true even if the switch was
            // already on.
            m_on[number - 1] = false;
            Switch(number);
        }
    }
    m_restoring = false;
}
