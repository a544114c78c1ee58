#pragma once
// Finds the named parts of a window or list item: the template lists keys and the objects
// they stand for. A table with a Name adds its entries, as "Name:key", to the dictionary
// of the nearest root table (empty Name) above it, so one lookup on the root reaches the
// parts of nested pieces. Built when created or on first use.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ControllerTable : public eng::Component {
  public:
    using Map = std::map<std::string, eng::Handle<eng::GameObject>>;

    std::string Name;
    std::vector<std::string> KeyList;
    std::vector<eng::Handle<eng::GameObject>> ValueList;

    // The built dictionary (shared with the root table when this one has a Name).
    Map& KeyValueMap();
    // The object under `key`, or null.
    eng::GameObject* GetValue(const std::string& key);

    // Through `root`'s table when it has one, else by the name path below `root`.
    static eng::GameObject* GetObject(eng::GameObject* root, const std::string& key);
    template <class T>
    static T* GetComponent(eng::GameObject* root, const std::string& key) {
        eng::GameObject* go = GetObject(root, key);
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Awake() override { KeyValueMap(); }
    const char* TypeName() const override { return "ControllerTable"; }

  private:
    void Build();
    std::shared_ptr<Map> _KeyValueMap;
};
