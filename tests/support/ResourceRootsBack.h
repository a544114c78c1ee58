#pragma once
// Puts the resource roots back as they were when it leaves scope, for tests that point the
// game at a folder of their own (in front of, or instead of, the shipped assets).
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace testutil {

struct ResourceRootsBack {
    std::vector<std::string> saved = eng::Resources::Roots();
    ResourceRootsBack() = default;
    ResourceRootsBack(const ResourceRootsBack&) = delete;
    ResourceRootsBack& operator=(const ResourceRootsBack&) = delete;
    ~ResourceRootsBack() { eng::Resources::SetRoots(saved); }
};

}  // namespace testutil
