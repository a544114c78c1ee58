/*
 * Drives an AudioMixer by hand, with no audio device: tests start voices with Play, pull frames
 * through Mix or move time with Advance, then check the samples or what the mixer reports for an
 * id. Constant clips let gain be read straight from the output, and ramp clips do the same for
 * play position. Output is interleaved stereo, so frame i sits at out[2 * i] and out[2 * i + 1].
 * Each test builds its own mixer, so voices, ids and limiter state do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace eng;

namespace {
// The length counts frames per channel, so the sample count is frames * channels. Zero frames
// gives a clip with no samples, which the empty-clip test relies on.
AudioClipPtr Constant(float value, size_t frames, int channels = 1) {
    return std::make_shared<AudioClip>("dc", channels,
                                       std::vector<float>(frames * channels, value));
}
// Rises from 0 to 0.5 so positions can be read back from the output.
AudioClipPtr Ramp(size_t frames) {
    std::vector<float> s(frames);
    // Dividing by the frame count keeps the last sample just short of 0.5. With 100 frames each
    // step is 0.005.
    for (size_t i = 0; i < frames; ++i) s[i] = 0.5f * float(i) / float(frames);
    return std::make_shared<AudioClip>("ramp", 1, std::move(s));
}
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}
// The start index counts samples, not frames, so callers skipping whole stereo frames must double
// it.
float MaxAbs(const std::vector<float>& v, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}
}  // namespace

TEST(AudioMixer, QuietVoicesAddUpExactly) {
    AudioMixer m;
    m.Play(Constant(0.2f, 4096));
    // This voice adds 0.3 * 0.5 = 0.15 to the other's 0.2. The sum must reach both sides as 0.35,
    // so mono clips are not attenuated and the limiter leaves quiet sums alone.
    m.Play(Constant(0.3f, 4096), 0.5f);
    auto out = Mix(m, 1024);
    for (float s : out) ASSERT_NEAR(s, 0.35f, 1e-6f);
}

TEST(AudioMixer, LimiterKeepsLoudSumsInsideTheBoundAndRecovers) {
    AudioMixer m;
    // The constants add up to 4 and the sine swings that by up to 1 either way, so the raw sum
    // stays between about 3 and 5.
    for (int i = 0; i < 8; ++i) m.Play(Constant(0.5f, 44100));
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(float(i) * 0.05f);
    m.Play(std::make_shared<AudioClip>("sine", 1, sine), 1.f, 1.3f);
    auto loud = Mix(m, 22050);
    EXPECT_LE(MaxAbs(loud), AudioMixer::kLimit + 1e-6f);
    EXPECT_GT(MaxAbs(loud), 0.8f * AudioMixer::kLimit);  // limited, not silenced
    // Once the loud voices are gone, a quiet one comes through unchanged again.
    m.StopAll();
    // Mixing on for 44100 frames lets the stopped voices fade out and the limiter's gain recover
    // before the quiet voice starts.
    Mix(m, 44100);
    m.Play(Constant(0.25f, 44100));
    auto quiet = Mix(m, 1024);
    EXPECT_NEAR(quiet.back(), 0.25f, 1e-3f);
}

TEST(AudioMixer, PitchChangesHowLongAClipPlays) {
    struct Case {
        float pitch;
        int frames;  // when the 1000-frame clip ends
    };
    for (Case c : {Case{1.f, 1000}, Case{2.f, 500}, Case{0.5f, 2000}, Case{1.5f, 667}}) {
        AudioMixer m;
        const auto id = m.Play(Constant(0.1f, 1000), 1, c.pitch);
        // Stops two frames early, then steps four to cross the end. At pitch 1.5, 665 frames reach
        // position 997.5 of 1000 and 669 reach 1003.5.
        Mix(m, c.frames - 2);
        EXPECT_TRUE(m.IsPlaying(id)) << "pitch " << c.pitch;
        Mix(m, 4);
        EXPECT_FALSE(m.IsPlaying(id)) << "pitch " << c.pitch;
        EXPECT_EQ(m.ActiveVoices(), 0);
    }
}

TEST(AudioMixer, ResamplingInterpolatesBetweenFrames) {
    AudioMixer m;
    m.Play(Ramp(100), 1, 0.5f);
    auto out = Mix(m, 8);
    // Half pitch moves half a source frame per output frame. Output 3 reads position 1.5, midway
    // between 0.005 and 0.01, which gives 0.0075.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], 0.0025f * float(i), 1e-6f) << i;
}

TEST(AudioMixer, LoopsGoOnAndRepeatExactly) {
    AudioMixer m;
    const auto id = m.Play(Ramp(100), 1, 1, true);
    auto out = Mix(m, 1000);
    EXPECT_TRUE(m.IsPlaying(id));
    for (int i = 0; i < 800; ++i) ASSERT_FLOAT_EQ(out[2 * i], out[2 * (i + 100)]) << i;
    // Turning the loop off lets the current pass finish.
    Mix(m, 50);
    // The first 1000 frames were ten whole passes, so the voice is now at frame 50. Another 48
    // bring it to 98, and the 3 after that carry it past 100.
    m.SetLoop(id, false);
    Mix(m, 48);
    EXPECT_TRUE(m.IsPlaying(id));
    Mix(m, 3);
    EXPECT_FALSE(m.IsPlaying(id));
}

TEST(AudioMixer, StoppedVoiceFadesQuicklyToSilence) {
    AudioMixer m;
    const auto id = m.Play(Constant(0.5f, 44100), 1, 1, true);
    Mix(m, 64);
    m.Stop(id);
    // The id stops answering at once, although the voice still sounds while it fades during the
    // next Mix.
    EXPECT_FALSE(m.IsPlaying(id));
    auto out = Mix(m, 1024);
    EXPECT_GT(out[0], 0.4f);  // a short fade, not a click
    EXPECT_EQ(MaxAbs(out, 2 * AudioMixer::kRampFrames), 0.f);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(AudioMixer, VolumeChangesAreRamped) {
    AudioMixer m;
    const auto id = m.Play(Constant(0.5f, 44100), 1);
    // The change comes before any mixing, yet it still ramps from the volume given to Play.
    // Halfway along, the gain is 0.5 and the output 0.25.
    m.SetVolume(id, 0);
    auto out = Mix(m, 2 * AudioMixer::kRampFrames);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_NEAR(out[2 * (AudioMixer::kRampFrames / 2)], 0.25f, 0.01f);
    EXPECT_EQ(out.back(), 0.f);
    EXPECT_TRUE(m.IsPlaying(id));  // silent, still playing
}

TEST(AudioMixer, StereoClipsKeepTheirSides) {
    AudioMixer m;
    std::vector<float> lr;
    for (int i = 0; i < 512; ++i) lr.insert(lr.end(), {0.1f, -0.2f});
    m.Play(std::make_shared<AudioClip>("lr", 2, lr), 1, 0.7f);
    auto out = Mix(m, 256);
    // Output frame 50 reads source position 35. Interpolation has to step by whole frames here, or
    // left and right would blend.
    EXPECT_NEAR(out[100], 0.1f, 1e-6f);
    EXPECT_NEAR(out[101], -0.2f, 1e-6f);
}

TEST(AudioMixer, AdvanceWithoutDeviceEndsVoicesOnTime) {
    AudioMixer m;
    const auto shot = m.Play(Constant(0.1f, 22050));  // 0.5 s
    const auto slow = m.Play(Constant(0.1f, 22050), 1, 0.5f);
    const auto loop = m.Play(Constant(0.1f, 4410), 1, 1, true);
    for (int i = 0; i < 29; ++i) m.Advance(1 / 60.0);
    EXPECT_TRUE(m.IsPlaying(shot));
    EXPECT_NEAR(m.Position(shot), 29 / 60.0, 1e-4);
    // This takes the total from 29/60 s, about 0.483, to about 0.517, past the 0.5 s clip. The
    // half-speed voice needs a full second, so it outlasts this step but not the next.
    m.Advance(2 / 60.0);
    EXPECT_FALSE(m.IsPlaying(shot));
    EXPECT_TRUE(m.IsPlaying(slow));
    m.Advance(0.5);
    EXPECT_FALSE(m.IsPlaying(slow));
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_NEAR(m.Position(loop), std::fmod(31 / 60.0 + 0.5, 0.1), 1e-4);
}

TEST(AudioMixer, FullMixerGivesWayOldestOneShotFirst) {
    AudioMixer m;
    const auto loop = m.Play(Constant(0.01f, 1000), 1, 1, true);
    std::vector<AudioMixer::VoiceId> shots;
    // Counting from 1 leaves room for the loop, so the mixer is exactly full before the extra
    // voice. The loop is the oldest voice, yet the first one-shot is the one replaced.
    for (int i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(m.Play(Constant(0.01f, 1000)));
    const auto extra = m.Play(Constant(0.01f, 1000));
    EXPECT_TRUE(m.IsPlaying(extra));
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_FALSE(m.IsPlaying(shots.front()));
    EXPECT_TRUE(m.IsPlaying(shots.back()));
    EXPECT_EQ(m.ActiveVoices(), AudioMixer::kMaxVoices);
}

TEST(AudioMixer, UnknownIdsAndEmptyClipsAreHarmless) {
    AudioMixer m;
    EXPECT_EQ(m.Play(nullptr), 0u);
    EXPECT_EQ(m.Play(Constant(0.5f, 0)), 0u);
    m.Stop(0);
    m.Stop(77);
    m.SetVolume(77, 1);
    m.SetPitch(77, std::nanf(""));
    EXPECT_FALSE(m.IsPlaying(77));
    EXPECT_EQ(m.Position(77), -1);
    const auto id = m.Play(Constant(0.5f, 100), std::nanf(""), std::nanf(""));
    auto out = Mix(m, 50);
    EXPECT_TRUE(m.IsPlaying(id));
    EXPECT_EQ(MaxAbs(out), 0.f);
}

TEST(AudioMixer, ANewVoiceInAFreedSlotDoesNotAnswerToTheOldId) {
    AudioMixer m;
    const auto old = m.Play(Constant(0.1f, 100));
    const auto other = m.Play(Constant(0.2f, 100000));
    m.Advance(200.0 / AudioMixer::kSampleRate);
    EXPECT_FALSE(m.IsPlaying(old));
    EXPECT_EQ(m.ActiveVoices(), 1);
    const auto fresh = m.Play(Constant(0.1f, 1000));  // takes the freed slot
    EXPECT_GT(fresh, other);                          // later voices have larger ids
    EXPECT_FALSE(m.IsPlaying(old));
    // These calls use a stale id and must not reach the new voice. Had the pitch change landed,
    // ten mixed frames would have moved it 40 frames instead of 10.
    m.Stop(old);
    m.SetVolume(old, 0);
    m.SetPitch(old, 4);
    EXPECT_TRUE(m.IsPlaying(fresh));
    EXPECT_EQ(m.ActiveVoices(), 2);
    const auto out = Mix(m, 10);
    EXPECT_NEAR(out[0], 0.3f, 1e-6f);  // both at full volume
    EXPECT_NEAR(m.Position(fresh), 10.0 / AudioMixer::kSampleRate, 1e-9);
    m.StopAll();
    Mix(m, AudioMixer::kRampFrames + 1);
    EXPECT_EQ(m.ActiveVoices(), 0);
}
