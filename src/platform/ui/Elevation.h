#pragma once

// Whether a window can be shown at all (an X or Wayland display, or a Qt platform chosen).
bool hasDisplay();

// Run as another user than root with a display: start again through pkexec, which asks for
// the administrator's password with the policy installed beside the program. Returns only
// when that is not possible (no pkexec, no installed policy for this executable); the program
// then goes on without the right to write the hosts file.
void elevateIfNeeded();
