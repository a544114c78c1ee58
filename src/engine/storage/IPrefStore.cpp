/*
 * Drives the writes of a key-value store through hooks that a subclass fills in. SetString and
 * DeleteKey go through Change_, which runs a lone change as its own step and opens a group lazily
 * at its first change. One refusal dooms the group, and the outermost EndTransaction then commits
 * or rolls back, updates the health, calls the refusal handler and runs the queued callbacks, in
 * that order. Refuse closes the retry gate that Gated tests, and Landed opens it again.
 */
#include "engine/storage/IPrefStore.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace eng {

const char* WriteFaultText(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoSpace:
            return "no space left";
        case WriteFault::ReadOnly:
            return "read-only";
        case WriteFault::IoError:
            break;
    }
    return "I/O error";
}

std::string WriteRefusal::Describe() const {
    std::string s = WriteFaultText(fault);
    if (!detail.empty()) s += " (" + detail + ")";
    return s;
}

std::string IPrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Find(key);
    return v ? *v : defaultValue;
}

bool IPrefStore::Holds(const std::string& key, std::string_view value) const {
    auto v = Find(key);
    return v && *v == value;
}

double IPrefStore::Now() const {
    if (m_now) return m_now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A refusal at second 100 with a delay of 2 gates steps from 100 up to 102; a clock that reads 99
// lets them through.
bool IPrefStore::Gated() {
    if (!m_health.failing) return false;
    const double now = Now();
    // A clock set back does not hold the next try off.
    return now < m_nextTry && now >= m_nextTry - m_retryDelay;
}

// Logs only the first refusal of a failing spell. Delays between tries run 2, 4, 8, 16 and then 30
// seconds, and start at 2 again after a recovery.
void IPrefStore::Refuse(WriteFault fault, std::string detail) {
    WriteRefusal r{fault, std::move(detail)};
    if (!m_health.first) m_health.first = r;
    if (!m_health.failing)
        EngineLog::Error("the save cannot be written: " + r.Describe() +
                         "; progress is kept as last saved and saving is tried again");
    m_health.last = std::move(r);
    m_retryDelay =
        m_health.failing ? std::min(m_retryDelay * 2, kMaxRetrySeconds) : kFirstRetrySeconds;
    m_nextTry = Now() + m_retryDelay;
    m_health.failing = true;
}

void IPrefStore::Landed() {
    if (!m_health.failing) return;
    m_health.failing = false;
    m_health.recoveries++;
    EngineLog::Warning("the save can be written again");
}

void IPrefStore::StepRefused() {
    m_health.refusedSteps++;
    // What the handler writes while the file refuses cannot call it again.
    if (!m_onRefused || m_inHandler) return;
    m_inHandler = true;
    try {
        m_onRefused();
    } catch (...) {
        m_inHandler = false;
        throw;
    }
    m_inHandler = false;
}

template <class Change>
bool IPrefStore::Change_(Change&& change) {
    if (m_depth == 0) {
        // A lone change is a step of its own.
        if (Gated() || !change()) {
            StepRefused();
            return false;
        }
        Landed();
        return true;
    }
    // Once a change was refused, the rest of the group fails without reaching the store.
    if (m_abort) return false;
    // Begun only here, so a group without changes never calls OnBegin, OnCommit or OnRollback.
    if (!m_began) {
        if (Gated() || !OnBegin()) {
            m_abort = m_refused = true;
            return false;
        }
        m_began = true;
    }
    if (change()) return true;
    m_abort = m_refused = true;
    return false;
}

bool IPrefStore::SetString(const std::string& key, const std::string& value) {
    return Change_([&] { return Write(key, value); });
}

bool IPrefStore::DeleteKey(const std::string& key) {
    return Change_([&] { return Erase(key); });
}

// The results of the single calls can be ignored: a refusal marks the group, and EndTransaction
// reports it. AllKeys returns its own list, so deleting does not disturb the loop.
bool IPrefStore::ReplaceAll(const std::vector<std::pair<std::string, std::string>>& rows) {
    BeginTransaction();
    try {
        for (const auto& key : AllKeys()) DeleteKey(key);
        for (const auto& [key, value] : rows) SetString(key, value);
    } catch (...) {
        EndTransaction(false);
        throw;
    }
    return EndTransaction(true);
}

void IPrefStore::BeginTransaction() {
    if (m_depth++ > 0) return;
    m_abort = m_refused = m_began = false;
}

bool IPrefStore::EndTransaction(bool commit) {
    if (m_depth == 0) return false;
    if (!commit) m_abort = true;
    // An inner end only reports; its failure stays in m_abort and dooms the outer group.
    if (--m_depth > 0) return !m_abort;
    bool landed = !m_abort;
    if (m_began) {
        if (m_abort)
            OnRollback();
        else
            landed = OnCommit();
    }
    // A rollback the caller asked for is not a refusal and leaves the handler uncalled.
    const bool refused = m_refused || (!m_abort && !landed);
    const bool wrote = m_began;
    m_abort = m_refused = m_began = false;
    // A group that wrote nothing proves nothing about the file, so it does not end a failing
    // spell.
    if (landed && wrote) Landed();
    if (refused) StepRefused();
    std::vector<std::function<void(bool)>> after;
    // Taken out first, so a callback can open a group and queue work without changing the list
    // being walked.
    after.swap(m_afterStep);
    for (auto& then : after) then(landed);
    return landed;
}

void IPrefStore::AfterStep(std::function<void(bool landed)> then) {
    if (m_depth == 0)
        then(true);
    else
        m_afterStep.push_back(std::move(then));
}

}  // namespace eng
