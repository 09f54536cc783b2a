// What may be written for a typed name is always a host name by the lookup's rules.
#include "hosts/HostName.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView typed(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> name = hostNameForFile(typed);
    if (name && !isHostName(*name))
        std::abort();
    if (isHostName(typed) && name != typed.toByteArray())
        std::abort();
    return 0;
}
