/*
 * Checks what moves sound time on: an open output device pulls the mixer, and without one the
 * engine's frames advance it by unscaled time. The fixture gives each test a context, an engine
 * and the current mixer; a test installs the audio system with no device or a fake one, then plays
 * sources and steps 1/60 s frames. Two further tests open the SDL output itself, and the last one
 * builds sources from templates.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {
// Only the length matters to the tests: the samples are one constant level, seconds x kSampleRate
// of them.
AudioClipPtr Tone(double seconds) {
    return std::make_shared<AudioClip>(
        "tone", 1, std::vector<float>(size_t(seconds * AudioClip::kSampleRate), 0.1f));
}

// A device that pulls nothing: the test decides whether it opens and when it goes away.
struct FakeOutput : IAudioOutput {
    bool opens = true;
    // The flag belongs to the test, because the output itself is handed over to the audio system:
    // clearing it fakes a lost device, and reading it shows whether Stop was called. It has to
    // outlive the output.
    bool* running;
    explicit FakeOutput(bool* r) : running(r) {}
    bool Start(AudioMixer&) override { return *running = opens; }
    void Stop() override { *running = false; }
    bool IsRunning() const override { return *running; }
    std::string Describe() const override { return "fake"; }
};

struct AudioSystemTest : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(0.0)};
    AudioMixer& mixer = AudioSystem::Current().mixer();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f, false);
    }
    AudioSource* Source() {
        return engine.scene().CreateGameObject("player")->AddComponent<AudioSource>();
    }
    static bool Logged(const std::string& text) {
        for (const auto& l : EngineLog::Recent())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};
}  // namespace

TEST_F(AudioSystemTest, WithoutDeviceSoundsEndOnUnscaledFrameTime) {
    EXPECT_FALSE(AudioSystem::Install(engine, nullptr));
    EXPECT_FALSE(AudioSystem::Install(engine, nullptr));  // a second install adds nothing twice
    AudioSource* s = Source();
    s->SetClip(Tone(0.5));
    s->Play();
    engine.frameClock().SetTimeScale(0);  // a video plays: sound time goes on
    // 29 frames are 0.483 s and 31 are 0.517 s, on either side of the 0.5 s tone. Had the second
    // install hooked in again, time would run double and the sound would end near frame 15.
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPlaying());  // asked again once it is forgotten
    s->Play();                     // and it plays again
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSystemTest, DeviceDrivesTheMixerUntilItGoesAway) {
    bool running = false;
    EXPECT_TRUE(AudioSystem::Install(engine, std::make_unique<FakeOutput>(&running)));
    EXPECT_TRUE(AudioSystem::Current().hasDevice());
    AudioSource* s = Source();
    s->SetClip(Tone(0.2));
    s->Play();
    // A full second against a 0.2 s tone: had the frames moved the mixer, it would have ended.
    Frames(60);
    EXPECT_TRUE(s->isPlaying());  // only the device moves it on
    EngineLog::ClearRecent();
    running = false;
    // 0.2 s is twelve frames; the thirteenth leaves room for a frame spent on noticing the loss.
    Frames(13);
    EXPECT_TRUE(Logged("sound device went away"));
    EXPECT_FALSE(AudioSystem::Current().hasDevice());
    EXPECT_FALSE(s->isPlaying());
    // Off the engine, nothing moves the voices any more.
    AudioSystem::Install(engine, std::make_unique<FakeOutput>(&running));
    AudioSystem::Uninstall(engine);
    EXPECT_FALSE(running);
    s->Play();
    Frames(60);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSystemTest, DeviceThatFailsToOpenLeavesItSilent) {
    bool running = false;
    auto out = std::make_unique<FakeOutput>(&running);
    out->opens = false;
    EXPECT_FALSE(AudioSystem::Install(engine, std::move(out)));
    EXPECT_FALSE(AudioSystem::Current().hasDevice());
}

TEST_F(AudioSystemTest, SourceControlsItsVoice) {
    AudioSystem::Install(engine, nullptr);
    AudioSource* s = Source();
    s->Play();  // no clip: nothing
    EXPECT_FALSE(s->isPlaying());
    s->SetClip(Tone(1));
    s->SetLoop(true);
    s->Play();
    s->SetPitch(2);
    // At double speed the 1 s clip runs out after 30 frames, so only the loop keeps it playing at
    // 60.
    Frames(60);
    EXPECT_TRUE(s->isPlaying());  // a loop
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1.f);
    s->SetClip(Tone(1));  // another clip stops the old one
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);
    s->Play();
    Frames(1);  // the stopped voices have faded out by now
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    engine.scene().Destroy(&s->gameObject());
    // The first frame destroys the object at its end, the second gives the stopped voice time to
    // fade.
    Frames(2);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, PitchOfAPlayingSourceChangesItsSpeed) {
    AudioSystem::Install(engine, nullptr);
    AudioSource* a = Source();
    a->SetClip(Tone(1));
    a->Play();
    a->SetPitch(0.25f);
    Frames(60);
    EXPECT_TRUE(a->isPlaying());
    a->SetPitch(1);
    // A second at quarter speed used up 0.25 s of the tone; the other 0.75 s is 45 frames at
    // normal speed, and one is to spare.
    Frames(46);
    EXPECT_FALSE(a->isPlaying());
}

TEST(SdlAudioOutput, UnknownDriverLogsOneLineAndStaysSilent) {
    ScopedContext ctx;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no_such_driver");
    EngineLog::ClearRecent();
    AudioMixer mixer;
    SdlAudioOutput out;
    EXPECT_FALSE(out.Start(mixer));
    EXPECT_FALSE(out.IsRunning());
    ASSERT_EQ(EngineLog::Recent().size(), 1u);
    EXPECT_NE(EngineLog::Recent()[0].find("audio: no sound"), std::string::npos);
    // The hint is global to the process, so it is cleared for the tests that follow.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST(SdlAudioOutput, DiskDriverOpensAndCloses) {
    const auto file = std::filesystem::temp_directory_path() / "ramparts_sdl_disk_test.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // SDL's disk driver writes the samples to the file named in the environment, so it needs no
    // sound hardware; both settings have to be in place before Start.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    AudioMixer mixer;
    mixer.SetShared(true);
    {
        SdlAudioOutput out;
        ASSERT_TRUE(out.Start(mixer));
        EXPECT_TRUE(out.IsRunning());
        EXPECT_NE(out.Describe().find("disk at 44100 Hz"), std::string::npos) << out.Describe();
        out.Stop();
        EXPECT_FALSE(out.IsRunning());
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file);
}

TEST_F(AudioSystemTest, TemplatesConfigureSources) {
    AudioSource::Register();
    TemplateBuilder("Horn")
        .Component("AudioSource", {{"clip", "audio/fx/se_open"}, {"volume", 0.5}, {"loop", true}})
        .Register("Test/Horn");
    AudioSource* s =
        TemplateLoader::Instantiate(engine.scene(), "Test/Horn")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_EQ(s->clip()->name(), "se_open");
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->loop());
    TemplateBuilder("Mute")
        .Component("AudioSource", {{"clip", "audio/fx/no_such"}})
        .Register("Test/Mute");
    try {
        TemplateLoader::Instantiate(engine.scene(), "Test/Mute");
        // Reached only if nothing was thrown; the try block is there so that the message can be
        // checked as well.
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("no sound 'audio/fx/no_such'"), std::string::npos)
            << e.what();
    }
    TemplateLoader::ClearCache();
}
