#pragma once
// The engine's persistent key-value store of texts (the save). The game reads and writes
// text keys to text values; a store lives for the whole run and is reached through
// PrefStore::Current(). Every set outside a transaction is its own commit; a
// PrefTransaction groups several sets into one commit that lands whole or not at all.
//
// A write the store refuses (no space left, a read-only file, an I/O error) leaves memory
// as the file is: a lone set changes nothing, and a group rolls back whole when it ends.
// Callers learn it from the result. While saving fails, steps are tried again at a slowing
// pace (from kFirstRetrySeconds to kMaxRetrySeconds apart); steps in between are refused
// without touching the file. health() says what happened.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The store cannot be opened: an unusable data folder or file. Never thrown for a
// damaged save, which is moved aside instead.
class PrefStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Why a write was refused.
enum class WriteFault { NoSpace, ReadOnly, IoError };
// "no space left", "read-only" or "I/O error".
const char* WriteFaultText(WriteFault fault);

struct WriteRefusal {
    WriteFault fault = WriteFault::IoError;
    std::string detail;  // what failed and the system's words for it
    // The fault and the detail in one line.
    std::string Describe() const;
};

class IPrefStore {
  public:
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kMaxRetrySeconds = 30;

    // What saving has been through since the store opened.
    struct Health {
        int refusedSteps = 0;  // steps (lone sets or groups) that did not land
        std::optional<WriteRefusal> first;
        std::optional<WriteRefusal> last;
        bool failing = false;  // the latest attempt was refused
        int recoveries = 0;    // times saving worked again after failing
    };

    virtual ~IPrefStore() = default;

    // The value of `key`, nullopt when absent.
    virtual std::optional<std::string> Find(const std::string& key) const = 0;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return Find(key).has_value(); }
    // Whether `key` holds exactly `value` where the store keeps it: a set of that value
    // would change nothing.
    virtual bool Holds(const std::string& key, std::string_view value) const;
    // False when refused; see the class comment.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    // Every key, in byte order.
    virtual std::vector<std::string> AllKeys() const = 0;
    // Makes everything set so far durable; sets outside a transaction already are.
    virtual void Flush() {}
    // Folds the write-ahead log back into the file (a quiet moment: pause, quit).
    virtual void Checkpoint() {}
    // Starts a copy of the save into the backup folder off the calling thread; the log says
    // where it went or why it was skipped. A store without a file has nothing to copy.
    virtual void Backup(const std::string& reason) { (void)reason; }
    // The folder of the save file; empty for a store without one.
    virtual std::string folder() const { return {}; }
    // Replaces every key by `rows` in one commit: all of them land or none (false).
    bool ReplaceAll(const std::vector<std::pair<std::string, std::string>>& rows);

    // Transactions nest; only the outermost commits or rolls back. Prefer PrefTransaction.
    void BeginTransaction();
    // `commit` false (or any inner scope that rolled back) discards the whole group. True
    // when the outermost group landed; for an inner one, when nothing was refused so far.
    bool EndTransaction(bool commit);
    bool inTransaction() const { return m_depth > 0; }

    const Health& health() const { return m_health; }
    // Runs `then` with whether the open group landed, once it has ended (after the refusal
    // handler); at once with true outside a group. For work that must follow only a saved
    // step: a scheduled payment, a window that shows what the step saved.
    void AfterStep(std::function<void(bool landed)> then);
    // Called after a refused step was rolled back, when memory is as the file is again, so
    // that copies kept elsewhere can be read again.
    void SetRefusalHandler(std::function<void()> handler) { m_onRefused = std::move(handler); }
    // The clock of the retry pace, in seconds (a steady clock until set).
    void SetClock(std::function<double()> now) { m_now = std::move(now); }

  protected:
    // One change, inside an open group or alone. False when refused (after Refuse()): the
    // change did not happen.
    virtual bool Write(const std::string& key, const std::string& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    // A group's first change is about to be made; false (after Refuse()) when refused.
    virtual bool OnBegin() = 0;
    // False (after Refuse()) when refused: everything of the group is rolled back.
    virtual bool OnCommit() = 0;
    virtual void OnRollback() = 0;
    // Subclasses name each refusal before they report it.
    void Refuse(WriteFault fault, std::string detail);

  private:
    template <class Change>
    bool Change_(Change&& change);
    bool Gated();
    void Landed();
    void StepRefused();
    double Now() const;

    int m_depth = 0;
    bool m_abort = false;    // the group will roll back
    bool m_refused = false;  // ... because a change of it was refused
    bool m_began = false;    // the group made its first change
    bool m_inHandler = false;
    std::vector<std::function<void(bool)>> m_afterStep;
    Health m_health;
    double m_retryDelay = 0;
    double m_nextTry = 0;
    std::function<void()> m_onRefused;
    std::function<double()> m_now;
};

}  // namespace eng
