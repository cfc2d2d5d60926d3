// Sources on the headless back end's silent recorder: what is played, when, how loud, how long.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Audio;

// Gives each test one source with the click clip already set. The recorder, the pause flag and the
// volumes are shared by all sources, so they are put back to known values first; otherwise one
// test's settings would change the volumes and actions the next one expects.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClearRecorded();
        SetVolume(1);
        SetPaused(false);
        SetGroupVolume(SourceKind::Effect, 1);
        SetGroupVolume(SourceKind::Music, 1);
        click = AudioClip::Load("Sounds/click");
        ASSERT_TRUE(click) << "the generated sounds are in the data folder";
        source = GameObject::Create("Sound")->AddComponent<AudioSource>();
        source->clip = click;
    }
    // Reduces the recorded calls to their action names, in call order, for tests that don't care
    // about file or volume.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& r : recorded())
            out.push_back(r.action);
        return out;
    }
    AudioClipPtr click;
    // Not owned here: the component belongs to the GameObject made in SetUp.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlaysForTheClipsLengthThenStops) {
    const float length = click->length();
    ASSERT_GT(length, 0.01f);
    source->SetVolume(0.5f);
    source->Play();
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].file, click->file());
    EXPECT_FLOAT_EQ(recorded()[0].volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // Frames are counted at 60 a second. The cast drops a part frame and the 3 extra frames make
    // up for it: a 0.25 s clip would give 15 + 3 = 18 frames.
    Frames(static_cast<int>(length * 60) + 3);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Runs past three whole lengths, so a source that ignored the loop flag would have stopped
    // long before.
    Frames(static_cast<int>(length * 60) * 3 + 3);
    EXPECT_TRUE(source->isPlaying()) << "a looping source keeps playing";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying()) << "counts as playing while it waits";
    // The 0.5 s delay is 30 frames. After 25 nothing may have been recorded, and after 35 the play
    // must have been, which leaves five frames of slack on either side.
    Frames(25);
    EXPECT_TRUE(recorded().empty());
    Frames(10);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"play"}));
}

TEST_F(AudioTest, MuteGroupAndGlobalVolumeMultiply) {
    // Looping keeps the clip from ending before the volume checks are done.
    source->loop = true;
    source->Play();
    source->SetMute(true);
    // Muting is recorded at once, with no frame in between, unlike the group and global changes
    // below.
    EXPECT_FLOAT_EQ(recorded().back().volume, 0);
    source->SetMute(false);
    SetGroupVolume(SourceKind::Effect, 0.5f);
    SetVolume(0.5f);
    Frames(1); // sources follow group and global changes each frame
    EXPECT_EQ(recorded().back().action, "volume");
    // The source's own volume is still 1, so the result is 1 x 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(recorded().back().volume, 0.25f);
}

TEST_F(AudioTest, OneShotsOverlapAndGlobalPauseHoldsTime) {
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"play", "play"}));
    EXPECT_FLOAT_EQ(recorded()[0].volume, 0.5f);

    source->Play();
    SetPaused(true);
    // Longer than the whole clip, so the source would have finished by now if its time ran on
    // during the pause.
    Frames(static_cast<int>(click->length() * 60) + 10);
    EXPECT_TRUE(source->isPlaying()) << "paused time does not run";
    SetPaused(false);
    Frames(static_cast<int>(click->length() * 60) + 3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MissingSoundIsNamedAndTheTemplateStillLoads) {
    // The capture has to exist before the template is parsed, so that the error is caught whether
    // parsing or instantiating reports it.
    TestSupport::LogCapture log;
    auto t = Template::Parse(R"({ "name": "S", "components": [
        { "type": "AudioSource", "clip": "Sounds/no_such_sound", "volume": 0.3 },
        { "type": "Image" } ] })",
                             "S.json");
    // A failed parse becomes a null object, which the assertion below reports instead of the test
    // dereferencing a null template.
    GameObject* o = t ? t->Instantiate() : nullptr;
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(std::any_of(log.errors.begin(), log.errors.end(), [](const std::string& e) {
        return e.find("Sounds/no_such_sound") != std::string::npos;
    }));
    auto* s = o->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    s->Play(); // nothing to play: silent, no crash
    EXPECT_FALSE(s->isPlaying());
}
