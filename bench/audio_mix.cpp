// Mixer and synthesiser costs: one second of 44.1 kHz stereo from 32 voices, the same
// second with no device (voices only advanced), and rendering every clip of the game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioMixer.h"

namespace {

std::vector<eng::AudioClipPtr> Clips() {
    std::vector<eng::AudioClipPtr> clips;
    for (const auto& path : eng::AudioClipLoader::ListAll())
        clips.push_back(eng::AudioClipLoader::Load(path));
    return clips;
}

// 32 looping voices of the game's clips at assorted pitches and volumes.
void Fill(eng::AudioMixer& m, const std::vector<eng::AudioClipPtr>& clips) {
    for (int i = 0; i < 32; ++i)
        m.Play(clips[size_t(i) % clips.size()], 0.1f + 0.02f * float(i % 8),
               0.5f + 0.05f * float(i % 20), true);
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    static const auto clips = Clips();
    eng::AudioMixer m;
    Fill(m, clips);
    std::vector<float> buf(1024 * 2);
    for (auto _ : state) {
        for (int done = 0; done < eng::AudioMixer::kSampleRate; done += 1024) {
            m.Mix(buf.data(), std::min(1024, eng::AudioMixer::kSampleRate - done));
            benchmark::DoNotOptimize(buf.data());
        }
    }
    state.counters["voices"] = m.ActiveVoices();
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

void BM_Advance32VoicesOneSecondSilently(benchmark::State& state) {
    static const auto clips = Clips();
    eng::AudioMixer m;
    Fill(m, clips);
    for (auto _ : state)
        for (int f = 0; f < 60; ++f) m.Advance(1 / 60.0);
}
BENCHMARK(BM_Advance32VoicesOneSecondSilently)->Unit(benchmark::kMicrosecond);

void BM_RenderEveryClip(benchmark::State& state) {
    const auto paths = eng::AudioClipLoader::ListAll();
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& p : paths) seconds += eng::AudioClipLoader::Load(p)->length();
    }
    state.counters["clips"] = double(paths.size());
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

void BM_RenderClip(benchmark::State& state, std::string path) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::AudioClipLoader::Load(path));
}
BENCHMARK_CAPTURE(BM_RenderClip, menu_music, std::string("audio/bgm/m_startmenu"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, boss_win, std::string("audio/fx/se_bossWin"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
