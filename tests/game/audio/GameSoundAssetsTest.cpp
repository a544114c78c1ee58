/*
 * Holds the game's sounds to rules a listener would notice: they exist, are neither too quiet nor
 * too loud, and loop or end without a click. Clips are loaded by path through the clip loader and
 * judged by their samples. The last test also parses and renders each score by hand and compares
 * the result with the clip that the loader renders on demand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/resources/Resources.h"
#include "game/audio/GameBGMS.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SoundManager.h"

namespace {

// The loop flag picks the check for the clip's ends: a smooth seam for loops, quiet ends for the
// rest.
struct Expect {
    const char* name;
    bool loop;
};
// Every effect the game plays, with the unit sounds its templates name.
const Expect kEffects[] = {
    {"fx_button", false},   {"fx_select", false},     {"se_open", false},
    {"se_back", false},     {"se_win", false},        {"se_lose", false},
    {"se_bossWin", false},  {"se_bossAppear", false}, {"se_compose", false},
    {"get_coin", false},    {"get_diamond", false},   {"feiting", true},
    {"se_wheel", true},     {"se_wheelOver", false},  {"se_newHero", false},
    {"shoot_arrow", false}, {"shoot_magic", false},   {"shoot_cannon", false},
    {"hit_1", false},       {"hit_2", false},         {"hit_3", false},
    {"enemy_die", false},   {"boss_die", false},
};

// The largest jump between neighbouring frames of one channel, across the loop's seam and
// inside the clip.
void SeamAndInside(const eng::AudioClip& c, float& seam, float& inside) {
    const auto& x = c.samples();
    const size_t ch = size_t(c.channels());
    seam = inside = 0;
    // Channels are interleaved, so the previous sample of the same channel lies ch places back.
    for (size_t i = ch; i < x.size(); ++i) inside = std::max(inside, std::fabs(x[i] - x[i - ch]));
    // Compares the first frame with the last. In a stereo clip of 8 samples, x[1] is set against
    // x[7]. The clip must hold at least one frame.
    for (size_t k = 0; k < ch; ++k) seam = std::max(seam, std::fabs(x[k] - x[x.size() - ch + k]));
}

TEST(GameSoundAssets, EveryEffectExistsIsShortSoftAndLoopsCleanly) {
    for (const Expect& e : kEffects) {
        SCOPED_TRACE(e.name);
        eng::AudioClipPtr c =
            eng::AudioClipLoader::Load(SoundManager::kFxPath + std::string(e.name));
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->Peak(), 0.1f);   // audible
        EXPECT_LT(c->Peak(), 0.8f);   // headroom for several at once
        EXPECT_LE(c->length(), 3.0);  // effects stay short
        if (e.loop) {
            float seam, inside;
            SeamAndInside(*c, seam, inside);
            // The limit comes from the clip itself: the step from end to start may be no larger
            // than one it already makes elsewhere.
            EXPECT_LE(seam, inside);
        } else {
            EXPECT_LT(std::fabs(c->samples().back()), 1e-3f);   // ends in silence
            EXPECT_LT(std::fabs(c->samples().front()), 0.05f);  // starts without a click
        }
    }
    for (auto name :
         {GameSounds::Button, GameSounds::Select, GameSounds::OpenModel, GameSounds::CloseModel})
        EXPECT_NE(eng::AudioClipLoader::Load(SoundManager::kFxPath + std::string(name)), nullptr)
            << name;
}

TEST(GameSoundAssets, MenuMusicIsALongLoop) {
    eng::AudioClipPtr c =
        eng::AudioClipLoader::Load(SoundManager::kBgmPath + std::string(GameBGMS::Menu));
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->length(), 30.0);
    EXPECT_LT(c->Peak(), 0.9f);
    float seam, inside;
    SeamAndInside(*c, seam, inside);
    EXPECT_LE(seam, inside);
}

TEST(GameSoundAssets, EverySoundKnowsItsLengthWithoutRenderingAndRendersToIt) {
    for (const std::string& path : eng::AudioClipLoader::ListAll()) {
        SCOPED_TRACE(path);
        // No sound device here: a load makes no samples.
        eng::AudioClipPtr lazy;
        EXPECT_NO_THROW(lazy = eng::AudioClipLoader::Load(path));
        ASSERT_NE(lazy, nullptr);
        // Has to come before the samples are read below, since reading them renders the clip.
        EXPECT_FALSE(lazy->rendered());
        const auto file = eng::Resources::Locate(path, {".txt"});
        ASSERT_TRUE(file);
        const eng::SynthScore score =
            eng::SynthScore::Parse(*eng::Resources::ReadFile(*file), *file);
        const eng::AudioClipPtr now = eng::Synthesizer::Render(score, lazy->name());
        // Length and channels are compared while the clip is still unrendered, so they are what it
        // worked out beforehand.
        EXPECT_EQ(lazy->frames(), now->frames());
        EXPECT_EQ(lazy->channels(), now->channels());
        // Compared exactly, so rendering the same score twice must give identical samples.
        EXPECT_EQ(lazy->samples(), now->samples());
    }
}

}  // namespace
