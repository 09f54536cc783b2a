/*
 * Turns bytes or text into a JSON string literal. Invalid UTF-8 is first passed through QString,
 * which replaces bad sequences. Each byte is then copied, with quote, backslash and control bytes
 * escaped.
 */
#include "JsonText.h"

QByteArray jsonString(QByteArrayView bytes) {
    QByteArray valid;
    if (!bytes.isValidUtf8()) {
        // Decoding and re-encoding replaces each invalid sequence with U+FFFD. bytes then views
        // this local copy, which lives until the function returns.
        valid = QString::fromUtf8(bytes).toUtf8();
        bytes = valid;
    }
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append('"');
    for (char c : bytes) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[(c >> 4) & 0xf]);
                out.append(hex[c & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
    return out;
}

QByteArray jsonString(const QString& text) {
    return jsonString(QByteArrayView(text.toUtf8()));
}
