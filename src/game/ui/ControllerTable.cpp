/*
 * Resolves text keys to scene objects through a dictionary built on first use. Build either makes
 * a new map or joins the one of a root table above, and the lookups go through KeyValueMap so that
 * the map exists before it is read.
 */
#include "game/ui/ControllerTable.h"

#include <algorithm>

#include "game/core/Logs.h"

ControllerTable::Map& ControllerTable::KeyValueMap() {
    if (!_KeyValueMap) Build();
    return *_KeyValueMap;
}

void ControllerTable::Build() {
    ControllerTable* rootTable = nullptr;
    if (!Name.empty()) {
        // Named tables on the way up are passed over and add nothing to the prefix.
        for (eng::Transform* t = transform().parent(); t && !rootTable; t = t->parent()) {
            auto* table = t->gameObject().GetComponent<ControllerTable>();
            if (table && table->Name.empty()) rootTable = table;
        }
    }
    std::string prefix;
    if (rootTable) {
        // The root must have its map before it can be shared. Its own Name is empty, so this call
        // does not climb further.
        rootTable->KeyValueMap();
        _KeyValueMap = rootTable->_KeyValueMap;
        prefix = Name + ":";
    } else {
        // A named table with no root above it also lands here, and its keys then carry no prefix.
        _KeyValueMap = std::make_shared<Map>();
    }
    const size_t n = std::min(KeyList.size(), ValueList.size());
    for (size_t i = 0; i < n; ++i) {
        if (KeyList[i].empty() || !ValueList[i]) continue;
        const std::string key = prefix + KeyList[i];
        // emplace leaves an existing entry alone, so the first object listed under a key wins.
        if (!_KeyValueMap->emplace(key, ValueList[i]).second)
            Logs::Error("ControllerTable: key listed twice", key, gameObject().name());
    }
}

eng::GameObject* ControllerTable::GetValue(const std::string& key) {
    auto& map = KeyValueMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.Get();
}

eng::GameObject* ControllerTable::GetObject(eng::GameObject* root, const std::string& key) {
    if (!root) return nullptr;
    if (auto* table = root->GetComponent<ControllerTable>()) return table->GetValue(key);
    eng::Transform* t = root->transform().Find(key);
    return t ? &t->gameObject() : nullptr;
}
