#pragma once

#include "app/Dialogs.h"
#include "core/Platform.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TMain;

// The real window on a temporary application folder (a copy of the shipped bin/) whose
// HostsPath is the given file; started like the program starts it, on the home page, with
// the online services off. Dialogs are answered at once.
class BenchWindow {
public:
    explicit BenchWindow(const QString& hostsPath);
    ~BenchWindow();

    TMain& main() { return *m_window; }

private:
    class QuietPlatform : public Platform {
    public:
        bool openLink(const QString&) override { return false; }
        void playSound(const QString&) override {}
    };
    class AnswerOk : public Dialogs {
    public:
        QMessageBox::StandardButton ask(QMessageBox::Icon, const QString&,
                                        QMessageBox::StandardButtons) override {
            return QMessageBox::Ok;
        }
        QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
        QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
        QString inputText(const QString&, const QString&, const QString&, bool* ok) override {
            *ok = false;
            return {};
        }
    };

    QTemporaryDir m_dir;
    QuietPlatform m_platform;
    AnswerOk m_dialogs;
    std::unique_ptr<TMain> m_window;
};
