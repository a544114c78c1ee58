// What a player waits for: the whole game process, cold, from exec to the first frame
// written. Every iteration spawns the real binary (`ramparts --headless --frames 1`), so it
// pays for loading and linking every library, reading tables and templates, opening or making
// the save, running the first frame (drawing and encoding it for a screenshot); the clock stops
// when the process has exited with its output on disk. "Cold" is a new process each time; the files
// it reads stay in the system's page cache as they do on a player's second start.
// BM_ColdStartToFirstFrame draws the first frame and writes it as a screenshot (a headless
// run draws only for a screenshot); BM_ColdStartToFirstUpdate writes none, so it draws no
// frame and measures the rest of a start. Cases: a fresh data folder (first start, new save)
// or one kept from the run before; the art cache empty (first start after an install or an
// art change) or kept.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameStats.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "ramparts";
}

// Runs the game once; false when it failed or wrote no screenshot it was asked for.
bool RunOnce(const std::string& exe, const fs::path& dataDir, const fs::path& cacheHome,
             bool screenshot, bench::FrameStats* stats) {
    const std::string shot = (dataDir / "first.png").string();
    std::vector<std::string> args = {exe,          "--headless",     "--frames",     "1",
                                     "--data-dir", dataDir.string(), "--start-time", "1766400000"};
    if (screenshot) args.insert(args.end(), {"--screenshot", shot});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"XDG_CACHE_HOME=" + cacheHome.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int status = -1;
    auto run = [&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0)
            waitpid(pid, &status, 0);
    };
    if (stats)
        stats->Time(run);
    else
        run();
    return status == 0 && (!screenshot || fs::exists(shot));
}

// Arguments: data folder kept from the run before (0/1), art cache kept (0/1).
void ColdStart(benchmark::State& state, bool screenshot) {
    const bool keepData = state.range(0) != 0, keepArt = state.range(1) != 0;
    const std::string exe = GameBinary().string();
    const fs::path root =
        fs::temp_directory_path() / ("ramparts-bench-start-" + std::to_string(::getpid()));
    const fs::path dataDir = root / "data", cacheHome = root / "cache";
    fs::remove_all(root);
    if (!RunOnce(exe, dataDir, cacheHome, true, nullptr)) {  // warms both folders
        state.SkipWithError("the game did not start");
        return;
    }
    bench::FrameStats stats(4096);
    for (auto _ : state) {
        state.PauseTiming();
        if (!keepData) fs::remove_all(dataDir);
        if (!keepArt) fs::remove_all(cacheHome);
        state.ResumeTiming();
        if (!RunOnce(exe, dataDir, cacheHome, screenshot, &stats)) {
            state.SkipWithError("the game did not write its first frame");
            break;
        }
    }
    stats.Report(state);
    fs::remove_all(root);
}

// The first frame drawn and written as a screenshot.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    ColdStart(state, true);
}
BENCHMARK(BM_ColdStartToFirstFrame)
    ->ArgNames({"keep_data", "keep_art"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Without a screenshot a headless run draws nothing: start-up, one frame of logic and a
// clean quit, the part of a start that is not drawing.
void BM_ColdStartToFirstUpdate(benchmark::State& state) {
    ColdStart(state, false);
}
BENCHMARK(BM_ColdStartToFirstUpdate)
    ->ArgNames({"keep_data", "keep_art"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
