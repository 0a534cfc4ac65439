// Any bytes as a string table file.
#include "fuzz/FuzzFolder.h"
#include "platform/base/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto table = base::StringTable::parse(std::string(bytesOf(data, size)));
    if (table)
        table->lookup("title");
    return 0;
}
