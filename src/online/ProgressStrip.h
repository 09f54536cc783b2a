#pragma once

#include <QtGlobal>

// The status bar's progress strip: its fill is 1 pixel wide when idle and 105 pixels for a
// whole transfer.
namespace ProgressStrip {
inline constexpr int IdleWidth = 1;
inline constexpr int FullWidth = 105;

// The fill's width after received of total bytes. With no announced size (total 0 or less)
// the width stays as it is.
constexpr int width(qint64 received, qint64 total, int currentWidth) {
    if (total <= 0)
        return currentWidth;
    const qint64 w = received * FullWidth / total;
    return int(w < 0 ? 0 : (w > FullWidth ? FullWidth : w));
}
} // namespace ProgressStrip
