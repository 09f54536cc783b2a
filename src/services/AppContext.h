#pragma once

#include "core/FailureReporter.h"
#include "core/Notifier.h"
#include "core/Platform.h"
#include "i18n/Translator.h"
#include "settings/Options.h"

#include <QString>

// The shared services every operation reaches: options, texts, notifications, platform.
// Non-owning; the window owns the pieces and outlives every user of the context.
class AppContext : public FailureReporter {
public:
    AppContext(Platform& platform, Options& options, Translator& translator, Notifier& notifier)
        : m_platform(platform), m_options(options), m_translator(translator), m_notifier(notifier) {
    }

    Platform& platform() { return m_platform; }
    Options& options() { return m_options; }
    Translator& translator() { return m_translator; }

    QString LoadTranslation(const QString& key) const override {
        return m_translator.LoadTranslation(key);
    }
    QString ReadOption(OptionKey key) const { return m_options.ReadOption(key); }
    void WriteOption(OptionKey key, const QString& value) { m_options.WriteOption(key, value); }
    bool optionIsTrue(OptionKey key) const { return m_options.isTrue(key); }
    QString binPath(const QString& relative) const { return m_platform.binPath(relative); }

    void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) override {
        m_notifier.UpdateStatus(text, icon, priority);
    }
    void OpenMessage(const QString& text, const OptionalLink& link = std::nullopt) {
        m_notifier.OpenMessage(text, link);
    }
    // A stored link may be "NoLink": read it with storedLink() or helpLink().
    void OpenMessage(const QString& text, const QString& link) = delete;
    // The option Help as a message's link.
    OptionalLink helpLink() const { return storedLink(ReadOption(Option::Help)); }

    // The usual error report: the status text with the error icon (or the icon given), then,
    // when ShowHelp is "true", a message with the text of moreKey linking to the Help option.
    void reportError(const QString& status, Priority priority, const QString& moreKey,
                     StatusIcon icon = StatusIcon::Error) override;
    // The failure of an operation: "[" + operation + "/" + kind + "] " + detail, reported as
    // reportError does.
    void reportFailure(const QString& operation, const QString& kind, const QString& detail,
                       Priority priority, const QString& moreKey);
    // The failure with the error's kind and message, priority Result, help text ReadMore.
    void reportFailure(const QString& operation, const Error& error);

private:
    Platform& m_platform;
    Options& m_options;
    Translator& m_translator;
    Notifier& m_notifier;
};
