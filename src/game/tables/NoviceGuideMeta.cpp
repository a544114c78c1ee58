/*
 * Reads one tutorial step and splits its area text into four floats, failing on the Vector4 cell
 * when one is missing or malformed.
 */
#include "game/tables/NoviceGuideMeta.h"

void NoviceGuideMeta::OnLoad(const MetaRow& source) {
    // The id stays 0: the step number keys the table.
    type = source.Int("Type");
    describe = source.Text("describe");
    guide = source.Text("Vector4");
    nextID = source.Int("nextID");

    std::string_view rest = guide;
    for (size_t i = 0; i < guideValues.size(); ++i) {
        const size_t bar = rest.find('|');
        // Without a bar, substr takes all that is left: "5|6|7|8" yields 5, 6, 7, then 8 from the
        // rest.
        const auto value = MetaText::ParseFloat(rest.substr(0, bar));
        if (!value) source.Fail("Vector4", "expected four numbers joined by |");
        guideValues[i] = *value;
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (bar == std::string_view::npos && i + 1 < guideValues.size())
            source.Fail("Vector4", "expected four numbers joined by |");
    }
}
