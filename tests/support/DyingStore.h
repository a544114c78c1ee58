#pragma once
// The save file, killed hard (as a crash or a power cut would) just before its n-th write,
// and a child process to run a step against it: what the crash tests share.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "engine/storage/IPrefStore.h"

namespace testutil {

class DyingStore : public eng::IPrefStore {
  public:
    DyingStore(std::unique_ptr<eng::IPrefStore> inner, int writesLeft)
        : m_inner(std::move(inner)), m_left(writesLeft) {}
    std::optional<std::string> Find(const std::string& key) const override {
        return m_inner->Find(key);
    }
    std::vector<std::string> AllKeys() const override { return m_inner->AllKeys(); }
    void Flush() override { m_inner->Flush(); }
    // The writes that went through.
    int writes() const { return m_writes; }

  protected:
    bool Write(const std::string& key, const std::string& value) override {
        if (--m_left == 0) ::raise(SIGKILL);
        ++m_writes;
        return m_inner->SetString(key, value);
    }
    bool Erase(const std::string& key) override { return m_inner->DeleteKey(key); }
    bool OnBegin() override {
        m_inner->BeginTransaction();
        return true;
    }
    bool OnCommit() override { return m_inner->EndTransaction(true); }
    void OnRollback() override { m_inner->EndTransaction(false); }

  private:
    std::unique_ptr<eng::IPrefStore> m_inner;
    int m_left;
    int m_writes = 0;
};

// Runs `child` in a forked process and waits for it; its exit status as waitpid gives it
// (-1 when the fork failed). The child never returns into the test.
inline int RunInChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) ::_exit(child());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

}  // namespace testutil
