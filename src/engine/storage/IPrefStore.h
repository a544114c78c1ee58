#pragma once
// The engine's persistent key-value store of texts (the save). The game reads and writes
// text keys to text values; a store lives for the whole run and is reached through
// PrefStore::Current(). Every set outside a transaction is its own commit; a
// PrefTransaction groups several sets into one commit that lands whole or not at all.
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

class IPrefStore {
  public:
    virtual ~IPrefStore() = default;

    // The value of `key`, nullopt when absent.
    virtual std::optional<std::string> Find(const std::string& key) const = 0;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return Find(key).has_value(); }
    // Whether `key` holds exactly `value` where the store keeps it (the file, for a file
    // store): a set of that value would change nothing.
    virtual bool Holds(const std::string& key, std::string_view value) const;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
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
    // Replaces every key by `rows` in one commit: all of them land or none.
    void ReplaceAll(const std::vector<std::pair<std::string, std::string>>& rows);

    // Transactions nest; only the outermost commits or rolls back. Prefer PrefTransaction.
    void BeginTransaction();
    // `commit` false (or any inner scope that rolled back) discards the whole group.
    void EndTransaction(bool commit);
    bool inTransaction() const { return m_depth > 0; }

  protected:
    virtual void OnBegin() = 0;
    virtual void OnCommit() = 0;
    virtual void OnRollback() = 0;

  private:
    int m_depth = 0;
    bool m_abort = false;
};

}  // namespace eng
