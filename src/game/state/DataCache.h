#pragma once
// Values shared between screens for the current run only; nothing here is saved, and a
// new run (or a new context) starts empty.
#include <any>
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>

class DataCache {
  public:
    static std::unordered_map<std::string, std::any>& configDic();

    static void Set(const std::string& key, std::any value) { configDic()[key] = std::move(value); }
    static bool Has(const std::string& key) { return configDic().count(key) > 0; }
    // The stored value as a T; `nullValue` when absent or stored as another type. A stored
    // empty value gives a null T where T can be null.
    template <class T>
    static T Get(const std::string& key, T nullValue) {
        auto& dic = configDic();
        auto it = dic.find(key);
        if (it == dic.end()) return nullValue;
        if (!it->second.has_value()) {
            if constexpr (std::is_constructible_v<T, std::nullptr_t>)
                return T(nullptr);
            else
                return nullValue;
        }
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        WrongType(key);
        return nullValue;
    }

  private:
    static void WrongType(const std::string& key);
};
