#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Context.h"
#include "engine/resources/Resources.h"

using namespace eng;

namespace {
constexpr int kRate = AudioClip::kSampleRate;

// Share of a signal's energy that lies off the harmonics of `f0` (which must be a whole
// number of hertz; the signal is one second long so every harmonic sits on a bin).
double InharmonicShare(const std::vector<float>& x, int f0) {
    double total = 0;
    for (float v : x) total += double(v) * v;
    double harmonic = 0;
    for (int f = f0; f < kRate / 2; f += f0) {
        double re = 0, im = 0;
        const double w = 2 * std::numbers::pi * f / kRate;
        for (size_t i = 0; i < x.size(); ++i) {
            re += x[i] * std::cos(w * double(i));
            im -= x[i] * std::sin(w * double(i));
        }
        harmonic += 2 * (re * re + im * im) / double(x.size());
    }
    return std::max(0.0, total - harmonic) / total;
}

std::vector<float> Wave(Waveform w, int f0) {
    Oscillator osc(w, 0.5f, 1);
    osc.SetFrequency(float(f0) / kRate);
    std::vector<float> x(kRate);
    osc.Render(x.data(), x.size());
    return x;
}

SynthScore Parse(const std::string& text) {
    return SynthScore::Parse(text, "test.txt");
}

const char* kTune = R"(# a small tune
tempo 120 4
instrument lead
  wave square
  duty 0.25
  envelope 0.01 0.1 0.5 0.05
  volume 0.4
end
pattern up
  C4 - E4 .
end
track melody lead   # two notes, a hold and a rest, then the pattern moved up a fifth twice
  G4 - . C5+E5:0.5 | @up^7*2
end
)";
}  // namespace

TEST(Oscillator, PolyBlepKeepsHighNotesFreeOfAliases) {
    // Naive waves at 2.5 kHz fold 5 % (square) and 7 % (saw) of their energy back as
    // inharmonic tones; the corrections must cut that at least tenfold.
    EXPECT_LT(InharmonicShare(Wave(Waveform::Square, 2500), 2500), 5e-3);
    EXPECT_LT(InharmonicShare(Wave(Waveform::Saw, 2500), 2500), 5e-3);
    EXPECT_LT(InharmonicShare(Wave(Waveform::Triangle, 2500), 2500), 1e-4);
    EXPECT_LT(InharmonicShare(Wave(Waveform::Sine, 1000), 1000), 1e-5);
}

TEST(Envelope, ReachesItsLevelsAndEndsInSilence) {
    // attack 10 ms, decay 10 ms to 0.5, held 50 ms in all, release 20 ms
    Envelope env(0.01f, 0.01f, 0.5f, 0.02f, 0.05, kRate);
    ASSERT_EQ(env.totalFrames(), size_t(0.07 * kRate));
    std::vector<float> level(env.totalFrames() + 100, 1.f);
    env.Apply(level.data(), level.size());
    EXPECT_EQ(level[0], 0.f);
    EXPECT_NEAR(level[441], 1.f, 0.01f);
    EXPECT_NEAR(level[1500], 0.5f, 1e-6f);
    EXPECT_NEAR(level[2204], 0.5f, 1e-3f);  // still held just before the gate closes
    EXPECT_LT(level[2205 + 500], 0.15f);    // release falls fast at first
    EXPECT_EQ(level[env.totalFrames()], 0.f);
    EXPECT_EQ(level.back(), 0.f);
    // A gate shorter than the attack releases from where the level got to.
    Envelope early(0.1f, 0.1f, 0.5f, 0.01f, 0.01, kRate);
    std::vector<float> e(early.totalFrames(), 1.f);
    early.Apply(e.data(), e.size());
    EXPECT_LE(*std::max_element(e.begin(), e.end()), 0.11f);
}

TEST(Envelope, FramesAboveAFloorMatchesTheAppliedLevels) {
    struct Case {
        float attack, decay, sustain, release;
        double gate;
        float floor;
    };
    const Case cases[] = {
        {0.01f, 0.1f, 0.5f, 0.2f, 0.3, 1e-3f},   // ends in the release
        {0.01f, 0.1f, 0.5f, 0.2f, 0.3, 0.6f},    // ends in the decay, above the sustain
        {0.002f, 0.05f, 0.f, 0.3f, 0.4, 1e-4f},  // falls silent while the gate is open
        {0.002f, 0.3f, 0.f, 0.1f, 0.1, 1e-4f},   // released halfway through the decay
        {0.01f, 0.f, 0.2f, 0.05f, 0.2, 0.5f},    // no decay, sustain below the floor
        {0.1f, 0.1f, 0.5f, 0.01f, 0.01, 0.5f},   // closed in the attack below the floor
        {0.01f, 0.1f, 0.5f, 0.2f, 0.0, 1e-4f},   // no gate at all
        {0.01f, 0.1f, 1.f, 0.2f, 0.3, 1.5f},     // a floor above full level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " " << c.decay << " " << c.sustain << " "
                                        << c.release << " gate " << c.gate << " floor " << c.floor);
        Envelope env(c.attack, c.decay, c.sustain, c.release, c.gate, kRate);
        const size_t above = env.FramesAbove(c.floor);
        std::vector<float> level(env.totalFrames() + 10, 1.f);
        env.Apply(level.data(), level.size());
        size_t last = level.size();
        while (last > 0 && level[last - 1] < c.floor) --last;
        // Found from the shape in doubles, the crossing may land a frame off the floats.
        EXPECT_NEAR(double(above), double(last), 1.0);
    }
}

TEST(SynthScore, ParsesStepsHoldsChordsAndPatterns) {
    const SynthScore s = Parse(kTune);
    EXPECT_DOUBLE_EQ(s.stepSeconds, 0.125);
    ASSERT_EQ(s.instruments.size(), 1u);
    EXPECT_EQ(s.instruments[0].wave, Waveform::Square);
    EXPECT_FLOAT_EQ(s.instruments[0].duty, 0.25f);
    EXPECT_FLOAT_EQ(s.instruments[0].sustain, 0.5f);
    ASSERT_EQ(s.tracks.size(), 1u);
    const auto& n = s.tracks[0].notes;
    // G4 (2 steps), C5+E5 (1 step at half velocity), then G4 - B4 . twice.
    ASSERT_EQ(n.size(), 7u);
    EXPECT_NEAR(n[0].frequency, 392.0f, 0.05f);
    EXPECT_DOUBLE_EQ(n[0].start, 0);
    EXPECT_DOUBLE_EQ(n[0].length, 0.25);
    EXPECT_DOUBLE_EQ(n[1].start, 0.375);
    EXPECT_DOUBLE_EQ(n[1].length, 0.125);
    EXPECT_NEAR(n[2].frequency, 659.26f, 0.05f);
    EXPECT_FLOAT_EQ(n[2].velocity, 0.5f);
    EXPECT_NEAR(n[3].frequency, 392.0f, 0.05f);  // C4 up a fifth
    EXPECT_DOUBLE_EQ(n[3].start, 0.5);
    EXPECT_DOUBLE_EQ(n[3].length, 0.25);
    EXPECT_NEAR(n[4].frequency, 493.88f, 0.05f);
    EXPECT_DOUBLE_EQ(n[5].start, 1.0);
    EXPECT_DOUBLE_EQ(s.length(), 1.5);
    EXPECT_FALSE(s.loop);
}

TEST(SynthScore, MalformedFilesNameTheirLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"tempo 120\nloudness 3\n", "test.txt:2:", "unknown word 'loudness'"},
        {"instrument a\n  wave organ\nend\n", "test.txt:2:", "unknown wave 'organ'"},
        {"instrument a\n  volume 1.5\nend\n", "test.txt:2:", "volume 1.5 is outside 0 to 1"},
        {"instrument a\n  envelope 0.1 0.1 x 0.1\nend\n", "test.txt:2:", "'x' is not a number"},
        {"instrument a\n  envelope 0.1 0.1\nend\n", "test.txt:2:", "takes 4 value(s), found 2"},
        {"instrument a\n  colour red\nend\n", "test.txt:2:", "unknown instrument setting"},
        {"track t nothing\n  C4\nend\n", "test.txt:1:", "unknown instrument 'nothing'"},
        {"instrument a\nend\ntrack t a\n  C4 H4\nend\n", "test.txt:4:", "'H4' is not a note"},
        {"instrument a\nend\ntrack t a\n  C4 @chorus\nend\n",
         "test.txt:4:", "unknown pattern 'chorus'"},
        {"instrument a\nend\ntrack t a\n  C4:2\nend\n", "test.txt:4:", "velocity 2 is outside"},
        {"instrument a\nend\n\ntrack t a\n  C4\n", "test.txt:4:", "'t' is not closed"},
        {"end\n", "test.txt:1:", "'end' without a block"},
        {"tempo 120\nstep 0.1\n", "test.txt:2:", "tempo is already set"},
        {"instrument a\nend\ninstrument a\nend\n", "test.txt:3:", "defined twice"},
        {"instrument a\nend\ntrack t a\n  . . .\nend\n", "test.txt:", "no notes"},
        {"step 2\ninstrument a\nend\ntrack t a\n  C4 - - - - - - - - - - - - - - - - - - - - - - "
         "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\nend\n",
         "test.txt:", "more than 120 s"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SynthError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
    }
}

TEST(Synthesizer, OneShotsEndInSilenceAndRenderTheSameEveryTime) {
    const SynthScore s = Parse(kTune);
    const AudioClipPtr a = Synthesizer::Render(s, "tune");
    const AudioClipPtr b = Synthesizer::Render(s, "tune");
    EXPECT_EQ(a->name(), "tune");
    EXPECT_EQ(a->channels(), 1);
    EXPECT_EQ(a->samples(), b->samples());
    // The last note ends at 1.375 s and releases for 50 ms.
    EXPECT_NEAR(a->length(), 1.425, 0.01);
    EXPECT_EQ(a->samples().back(), 0.f);
    EXPECT_GT(a->Peak(), 0.2f);
    EXPECT_LT(a->Peak(), 0.6f);
}

TEST(Synthesizer, OneShotLengthComesFromTheScoreAndEndsAtSilence) {
    const char* kHead = "step 0.1\ninstrument a\n  wave sine\n  volume 0.5\n  envelope 0.002 {}\n";
    struct Case {
        const char* envelopeAndMore;
        const char* steps;
        double seconds;  // roughly where the sound falls below -80 dB
    };
    const Case cases[] = {
        {"0.05 0.5 0.1", "A4 - .", 0.29},     // held 0.2 s, then the release
        {"0.05 0 0.3", "A4 - - - -", 0.047},  // no sustain: silent long before the gate
        // Twelve echoes 0.2 s apart: the thirteenth would start below -80 dB.
        {"0.05 0.5 0.1\n  echo 0.2 0.5 0.5", "A4", 2.41},
        {"0.05 0.5 0.1", "A4:0", 0.0},  // nothing at all above silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.envelopeAndMore);
        std::string text = kHead;
        text.replace(text.find("{}"), 2, c.envelopeAndMore);
        text += std::string("end\ntrack t a\n  ") + c.steps + "\nend\n";
        const SynthScore s = Parse(text);
        const AudioClipPtr lazy = Synthesizer::RenderOnFirstUse(s, "x");
        const AudioClipPtr now = Synthesizer::Render(s, "x");
        EXPECT_FALSE(lazy->rendered());
        EXPECT_EQ(lazy->frames(), now->frames());
        EXPECT_NEAR(lazy->length(), c.seconds, 0.02);
        EXPECT_GE(lazy->frames(), 1u);  // even silence plays for a frame
        EXPECT_EQ(lazy->samples(), now->samples());
        // The cut end is faded, so it cannot click.
        EXPECT_EQ(now->samples().back(), 0.f);
    }
}

TEST(Synthesizer, LoopsHaveTheirExactLengthAndASmoothSeam) {
    // A sustained pluck on every step: its tail crosses the end and must reappear at the start.
    const SynthScore s = Parse(R"(
step 0.1
loop
instrument pluck
  wave saw
  envelope 0.005 0.05 0.3 0.15
  lowpass 2000
  pan -0.5
  echo 0.15 0.4 0.3
end
track t pluck
  C4 E4 G4 C5 G4 E4
end
)");
    const AudioClipPtr c = Synthesizer::Render(s, "loop");
    EXPECT_EQ(c->channels(), 2);
    ASSERT_EQ(c->frames(), size_t(0.6 * kRate));
    const auto& x = c->samples();
    float maxStep = 0;
    for (size_t i = 2; i < x.size(); ++i) maxStep = std::max(maxStep, std::fabs(x[i] - x[i - 2]));
    for (int ch = 0; ch < 2; ++ch) {
        const float seam = std::fabs(x[size_t(ch)] - x[x.size() - 2 + size_t(ch)]);
        EXPECT_LE(seam, maxStep) << "channel " << ch;
    }
    // Without the wrapped tails the start would be silent.
    EXPECT_GT(std::fabs(x[0]) + std::fabs(x[1]), 1e-3f);
    // Panned left: the right side is quieter.
    double l = 0, r = 0;
    for (size_t i = 0; i < x.size(); i += 2) l += x[i] * x[i], r += x[i + 1] * x[i + 1];
    EXPECT_GT(l, 3 * r);
}

TEST(AudioClipLoader, MissingIsNullAndMalformedNamesTheFile) {
    ScopedContext ctx;
    const auto dir = std::filesystem::temp_directory_path() / "ramparts_audio_loader_test";
    std::filesystem::create_directories(dir / "audio/fx");
    std::ofstream(dir / "audio/fx/good.txt")
        << "step 0.1\ninstrument a\nend\ntrack t a\n  A4\nend\n";
    std::ofstream(dir / "audio/fx/bad.txt") << "step 0.1\ninstrument a\n  wave kazoo\nend\n";
    const auto saved = Resources::Roots();
    Resources::SetRoots({dir.string()});
    EXPECT_EQ(AudioClipLoader::Load("audio/fx/absent"), nullptr);
    const AudioClipPtr good = AudioClipLoader::Load("audio/fx/good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->name(), "good");
    EXPECT_FALSE(good->rendered());  // no device: made when first mixed
    // With a device the samples are made at once, so its thread never waits for them.
    struct Device : IAudioOutput {
        bool Start(AudioMixer&) override { return true; }
        void Stop() override {}
        bool IsRunning() const override { return true; }
        std::string Describe() const override { return "test"; }
    };
    ASSERT_TRUE(AudioSystem::Current().SetOutput(std::make_unique<Device>()));
    const AudioClipPtr heard = AudioClipLoader::Load("audio/fx/good");
    EXPECT_TRUE(heard->rendered());
    EXPECT_EQ(heard->frames(), good->frames());
    AudioSystem::Current().SetOutput(nullptr);
    try {
        AudioClipLoader::Load("audio/fx/bad");
        ADD_FAILURE() << "malformed file accepted";
    } catch (const SynthError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt:3: unknown wave 'kazoo'"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(AudioClipLoader::ListAll(),
              (std::vector<std::string>{"audio/fx/bad", "audio/fx/good"}));
    Resources::SetRoots(saved);
    std::filesystem::remove_all(dir);
}
