// What a player waits for: the whole game process, cold, from exec to the first frame
// written. Each run starts `ramparts --headless --frames 1 --screenshot` in a fresh data
// folder (so it links every library, loads tables and templates, makes a new save) and
// waits for it to exit with the screenshot on disk.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameStats.h"

extern char** environ;

namespace {

std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ramparts";
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const std::string exe = GameBinary().string();
    const auto root = std::filesystem::temp_directory_path() /
                      ("ramparts-bench-start-" + std::to_string(::getpid()));
    bench::FrameStats stats(4096);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
        const std::string dataDir = dir.string(), shot = (dir / "first.png").string();
        std::vector<std::string> args = {
            exe,          "--headless",   "--frames", "1", "--data-dir", dataDir, "--start-time",
            "1766400000", "--screenshot", shot};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        state.ResumeTiming();
        int status = -1;
        stats.Time([&] {
            pid_t pid = 0;
            if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
                waitpid(pid, &status, 0);
        });
        if (status != 0 || !std::filesystem::exists(shot)) {
            state.SkipWithError("the game did not write its first frame");
            break;
        }
    }
    stats.Report(state);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
