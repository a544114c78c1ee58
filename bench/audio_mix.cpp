// Mixer and synthesiser costs: one second of 44.1 kHz stereo from 32 voices, the same
// second with no device (voices only advanced), a silent run's effect bookkeeping, loading
// every clip of the game without a device (lengths only) and rendering every clip.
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

// A second of a busy silent battle: 12 effects started and polled every frame at 60 fps.
void BM_SilentEffectsOneSecond(benchmark::State& state) {
    static const auto clips = Clips();
    eng::AudioMixer m;
    std::vector<eng::AudioMixer::VoiceId> ids;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            if (f % 5 == 0) ids.push_back(m.Play(clips[size_t(f) % clips.size()]));
            for (auto id : ids) benchmark::DoNotOptimize(m.IsPlaying(id));
            m.Advance(1 / 60.0);
        }
        for (auto id : ids) m.Stop(id);
        ids.clear();
    }
}
BENCHMARK(BM_SilentEffectsOneSecond)->Unit(benchmark::kMicrosecond);

// What a run without a sound device pays: every file parsed and measured, nothing rendered.
void BM_LoadEveryClipSilently(benchmark::State& state) {
    const auto paths = eng::AudioClipLoader::ListAll();
    for (auto _ : state)
        for (const auto& p : paths) benchmark::DoNotOptimize(eng::AudioClipLoader::Load(p));
    state.counters["clips"] = double(paths.size());
}
BENCHMARK(BM_LoadEveryClipSilently)->Unit(benchmark::kMillisecond);

void BM_RenderEveryClip(benchmark::State& state) {
    const auto paths = eng::AudioClipLoader::ListAll();
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& p : paths) {
            const auto clip = eng::AudioClipLoader::Load(p);
            benchmark::DoNotOptimize(clip->data());  // makes the samples
            seconds += clip->length();
        }
    }
    state.counters["clips"] = double(paths.size());
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

void BM_RenderClip(benchmark::State& state, std::string path) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::AudioClipLoader::Load(path)->data());
}
BENCHMARK_CAPTURE(BM_RenderClip, menu_music, std::string("audio/bgm/m_startmenu"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, boss_win, std::string("audio/fx/se_bossWin"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
