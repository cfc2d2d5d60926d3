/*
 * Drives the sound manager through the recording audio backend and checks what it asked that
 * backend to play. SetUp clears the shared recording and creates a fresh manager on its own game
 * object. The tests then read three places: the recorded plays, the music source component, and
 * the global pause and volume of the output. Time passes only through Frames, at 60 frames to the
 * second, so the fade tests compute how many frames a volume change needs.
 */
#include "common/sound/SoundManager.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using Sound::Managers::SoundManager;

namespace {

// Runs on the shipped sound library (Resources/Sounds/library.json of the built data folder).
class SoundManagerTest : public EngineTest {
protected:
    SoundManager* sound = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Audio::ClearRecorded();
        sound = Engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // A fatal failure in SetUp makes googletest skip the test body, so an empty library shows
        // up here and not as a row of puzzling failures later.
        ASSERT_FALSE(sound->settings.library.empty());
    }
    void TearDown() override {
        // Muting reaches audio state outside the manager, so it is undone here, before the base
        // fixture tears down.
        sound->UnMuteAllSounds();
        EngineTest::TearDown();
    }
    // Returns copies of the play records whose file path contains the stem. The list is a
    // snapshot: call it again after further plays. Silent plays are included, so a caller
    // interested in audible ones must check the volume.
    static std::vector<Engine::Audio::PlayRecord> Plays(const std::string& stem) {
        std::vector<Engine::Audio::PlayRecord> plays;
        for (const auto& r : Engine::Audio::recorded())
            if (r.action == "play" && r.file.find(stem) != std::string::npos) plays.push_back(r);
        return plays;
    }
};

TEST_F(SoundManagerTest, MusicStartsOnceWithItsEntry) {
    sound->PlayMusic("game_theme");
    Frames(2);
    sound->PlayMusic("game_theme");
    Frames(2);
    auto plays = Plays("game_theme");
    ASSERT_EQ(plays.size(), 1u) << "playing the music that already plays does not restart it";
    EXPECT_TRUE(plays[0].loop);
    EXPECT_NEAR(plays[0].volume, 0.55f, 1e-4);
    EXPECT_TRUE(sound->musicSourceComponent()->isPlaying());
    sound->PlayMusic("no_such_music");
    sound->PlaySFX("game_theme"); // a music name is not an effect
    // This counts records of every action, not just plays, so neither the unknown name nor the
    // music name given to PlaySFX may leave a trace.
    EXPECT_EQ(Engine::Audio::recorded().size(), 1u);
    sound->StopMusic("game_theme");
    EXPECT_FALSE(sound->musicSourceComponent()->isPlaying());
}

TEST_F(SoundManagerTest, MutedEffectsAreSilentWhileTheMusicPlays) {
    sound->SetMuteSFX(true); // "sfxOnOff" = 0 at start-up
    sound->PlayMusic("game_theme");
    sound->PlaySFX("click");
    auto clicks = Plays("click");
    // Both ways of muting are accepted: no play at all, or a play at volume zero.
    EXPECT_TRUE(clicks.empty() || clicks[0].volume == 0);
    EXPECT_GT(Plays("game_theme").at(0).volume, 0);
    sound->SetMuteSFX(false);
    sound->PlaySFX("click");
    sound->PlaySFX("click");
    const auto after = Plays("click");
    // Counting only audible records keeps the result at 2 even if the muted click above was
    // recorded with volume zero.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& r) { return r.volume > 0; }), 2)
        << "effects play over each other";
}

TEST_F(SoundManagerTest, MusicFadesAtTheLibrarySpeed) {
    sound->PlayMusic("game_theme");
    auto* music = sound->musicSourceComponent();
    music->SetVolume(1.0f);
    sound->FadeMusicVolume("game_theme", 0.0f);
    // From 1.0 to 0 at 0.05 per second takes 20 seconds. The checks at 19 and 21 seconds bracket
    // the end, which leaves room for rounding in the frame steps.
    Frames(60 * 19);
    EXPECT_TRUE(sound->IsFading());
    EXPECT_FALSE(music->mute());
    Frames(60 * 2);
    EXPECT_FALSE(sound->IsFading()) << "about 20 seconds at 0.05 per second";
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->mute());

    // The finished fade to zero left the source muted, so it is unmuted before the upward fade.
    music->SetMute(false);
    music->SetVolume(0.2f);
    sound->FadeMusicVolume("game_theme", 0.8f);
    // From 0.2 to 0.8 is 0.6, or 12 seconds at 0.05 per second, checked at 11 and 13.
    Frames(60 * 11);
    EXPECT_TRUE(sound->IsFading());
    Frames(60 * 2);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    sound->FadeMusicVolume("game_theme", 0.8f);
    EXPECT_FALSE(sound->IsFading()) << "already at the target";
}

TEST_F(SoundManagerTest, PlayingTheMusicAgainPutsItsVolumeAndLoopBack) {
    sound->PlayMusic("game_theme");
    auto* music = sound->musicSourceComponent();
    sound->FadeMusicVolume("game_theme", 0.1f);
    // From 0.55 down to 0.1 takes 9 seconds, so the fade is over after 10.
    Frames(60 * 10);
    ASSERT_FALSE(sound->IsFading());
    // Changed behind the manager's back, to show that PlayMusic writes the loop flag again even
    // when it does not restart the clip.
    music->loop = false;
    sound->PlayMusic("game_theme");
    EXPECT_NEAR(music->volume(), 0.55f, 1e-4) << "the entry's volume, not the faded one";
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(Plays("game_theme").size(), 1u) << "and it plays on without a restart";
}

TEST_F(SoundManagerTest, MuteSoundsPausesAllOutput) {
    sound->SetMuteSounds(true);
    EXPECT_TRUE(Engine::Audio::paused());
    EXPECT_EQ(Engine::Audio::volume(), 0.0f);
    sound->SetMuteSounds(false);
    EXPECT_FALSE(Engine::Audio::paused());
    EXPECT_EQ(Engine::Audio::volume(), 1.0f);
    // Music mute acts on the music source, unlike SetMuteSounds, which pauses the whole output.
    sound->SetMuteMusic(true);
    EXPECT_TRUE(sound->musicSourceComponent()->mute());
}

TEST_F(SoundManagerTest, BadLibraryEntriesAreSkipped) {
    // The first entry has neither name nor clip and is dropped. The second has no volume and gets
    // 1.0. A size of 1 also shows that loading replaces the shipped library and does not append to
    // it.
    sound->LoadLibrary(nlohmann::json::parse(R"({"library": [{"_type": 0}, {"_type": 0, "soundName": "click",
        "soundClip": "Sounds/click"}], "_fadeMusicVolumeSpeed": 0.1})"));
    ASSERT_EQ(sound->settings.library.size(), 1u);
    EXPECT_EQ(sound->settings.library[0]._volume, 1.0f);
    EXPECT_FLOAT_EQ(sound->settings._fadeMusicVolumeSpeed, 0.1f);
    // A speed that is not a number keeps the one before; the entries still load.
    sound->LoadLibrary(nlohmann::json::parse(R"({"library": [{"_type": 0, "soundName": "click",
        "soundClip": "Sounds/click"}], "_fadeMusicVolumeSpeed": "fast"})"));
    EXPECT_EQ(sound->settings.library.size(), 1u);
    EXPECT_FLOAT_EQ(sound->settings._fadeMusicVolumeSpeed, 0.1f);
}

} // namespace
