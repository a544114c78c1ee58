/*
 * Moves a save between the preference store and archive files. Export writes the rows straight
 * out; both ways in go through CheckFile, so a file is parsed whole before anything is replaced.
 * Stage only leaves a checked copy in the data folder, and ImportPending runs the full Import on
 * it at the next start, before game state has been read from the old rows. Failures travel back as
 * text, not exceptions, in an Outcome or a reason string.
 */
#include "game/state/SaveTransfer.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/state/SaveArchive.h"

namespace fs = std::filesystem;

namespace {

// The whole file, refusing one far larger than any save before reading it.
std::optional<std::string> ReadWhole(const std::string& file, std::string* why) {
    std::error_code ec;
    // The error_code form turns a missing file into a reason instead of an exception.
    const auto size = fs::file_size(file, ec);
    if (ec) {
        *why = fmt::format("cannot read '{}': {}", file, ec.message());
        return std::nullopt;
    }
    if (size > SaveArchive::kMaxBytes) {
        *why = fmt::format("the file is too large to be a save ({} bytes)", size);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    // Streaming an empty buffer sets the fail bit, so a file of size 0 is let through here and
    // left for Parse to judge.
    if (!in || !(ss << in.rdbuf() || size == 0)) {
        *why = fmt::format("cannot read '{}'", file);
        return std::nullopt;
    }
    return ss.str();
}

std::optional<SaveArchive::Rows> CheckFile(const std::string& file, std::string* text,
                                           std::string* why) {
    auto bytes = ReadWhole(file, why);
    if (!bytes) return std::nullopt;
    auto rows = SaveArchive::Parse(*bytes, why);
    // The rows own their strings, so moving the bytes away leaves them intact. The text is handed
    // out only when the check passed.
    if (rows && text) *text = std::move(*bytes);
    return rows;
}

// Writes whole or not at all: a temporary file renamed over the target.
std::string WriteWhole(const std::string& file, const std::string& text) {
    // Beside the target, so the rename stays within one folder and does not have to copy across
    // disks.
    const std::string temp = file + ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The flush brings out write errors still hidden in the buffer, such as a full disk,
        // before the old file is replaced. The block then closes the stream ahead of the rename.
        if (!out || !(out << text) || !out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            return fmt::format("cannot write '{}'", file);
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fmt::format("cannot write '{}': {}", file, ec.message());
    }
    return {};
}

std::string FreeName(const std::string& base) {
    std::string name = base;
    std::error_code ec;
    // Tries base, then base.2, base.3 and so on, so an existing file is not overwritten.
    for (int n = 2; fs::exists(name, ec); ++n) name = fmt::format("{}.{}", base, n);
    return name;
}

}  // namespace

std::string SaveTransfer::InDataFolder(const std::string& name) {
    const std::string dir = eng::PrefStore::Current().folder();
    return dir.empty() ? std::string() : (fs::path(dir) / name).string();
}

SaveTransfer::Outcome SaveTransfer::Export(const std::string& file) {
    auto& store = eng::PrefStore::Current();
    SaveArchive::Rows rows;
    for (const auto& key : store.AllKeys()) rows.emplace_back(key, store.GetString(key));
    if (std::string error = WriteWhole(file, SaveArchive::Write(rows)); !error.empty())
        return {false, error};
    return {true, fmt::format("exported {} rows to '{}'", rows.size(), file)};
}

SaveTransfer::Outcome SaveTransfer::Check(const std::string& file) {
    std::string why;
    auto rows = CheckFile(file, nullptr, &why);
    if (!rows) return {false, why};
    return {true, fmt::format("'{}' holds a save of {} rows", file, rows->size())};
}

SaveTransfer::Outcome SaveTransfer::Import(const std::string& file) {
    std::string why;
    auto rows = CheckFile(file, nullptr, &why);
    if (!rows) return {false, why};
    // Only the SQLite store has a file to copy; with another kind the pointer is null and the rows
    // are replaced without a copy.
    auto* store = dynamic_cast<eng::SqlitePrefStore*>(&eng::PrefStore::Current());
    // A folder that held no save has nothing to keep aside.
    if (store && store->AllKeys().empty()) store = nullptr;
    std::string aside;
    if (store) {
        store->Backup("import");
        // The backup has to finish before the rows it is copying are replaced.
        store->WaitForBackup();
        aside =
            FreeName(fmt::format("{}.before-import-{}", store->path(), long(std::time(nullptr))));
        // Last point at which the import can stop with the store's rows untouched: without the
        // copy there would be no way back.
        if (std::string error = store->KeepCopy(aside); !error.empty())
            return {false, "the current save cannot be kept aside (" + error + ")"};
    }
    const bool landed = eng::PrefStore::Current().ReplaceAll(*rows);
    eng::PrefStore::Current().Flush();
    if (!landed)
        return {false, "the save file refused the imported rows; the previous save is kept as '" +
                           aside + "'"};
    return {true, aside.empty()
                      ? fmt::format("imported {} rows from '{}'", rows->size(), file)
                      : fmt::format("imported {} rows from '{}'; the previous save is kept as '{}'",
                                    rows->size(), file, aside)};
}

SaveTransfer::Outcome SaveTransfer::Stage(const std::string& file) {
    std::string why, text;
    if (!CheckFile(file, &text, &why)) return {false, why};
    const std::string pending = InDataFolder(kPendingFile);
    if (pending.empty()) return {false, "the game has no data folder"};
    // Writes the very bytes that were checked, not a second read of the file, which could have
    // changed meanwhile. An earlier staged file is replaced.
    if (std::string error = WriteWhole(pending, text); !error.empty()) return {false, error};
    return {true, fmt::format("'{}' is imported at the next start", file)};
}

void SaveTransfer::ImportPending() {
    const std::string pending = InDataFolder(kPendingFile);
    std::error_code ec;
    if (pending.empty() || !fs::exists(pending, ec)) return;
    const Outcome o = Import(pending);
    if (o.ok)
        eng::EngineLog::Info("save import: " + o.message);
    else
        eng::EngineLog::Warning("save import refused: " + o.message + "; nothing changed");
    // Removed after a refusal too, or the same file would be tried again at each start.
    fs::remove(pending, ec);
}
