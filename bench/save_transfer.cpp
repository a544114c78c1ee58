// Cost of carrying a save: exporting and importing a late-game save (every progress key of
// all 120 defender levels filled), and the backup copy taken before an offline payout.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/SaveTransfer.h"

namespace {
namespace fs = std::filesystem;

struct LateGame {
    fs::path dir = fs::temp_directory_path() / fmt::format("ramparts-bench-save-{}", ::getpid());
    eng::ScopedContext ctx;
    eng::SqlitePrefStore* store = nullptr;
    LateGame() {
        fs::remove_all(dir);
        eng::Settings::Load();
        store = &eng::PrefStore::OpenFile(dir.string());
        // Counts per defender level, cells, tasks, achievements: a few hundred rows.
        for (int id = 1; id <= 120; ++id) {
            CodePlayerPrefs::SetInt(fmt::format("SAVEKEY_defenderNum{}", id), id * 3);
            CodePlayerPrefs::SetInt(fmt::format("SAVEKEY_buyDefenderNum{}", id), id * 7);
        }
        for (int i = 0; i < 12; ++i)
            CodePlayerPrefs::SetInt(fmt::format("SAVEKEY_grid{}", i), 110 + i);
        for (int i = 0; i < 60; ++i) CodePlayerPrefs::SetInt(fmt::format("achievement{}", i), i);
        CodePlayerPrefs::SetString("SAVEKEY_coin", std::string(60, '9'));
    }
    ~LateGame() {
        eng::PrefStore::SetCurrent(nullptr);
        fs::remove_all(dir);
    }
    std::string File() const { return (dir / "late.save").string(); }
};

void BM_ExportLateGameSave(benchmark::State& state) {
    LateGame g;
    for (auto _ : state) {
        auto o = SaveTransfer::Export(g.File());
        if (!o.ok) state.SkipWithError(o.message.c_str());
    }
    state.counters["rows"] = double(g.store->AllKeys().size());
}
BENCHMARK(BM_ExportLateGameSave)->Unit(benchmark::kMillisecond);

// Includes the whole check, the backup, the aside copy and the one-commit replacement.
void BM_ImportLateGameSave(benchmark::State& state) {
    LateGame g;
    SaveTransfer::Export(g.File());
    for (auto _ : state) {
        auto o = SaveTransfer::Import(g.File());
        if (!o.ok) state.SkipWithError(o.message.c_str());
        state.PauseTiming();
        for (const auto& e : fs::directory_iterator(g.dir))
            if (e.path().filename().string().find("before-import") != std::string::npos)
                fs::remove(e.path());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportLateGameSave)->Unit(benchmark::kMillisecond);

// The copy runs on its own thread; this is its whole time, which the frame never waits for.
void BM_BackupBeforeOfflinePayout(benchmark::State& state) {
    LateGame g;
    for (auto _ : state) {
        g.store->Backup("offline");
        if (!g.store->WaitForBackup().ok()) state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_BackupBeforeOfflinePayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
