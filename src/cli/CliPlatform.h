#pragma once

#include "core/Platform.h"

// The installed program's folders, without a desktop: nothing is opened and nothing is played.
class CliPlatform : public Platform {
public:
    CliPlatform();

    bool openLink(const QString&) override { return false; }
    bool openProgram(const QString&) override { return false; }
    void playSound(const QString&) override {}
};
