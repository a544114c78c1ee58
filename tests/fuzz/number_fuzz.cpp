// Big numbers: decimal parsing, the cell conversions of tables and the display forms.
#include "FuzzSupport.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/tables/MetaRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    if (auto n = BigInteger::TryParse(text)) {
        StringTools::BigintToFormatString(*n);
        (void)n->ToInt32();
        (void)n->ToDouble();
    }
    StringTools::BigintToFormatString(std::string_view(text));
    StringTools::formatNumber(text);
    (void)MetaText::ParseInt(text);
    (void)MetaText::ParseFloat(text);
    (void)MetaText::ParseBig(text);
    return 0;
}
