// Keyed lines: a value written is read back unchanged, and the rest of the file stays as it
// was. Input: the file's bytes, a NUL, the value.
#include "settings/KeyedLine.h"
#include "settings/Options.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray file = split < 0 ? input : input.left(split);
    const QByteArray value = split < 0 ? QByteArray() : input.mid(split + 1);
    // Results are discarded; these calls only exercise the parser on arbitrary bytes, so only a
    // crash or sanitizer report counts.
    TextBetween(QByteArrayView("=\""), QByteArrayView("\";"), QByteArrayView(file));
    TextBetween(QByteArrayView("@start"), QByteArrayView("@end"), QByteArrayView(file));

    Options options(TextLines::fromBytes(file));
    const QString key = QStringLiteral("FuzzKey");
    const QString text = QString::fromUtf8(value);
    // The value is checked only when the key's line already exists, because writing a missing key
    // is expected to change nothing.
    const bool present =
        options.lines().size() > 0 && firstLineContaining(options.lines(), "#FuzzKey=\"") >= 0;
    const QByteArray before = options.lines().toBytes();
    options.WriteOption(key, text);
    // Values holding the closing `";` or a line break cannot be stored inside one keyed line, so
    // they skip the read-back check.
    const bool storable = !text.contains(QLatin1String("\";")) &&
                          !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (!present || !storable) {
        if (!present && options.lines().toBytes() != before)
            std::abort();
        return 0;
    }
    if (options.ReadOption(key) != text)
        std::abort();
    // Writing a value must replace the key's line in place, never add or remove lines.
    if (options.lines().size() != TextLines::fromBytes(before).size())
        std::abort();
    return 0;
}
