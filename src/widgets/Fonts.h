#pragma once

#include <QFont>

// The two font roles of the window, asked for by families that Debian installs
// (fonts-liberation2, fonts-dejavu-core), each with metric-compatible stand-ins.

// Registers the stand-ins; call once before the first window is built.
void registerFontSubstitutes();
// The text font: Liberation Sans (laid out with Arial's metrics), at a size in pixels.
QFont sansFont(int pixelSize);
// The editor's font: Liberation Mono (Courier New's metrics).
QFont monospaceFont();
