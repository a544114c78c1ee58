/*
 * Keeps the shared values in the current context, so each context has its own map, and logs the
 * type mismatches that Get meets.
 */
#include "game/state/DataCache.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace {
struct DataCacheState {
    std::unordered_map<std::string, std::any> configDic;
};
}  // namespace

std::unordered_map<std::string, std::any>& DataCache::configDic() {
    return eng::Context::Current().Get<DataCacheState>().configDic;
}

void DataCache::WrongType(const std::string& key) {
    eng::EngineLog::Warning("DataCache: '" + key + "' holds another type than the one asked for");
}
