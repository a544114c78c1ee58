#include "game/core/InvokeFunc.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "game/core/FuncTools.h"
#include "game/core/TimeUtil.h"

namespace {
template <class T>
using Table = std::map<int, T>;
// Entries of finished calls, kept with their memory: a kill or a pop-up schedules a call, so
// the tables reuse their entries rather than allocate one per call.
template <class T>
using Spares = std::vector<typename Table<T>::node_type>;

struct InvokeFuncState {
    Table<InvokeFunc::_InvokeItem> invokeCallBacks, invokeCallBackAdds;
    Spares<InvokeFunc::_InvokeItem> invokeSpares;
    std::vector<int> invokeRemoveIds;
    Table<Callbacks::Callback> updateCallBacks, updateCallBackAdds;
    Spares<Callbacks::Callback> updateSpares;
    std::vector<int> updateRemoveIds;
};
InvokeFuncState& S() {
    return eng::Context::Current().Get<InvokeFuncState>();
}

// Removal then activation: the first two phases of both pumps. A removal also cancels a
// request not yet active (its id cannot belong to anyone else: it is still taken).
template <class T>
void Retire(typename Table<T>::node_type node, Spares<T>& spares) {
    if (!node) return;
    node.mapped() = T{};  // what the finished call held goes now, not at the entry's reuse
    spares.push_back(std::move(node));
}

template <class T>
void RemoveAndActivate(Table<T>& active, Table<T>& adds, std::vector<int>& removes,
                       Spares<T>& spares) {
    for (int id : removes) {
        Retire<T>(active.extract(id), spares);
        Retire<T>(adds.extract(id), spares);
    }
    removes.clear();
    // Ids are unique across both tables, so each entry moves over as it is.
    while (!adds.empty()) active.insert(adds.extract(adds.begin()));
}

// Adds `value` under `id`, in a kept entry when there is one.
template <class T>
void Put(Table<T>& table, Spares<T>& spares, int id, T value) {
    if (spares.empty()) {
        table[id] = std::move(value);
        return;
    }
    typename Table<T>::node_type node = std::move(spares.back());
    spares.pop_back();
    node.key() = id;
    node.mapped() = std::move(value);
    table.insert(std::move(node));
}

void ReportFailure(const char* what) {
    eng::EngineLog::Error(std::string("scheduled call failed: ") + what);
}
}  // namespace

bool InvokeFunc::_InvokeItem::Invoke() {
    if (TimeUtil::GetCurrentTime() < startTime + delay) return false;
    if (callback) callback();
    startTime = TimeUtil::GetCurrentTime();
    nowRepeat++;
    return repeatCount != 0 && nowRepeat >= repeatCount;
}

int InvokeFunc::AddInvokeFunc(float delay, Callbacks::Callback callback) {
    auto& s = S();
    const int id = FuncTools::GetIntDictionaryEmptyId(s.invokeCallBacks, s.invokeCallBackAdds);
    _InvokeItem item;
    item.id = id;
    item.delay = delay;
    item.startTime = TimeUtil::GetCurrentTime();
    item.repeatCount = 1;
    item.callback = std::move(callback);
    Put(s.invokeCallBackAdds, s.invokeSpares, id, std::move(item));
    return id;
}

void InvokeFunc::RemoveInvokeFunc(int upId) {
    S().invokeRemoveIds.push_back(upId);
}

int InvokeFunc::AddUpdateFunc(Callbacks::Callback callback) {
    auto& s = S();
    const int id = FuncTools::GetIntDictionaryEmptyId(s.updateCallBacks, s.updateCallBackAdds);
    Put(s.updateCallBackAdds, s.updateSpares, id, std::move(callback));
    return id;
}

void InvokeFunc::RemoveUpdateFunc(int upId) {
    S().updateRemoveIds.push_back(upId);
}

namespace {
// Runs one pass; a failing callback ends it and is reported, the next frame runs normally.
template <class Fn>
bool RunPass(Fn&& pass) {
    try {
        pass();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return false;
    } catch (...) {
        ReportFailure("unknown exception");
        return false;
    }
    return true;
}
}  // namespace

bool InvokeFunc::_HandleUpdateFuncs() {
    auto& s = S();
    RemoveAndActivate(s.updateCallBacks, s.updateCallBackAdds, s.updateRemoveIds, s.updateSpares);
    // Callbacks only append to the adds and removes, so the walked table holds still.
    return RunPass([&] {
        for (auto& [id, cb] : s.updateCallBacks)
            if (cb) cb();
    });
}

bool InvokeFunc::_HandleInvokeFuncs() {
    auto& s = S();
    // Read every frame, calls pending or not: while the clock is set back, the game's time
    // counts each frame's step, and only a reading sees one.
    TimeUtil::GetCurrentTime();
    RemoveAndActivate(s.invokeCallBacks, s.invokeCallBackAdds, s.invokeRemoveIds, s.invokeSpares);
    return RunPass([&] {
        for (auto& [id, item] : s.invokeCallBacks)
            if (item.Invoke()) RemoveInvokeFunc(id);
    });
}

int InvokeFunc::pendingCount() {
    auto& s = S();
    int n = int(s.invokeCallBackAdds.size());
    for (auto& [id, item] : s.invokeCallBacks)
        if (std::find(s.invokeRemoveIds.begin(), s.invokeRemoveIds.end(), id) ==
            s.invokeRemoveIds.end())
            n++;
    return n;
}
