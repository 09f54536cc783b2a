#pragma once

#include "TestSupport.h"

// The logic's services on a temporary application folder, made once per fuzzing run.
inline CoreFixture& fuzzContext() {
    static CoreFixture* fixture = new CoreFixture;
    fixture->notifier.clear();
    return *fixture;
}
