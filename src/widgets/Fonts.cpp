/*
 * Names the two font families once and builds fonts from them; registerFontSubstitutes fills Qt's
 * substitution table so a missing family is replaced by one of its listed fallbacks.
 */
#include "Fonts.h"

#include <QStringList>

namespace {
const QString kSans = QStringLiteral("Liberation Sans");
const QString kMonospace = QStringLiteral("Liberation Mono");
} // namespace

void registerFontSubstitutes() {
    QFont::insertSubstitutions(kSans, {QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(kMonospace,
                               {QStringLiteral("Cousine"), QStringLiteral("DejaVu Sans Mono")});
}

QFont sansFont(int pixelSize) {
    QFont font(kSans);
    // The style hint lets font matching fall back to any sans-serif face when neither the family
    // nor its substitutes is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont monospaceFont() {
    QFont font(kMonospace);
    font.setStyleHint(QFont::Monospace);
    // Fixed pitch is requested too, so the fallback stays monospaced.
    font.setFixedPitch(true);
    return font;
}
