/*
 * Drives the sound manager through its static calls and steps the engine by hand, with no sound
 * device. Each test writes small scores into a temporary folder, creates the manager in the
 * engine's scene, plays something and runs frames. It then reads the volume, clip and playing
 * state of the music source and of the pool of effect players. The user's saved switches feed the
 * volumes, so a test that starts with one off sets it before creating the manager.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/PointerEventData.h"
#include "game/GameWiring.h"
#include "game/audio/GameSoundSetup.h"
#include "game/audio/PlayAudio.h"
#include "game/audio/SoundManager.h"
#include "game/core/AppMain.h"
#include "game/state/UserData.h"

namespace {
namespace fs = std::filesystem;

// Two tiny music tracks and a short effect in a folder of their own, searched before the
// shipped assets, so the tests can change tracks and add files cheaply.
const char* kTrack =
    "step 0.1\nloop\ninstrument a\n  wave sine\n  volume 0.2\nend\ntrack t a\n  {} . . .\nend\n";

struct SoundFixture : ::testing::Test {
    // Comes before the engine so that the context outlives it.
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir =
        fs::temp_directory_path() / ("ramparts_sound_test_" + std::to_string(::getpid()));
    // Copied before the constructor body changes the roots, so that the destructor can put them
    // back.
    std::vector<std::string> savedRoots = eng::Resources::Roots();

    SoundFixture() {
        ::unsetenv("RAMPARTS_PREFS_PASSPHRASE");
        eng::Settings::SetAll({{"prefs.passphrase", "idle-ramparts-test-passphrase-32"}});
        eng::AudioSystem::Install(engine, nullptr);
        fs::create_directories(dir / "audio/bgm");
        fs::create_directories(dir / "audio/fx");
        Write("audio/bgm/tune_a.txt", Track("C4"));
        Write("audio/bgm/tune_b.txt", Track("G4"));
        Write("audio/fx/blip.txt",
              "step 0.05\ninstrument a\n  wave sine\nend\ntrack t a\n  A5\nend\n");
        auto roots = savedRoots;
        roots.insert(roots.begin(), dir.string());
        eng::Resources::SetRoots(roots);
        // Leaves only lines logged by the test itself for the check of a malformed sound.
        eng::EngineLog::ClearRecent();
    }
    ~SoundFixture() override {
        // The roots go back first, so that they do not name a folder that is already gone.
        eng::Resources::SetRoots(savedRoots);
        fs::remove_all(dir);
    }
    static std::string Track(const std::string& note) {
        std::string t = kTrack;
        // Puts the note in place of the two-character mark; without the mark in the text, replace
        // would throw.
        return t.replace(t.find("{}"), 2, note);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next load.
        std::ofstream(dir / rel) << text;
    }
    SoundManager* Manager() {
        SoundManager* m = SetupGameSound(engine.scene());
        // Runs after the manager exists and turns the saved switches into volumes.
        SoundManager::Init();
        return m;
    }
    void Frames(int n) {
        // A fixed step, so 30 frames are half a second of game time.
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f, false);
    }
    // Needs a manager; the instance is not checked.
    static float MusicVolume() { return SoundManager::Instance()->BGM->volume(); }
    static const std::string MusicClip() {
        auto& clip = SoundManager::Instance()->BGM->clip();
        // Before the first track, and after the music is stopped, there is no clip.
        return clip ? clip->name() : "";
    }
    static int PlayingEffects() {
        int n = 0;
        // Handles in the pool may be empty and are then not counted.
        for (auto& h : SoundManager::Instance()->Ses) n += h && h->isPlaying();
        return n;
    }
};

TEST_F(SoundFixture, SwitchesBecomeVolumes) {
    struct Case {
        bool sound, se, bgm;
        float music, effects;
    };
    // The master switch gates both: music is on when sound and bgm are on, effects when sound and
    // se are.
    const Case cases[] = {
        {true, true, true, 1, 1},  {true, false, true, 1, 0},   {true, true, false, 0, 1},
        {false, true, true, 0, 0}, {false, false, false, 0, 0},
    };
    SoundManager* m = Manager();
    for (const Case& c : cases) {
        UserData::updateUserSoundSwitch(c.sound);
        UserData::updateUserSESwitch(c.se);
        UserData::updateUserBGMSwitch(c.bgm);
        // The setters only save the switches; this call applies them.
        SoundManager::Init();
        EXPECT_EQ(SoundManager::bgmVolume(), c.music);
        EXPECT_EQ(SoundManager::seVolume(), c.effects);
        EXPECT_EQ(m->BGM->volume(), c.music);
        // The pool holds a player before the first effect is played.
        EXPECT_EQ(m->Ses.front()->volume(), c.effects);
    }
}

TEST_F(SoundFixture, MasterSwitchSilencesButStillPlaysAndRestoresBoth) {
    UserData::updateUserBGMSwitch(false);
    Manager();
    // Without an argument the call flips the switch, here from on to off.
    SoundManager::ChangeSoundSwitch();  // master off, saved
    EXPECT_FALSE(UserData::getUserSoundSwitch());
    eng::AudioSource* p = SoundManager::playSound("blip");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaying());
    // The effect runs on at volume 0, so it can be heard as soon as the switch comes back.
    EXPECT_EQ(p->volume(), 0.f);
    SoundManager::ChangeSoundSwitch(true);
    EXPECT_TRUE(UserData::getUserSoundSwitch());
    EXPECT_EQ(p->volume(), 1.f);    // effects on at once
    EXPECT_EQ(MusicVolume(), 0.f);  // music keeps its own switch
    // Flips the music switch, which was off from the start of the test.
    SoundManager::ChangeBGMSwitch();
    EXPECT_TRUE(UserData::getUserBGMSwitch());
    EXPECT_EQ(MusicVolume(), 1.f);
    SoundManager::ChangeSESwitch();
    EXPECT_FALSE(UserData::getUserSESwitch());
    EXPECT_EQ(p->volume(), 0.f);
    SoundManager::ChangeVibrationSwitch();
    EXPECT_FALSE(UserData::getUserVibrationSwitch());
    EXPECT_FALSE(SoundManager::GetVibrationSwitch());
}

TEST_F(SoundFixture, VideoMuteIsTemporary) {
    Manager();
    SoundManager::ChangeSoundSwitchTemp(false);
    EXPECT_EQ(MusicVolume(), 0.f);
    EXPECT_EQ(SoundManager::seVolume(), 0.f);
    // Both volumes are 0, yet the saved switch stays on, so the mute would not outlast the video.
    EXPECT_TRUE(UserData::getUserSoundSwitch());
    SoundManager::ChangeSoundSwitchTemp(true);
    EXPECT_EQ(MusicVolume(), 1.f);
    EXPECT_EQ(SoundManager::seVolume(), 1.f);
}

TEST_F(SoundFixture, MusicChangeFadesOutSwitchesAtHalfASecondAndFadesIn) {
    SoundManager* m = Manager();
    SoundManager::playBGM("tune_a");
    EXPECT_EQ(m->nowBGM, "tune_a");
    Frames(29);
    EXPECT_EQ(MusicClip(), "");  // still fading out of silence
    Frames(1);
    EXPECT_EQ(MusicClip(), "tune_a");
    EXPECT_TRUE(m->BGM->isPlaying());
    // The frame that changes the clip also takes the first fade-in step. The volume rises by 2 a
    // second, which is 2/60 a frame.
    EXPECT_NEAR(MusicVolume(), 2 / 60.f, 1e-4f);
    Frames(15);
    // 15 more frames add 15 * 2/60 = 0.5.
    EXPECT_NEAR(MusicVolume(), 0.5f + 2 / 60.f, 1e-3f);
    Frames(15);
    // 31 steps would give 1.03, so the volume is capped at exactly 1.
    EXPECT_EQ(MusicVolume(), 1.f);
    // -1 means that no fade-in is running; ttzo uses the same value for the fade-out.
    EXPECT_EQ(m->ttzi, -1.f);

    // The track playing is left alone.
    SoundManager::playBGM("tune_a");
    EXPECT_EQ(m->ttzo, -1.f);

    // A new track: down to silence over half a second, then the switch.
    SoundManager::playBGM("tune_b");
    Frames(15);
    EXPECT_NEAR(MusicVolume(), 0.5f, 1e-3f);
    EXPECT_EQ(MusicClip(), "tune_a");
    Frames(15);
    EXPECT_EQ(MusicClip(), "tune_b");
    Frames(30);
    EXPECT_EQ(MusicVolume(), 1.f);

    // A track that does not exist changes nothing; "NULL" stops the music.
    SoundManager::playBGM("no_such_tune");
    EXPECT_EQ(m->nowBGM, "tune_b");
    EXPECT_EQ(m->ttzo, -1.f);
    SoundManager::playBGM("Null");
    // No frame has run since the call, so the music stops at once instead of fading.
    EXPECT_FALSE(m->BGM->isPlaying());
    EXPECT_EQ(MusicClip(), "");
    EXPECT_EQ(m->nowBGM, "Null");
}

TEST_F(SoundFixture, MusicFadeFollowsTheMusicSwitch) {
    UserData::updateUserBGMSwitch(false);
    SoundManager* m = Manager();
    SoundManager::playBGM("tune_a");
    // Half a second up to the switch and a quarter into the fade-in, where the volume would be
    // about 0.53 with the music switch on.
    Frames(45);
    EXPECT_TRUE(m->BGM->isPlaying());
    EXPECT_EQ(MusicVolume(), 0.f);
}

TEST_F(SoundFixture, MissingSoundIsSilentAndRemembered) {
    Manager();
    EXPECT_EQ(SoundManager::playSound("later"), nullptr);
    // The sound exists from here on, but its absence was already noted by the first call.
    Write("audio/fx/later.txt", "step 0.05\ninstrument a\nend\ntrack t a\n  A5\nend\n");
    EXPECT_EQ(SoundManager::playSound("later"), nullptr);  // not looked up again
    EXPECT_EQ(PlayingEffects(), 0);
    // A malformed shipped sound is logged and counts as missing; the game goes on.
    Write("audio/fx/broken.txt", "step 0.05\ninstrument a\n  wave kazoo\nend\n");
    EXPECT_EQ(SoundManager::playSound("broken"), nullptr);
    bool logged = false;
    for (auto& line : eng::EngineLog::Recent())
        logged |= line.find("broken.txt:3") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SoundFixture, EffectPoolGrowsToThePeakAndIsReused) {
    SoundManager* m = Manager();
    // A volume other than the usual 1 shows whether new players copy it.
    SoundManager::setSeVolume(0);
    // No frame runs between the calls, so no player is free again and the pool has to grow.
    for (int i = 0; i < 3; ++i) ASSERT_NE(SoundManager::playSound("blip"), nullptr);
    ASSERT_EQ(m->Ses.size(), 3u);
    EXPECT_EQ(PlayingEffects(), 3);
    // Without a sound device the effect is timed from its score, never rendered.
    EXPECT_FALSE(m->Ses[0]->clip()->rendered());
    for (auto& h : m->Ses) EXPECT_EQ(h->volume(), 0.f);  // clones carry the first one's volume
    // Players added to the pool hang below the manager's object.
    EXPECT_EQ(m->Ses[1]->gameObject().transform().parent(), &m->transform());
    // Half a second, well beyond the single short step of the effect.
    Frames(30);
    EXPECT_EQ(PlayingEffects(), 0);
    // Finished players let go of their clips.
    for (auto& h : m->Ses) EXPECT_EQ(h->clip(), nullptr);
    for (int i = 0; i < 3; ++i) SoundManager::playSound("blip");
    // The finished players were used again, so none was added.
    EXPECT_EQ(m->Ses.size(), 3u);
}

TEST_F(SoundFixture, StopSoundStopsOnlyThatName) {
    Manager();
    eng::Handle<eng::AudioSource> drone = SoundManager::playSound("feiting", true);
    eng::Handle<eng::AudioSource> wheel = SoundManager::playSound("se_wheel", true);
    ASSERT_TRUE(drone && wheel);
    wheel->SetPitch(0.4f);
    // Two seconds.
    Frames(120);
    EXPECT_TRUE(drone->isPlaying());  // loops go on
    SoundManager::stopSound("feiting");
    EXPECT_FALSE(drone->isPlaying());
    EXPECT_TRUE(wheel->isPlaying());
    // A reused player starts at its natural pitch.
    wheel->Stop();
    Frames(1);
    eng::AudioSource* again = SoundManager::playSound("blip");
    EXPECT_EQ(again->pitch(), 1.f);
}

TEST_F(SoundFixture, PlayAudioFollowsItsTrigger) {
    Manager();
    eng::GameObject* button = engine.scene().CreateGameObject("callShop");
    auto* pa = button->AddComponent<PlayAudio>();
    // Gives the clip name of the last player in the pool that is playing, or an empty name when
    // all are silent.
    auto lastClip = [] {
        std::string name;
        for (auto& h : SoundManager::Instance()->Ses)
            if (h->isPlaying()) name = h->clip()->name();
        return name;
    };
    pa->AduioType = PlayAudio::AudioType::OpenModel;
    Frames(1);  // Start wires the handlers to the object's pointer events
    pa->SetEnabled(false);
    eng::EventListener::Get(*button).onClick.Invoke({});  // clicks sound even while disabled
    EXPECT_EQ(lastClip(), "se_open");
    // Silences the click so that the counts below start from zero.
    SoundManager::Instance()->Ses.front()->Stop();
    // The click above sounded with the trigger left at its default, so a press must not.
    pa->OnPress(true);  // wrong trigger
    EXPECT_EQ(PlayingEffects(), 0);
    pa->_Trigger = PlayAudio::Trigger::OnPress;
    // The trigger now fits, but unlike the click handler a direct press respects the disabled
    // state.
    pa->OnPress(true);  // disabled
    EXPECT_EQ(PlayingEffects(), 0);
    pa->SetEnabled(true);
    // Letting go is not a press, so it stays silent even though the component is enabled.
    eng::EventListener::Get(*button).onUp.Invoke({});
    EXPECT_EQ(PlayingEffects(), 0);
    eng::EventListener::Get(*button).onDown.Invoke({});
    EXPECT_EQ(lastClip(), "se_open");
    EXPECT_EQ(PlayAudio::GetSoundName(PlayAudio::AudioType::None), "");
    EXPECT_EQ(PlayAudio::GetSoundName(PlayAudio::AudioType::OK), "fx_button");
    EXPECT_EQ(PlayAudio::GetSoundName(PlayAudio::AudioType::Select), "fx_select");
    EXPECT_EQ(PlayAudio::GetSoundName(PlayAudio::AudioType::CloseModel), "se_back");
}

TEST_F(SoundFixture, RootComponentStartsTheMenuMusic) {
    WireGame();
    // The manager has to be there before the root component asks for music.
    SetupGameSound(engine.scene());
    eng::GameObject* root = engine.scene().CreateGameObject("AppMain");
    root->AddComponent<AppMain>();
    // Just over half a second, enough to get past the fade-out that comes before the first clip.
    Frames(31);
    EXPECT_EQ(SoundManager::Instance()->nowBGM, "m_startmenu");
    EXPECT_EQ(MusicClip(), "m_startmenu");
    EXPECT_TRUE(SoundManager::Instance()->BGM->isPlaying());
}

TEST_F(SoundFixture, NoManagerMeansNoSound) {
    // The test never creates a manager: asking for a sound gives null, and the calls after it must
    // return without effect.
    EXPECT_EQ(SoundManager::playSound("blip"), nullptr);
    SoundManager::stopSound("blip");
    SoundManager::playBGM("tune_a");
    SoundManager::ChangeSoundSwitchTemp(false);
    EXPECT_EQ(SoundManager::bgmVolume(), 0.f);
}

}  // namespace
