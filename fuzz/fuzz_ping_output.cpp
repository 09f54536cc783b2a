// Whatever ping prints, the address taken from it is a parsed address in its canonical form,
// which can stand in a hosts file line.
#include "hosts/DomainIp.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView output(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray address = addressFromPingOutput(output);
    if (address.isEmpty())
        return 0;
    if (canonicalAddress(address) != address)
        std::abort();
    for (char c : address) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == '\0')
            std::abort();
    }
    return 0;
}
