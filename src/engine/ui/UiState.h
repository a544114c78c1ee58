#pragma once
// Per-run bookkeeping of the interface: the raycasters and event systems that are live, and a
// counter that every layout-affecting change bumps so canvases know when to lay out again, and the
// scratch buffers of drawing.
#include <cstdint>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Component;
class GraphicRaycaster;
class EventSystem;
class ILayoutInput;

struct UiState {
    uint64_t layoutGeneration = 1;
    // Whole-tree layouts run so far (tests and benchmarks count them).
    uint64_t layoutPasses = 0;
    // Every text's size is multiplied by this (the player's text size setting).
    float textScale = 1;
    // Inputs of the layout kept in plain fields, asked before every layout decision.
    struct WatchedInput {
        Handle<Component> owner;
        ILayoutInput* input;
    };
    std::vector<WatchedInput> layoutInputs;
    std::vector<Handle<GraphicRaycaster>> raycasters;
    std::vector<Handle<EventSystem>> eventSystems;
    // Scratch buffers reused by every graphic while a canvas draws.
    UiMesh scratchMesh;
    std::vector<Vertex> scratchVertices;

    static UiState& Current() { return Context::Current().Get<UiState>(); }

    // Adds `item` to a list of live components once; Delist also drops dead entries.
    template <class T>
    static void Enlist(std::vector<Handle<T>>& list, T* item) {
        for (const auto& h : list)
            if (h == item) return;
        list.push_back(item);
    }
    template <class T>
    static void Delist(std::vector<Handle<T>>& list, T* item) {
        std::erase_if(list, [item](const Handle<T>& h) { return h == item || !h; });
    }
    static void LayoutChanged() { Current().layoutGeneration++; }
};

}  // namespace eng
