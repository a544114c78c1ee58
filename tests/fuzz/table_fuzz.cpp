// The table reader: plain text, and the same bytes unscrambled first as shipped tables are.
#include "FuzzSupport.h"
#include "game/tables/FMeta.h"
#include "game/tables/MetaDataError.h"
#include "game/tables/TableScramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureContext();
    const std::string text = fuzz::Text(data, size);
    try {
        FMeta::ParseCsv(text, "fuzz");
    } catch (const MetaDataError&) {
    }
    try {
        const std::string plain =
            TableScramble::simplecode(text, TableScramble::KeyFromText("Fuzz8key"));
        FMeta::ParseCsv(plain, "fuzz");
    } catch (const MetaDataError&) {
    } catch (const std::invalid_argument&) {  // not UTF-8
    }
    return 0;
}
