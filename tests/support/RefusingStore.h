#pragma once
// A save whose disk says no: the n-th write (or every write while `full`) is refused with a
// given fault, as a full disk, a read-only file or an I/O error would. Everything else goes
// to the store it wraps.
#include <memory>

#include "engine/storage/IPrefStore.h"

namespace testutil {

class RefusingStore : public eng::IPrefStore {
  public:
    RefusingStore(std::unique_ptr<eng::IPrefStore> inner, int refuseAt,
                  eng::WriteFault fault = eng::WriteFault::NoSpace)
        : m_inner(std::move(inner)), m_refuseAt(refuseAt), m_fault(fault) {}
    std::optional<std::string> Find(const std::string& key) const override {
        return m_inner->Find(key);
    }
    std::vector<std::string> AllKeys() const override { return m_inner->AllKeys(); }
    void Flush() override { m_inner->Flush(); }
    // The writes tried, refused or not.
    int writes() const { return m_writes; }
    bool full = false;

  protected:
    bool Write(const std::string& key, const std::string& value) override {
        if (Refused()) return false;
        return m_inner->SetString(key, value);
    }
    bool Erase(const std::string& key) override {
        if (Refused()) return false;
        return m_inner->DeleteKey(key);
    }
    bool OnBegin() override {
        m_inner->BeginTransaction();
        return true;
    }
    bool OnCommit() override { return m_inner->EndTransaction(true); }
    void OnRollback() override { m_inner->EndTransaction(false); }

  private:
    bool Refused() {
        if (++m_writes != m_refuseAt && !full) return false;
        Refuse(m_fault, "injected");
        return true;
    }

    std::unique_ptr<eng::IPrefStore> m_inner;
    int m_refuseAt;
    eng::WriteFault m_fault;
    int m_writes = 0;
};

}  // namespace testutil
