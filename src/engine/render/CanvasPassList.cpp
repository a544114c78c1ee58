/*
 * Keeps the current context's list of raw, unowned pass pointers: adding a pass twice stores one
 * entry, and removing an absent one changes nothing.
 */
#include <algorithm>

#include "engine/core/Context.h"
#include "engine/render/DrawContext.h"

namespace eng {

CanvasPassList& CanvasPassList::Current() {
    return Context::Current().Get<CanvasPassList>();
}

void CanvasPassList::Add(ICanvasPass* p) {
    if (std::find(passes.begin(), passes.end(), p) == passes.end()) passes.push_back(p);
}

void CanvasPassList::Remove(ICanvasPass* p) {
    passes.erase(std::remove(passes.begin(), passes.end(), p), passes.end());
}

}  // namespace eng
