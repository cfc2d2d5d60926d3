// Lifecycle order, activation, destroy timing and weak references.
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {
// Shared by all recorders, so the order of hooks across several objects can be read from one list.
// It outlives each test and has to be emptied between them.
std::vector<std::string> events;

// Writes each hook as the tag plus the hook's name. Updates are only counted, because an entry per
// frame would bury the order of the other hooks. The tag is read when a hook runs, so changing it
// after AddComponent leaves the Awake and OnEnable entries under "r".
class Recorder : public Behaviour {
public:
    std::string tag = "r";
    int updates = 0;

protected:
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        events.push_back(tag + (paused ? ".Paused" : ".Resumed"));
    }
    void OnApplicationFocus(bool focused) override {
        events.push_back(tag + (focused ? ".Focus" : ".NoFocus"));
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes after the base set-up, so anything recorded during that is dropped too.
        events.clear();
    }
};
} // namespace

TEST_F(LifecycleTest, HooksRunInOrderAcrossActivationAndDestroy) {
    GameObject* o = GameObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    // Both hooks have already run when AddComponent returns; Start waits for the next frame and
    // comes before that frame's first Update.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(events.back(), "r.Start");
    EXPECT_EQ(r->updates, 1);

    o->SetActive(false);
    Frames(2);
    EXPECT_EQ(r->updates, 1) << "an inactive object gets no updates";
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(r->updates, 2);
    Object::Destroy(o);
    // Start appears once although the object was switched off and on again: only OnEnable repeats.
    // Destroy has been called but has added nothing yet, as its hooks run during the next frame,
    // OnDisable before OnDestroy.
    EXPECT_EQ(events,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(events.back(), "r.OnDestroy");
    EXPECT_EQ(events[events.size() - 2], "r.OnDisable");
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartForEnable) {
    GameObject* parent = GameObject::Create("P");
    // The parent must be inactive before the component is added, since adding one to an active
    // object wakes it at once.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(events.empty()) << "nothing wakes under an inactive parent";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    r->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake"}))
        << "a disabled behaviour wakes but is not enabled";
    Frames(1);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndReferencesReadGone) {
    GameObject* o = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", o);
    auto* r = child->AddComponent<Recorder>();
    // These references don't keep their targets alive. Destroying the parent takes the child and
    // its component along, and all three then read as null, whereas the raw pointers above would
    // dangle.
    Ref<GameObject> ref(o), childRef(child);
    Ref<Recorder> compRef(r);

    Object::Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(compRef);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(SceneManager::roots().empty());
}

TEST_F(LifecycleTest, DestroyImmediateInsideAwakeIsSafe) {
    struct SelfDestroyer : Behaviour {
        void Awake() override { Object::DestroyImmediate(gameObject()); }
    };
    GameObject* o = GameObject::Create("Dup");
    Ref<GameObject> ref(o);
    // The object is destroyed while AddComponent is still running on it, so the returned pointer
    // must not be used. The frame that follows shows that the engine holds on to nothing of it.
    o->AddComponent<SelfDestroyer>();
    EXPECT_FALSE(ref) << "gone at once";
    Frames(1);
    EXPECT_TRUE(SceneManager::roots().empty());
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", root);
    GameObject* c = GameObject::Create("C", root);
    // The order goes from A, B, C to C, A, B here, and to C, B, A once A is made last.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);

    GameObject* other = GameObject::Create("Other");
    other->transform().anchoredPosition = {100, 50};
    b->transform().anchoredPosition = {10, 10};
    const Vector3 before = b->transform().position();
    // With true, the world position is kept, so the child's offset has to change to make up for
    // the new parent's own offset of (100, 50).
    b->SetParent(other, true);
    EXPECT_EQ(b->parent(), other);
    EXPECT_NEAR(b->transform().position().x, before.x, 1e-3);
    EXPECT_NEAR(b->transform().position().y, before.y, 1e-3);
    EXPECT_EQ(root->Find("B"), nullptr);
    EXPECT_EQ(SceneManager::FindRoot("Other")->Find("B"), b);
    EXPECT_EQ(b->path(), "Other/B");
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneLoads) {
    SceneManager::Register(1, [] { GameObject::Create("SceneOne"); });
    GameObject* keep = GameObject::Create("Manager");
    keep->DontDestroyOnLoad();
    // Held only through a weak reference, because the load destroys this object and the check
    // comes afterwards.
    Ref<GameObject> doomed(GameObject::Create("Old"));
    auto op = SceneManager::LoadSceneAsync(1);
    // The load needs two frames: it is still pending after the first and finished after the
    // second, so code that uses the new scene must wait for isDone.
    Frames(1);
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::activeScene(), 1);
    EXPECT_FALSE(doomed);
    EXPECT_NE(SceneManager::FindRoot("Manager"), nullptr);
    EXPECT_NE(SceneManager::FindRoot("SceneOne"), nullptr);
}

TEST_F(LifecycleTest, RectTransformPlacesChildrenInsideParents) {
    GameObject* panel = GameObject::Create("Panel");
    panel->transform().Stretch(); // the whole 1080 x 1920 canvas
    GameObject* box = GameObject::Create("Box", panel);
    box->transform().anchorMin = {0.5f, 0.f};
    box->transform().anchorMax = {1.f, 0.5f};
    // The anchors span x from 540 to 1080 and y from 0 to 960. The size delta takes 20 off the 540
    // width, leaving 520, and the centred pivot splits that evenly, so the left edge is at 550.
    box->transform().sizeDelta = {-20, 0};
    const Rect world = box->transform().worldRect();
    EXPECT_NEAR(world.x, 550, 1e-3);
    EXPECT_NEAR(world.width, 520, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    EXPECT_NEAR(world.height, 960, 1e-3);

    box->transform().localScale = {2, 2, 1};
    EXPECT_NEAR(box->transform().worldRect().width, 1040, 1e-3) << "scale grows about the pivot";
    box->transform().SetPosition({100, 100, 0});
    EXPECT_NEAR(box->transform().position().x, 100, 1e-3);
}

TEST_F(LifecycleTest, PauseAndFocusReachEveryEnabledBehaviourOnceEachChange) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* off = GameObject::Create("Off")->AddComponent<Recorder>();
    a->tag = "a", off->tag = "off";
    off->SetEnabled(false);
    Frames(1);
    // Drops the waking and starting entries, as well as the OnDisable of the second recorder, so
    // that only pause and focus reports follow.
    events.clear();
    Application::ReportFocus(false);
    Application::ReportPause(true);
    Application::ReportPause(true); // a pause while paused changes nothing
    EXPECT_TRUE(events.empty()) << "reports wait for the next frame";
    Frames(1);
    // Reports arrive in the order they were made, and the repeated pause leaves one entry. The
    // disabled recorder gets neither.
    EXPECT_EQ(events, (std::vector<std::string>{"a.NoFocus", "a.Paused"}));
    EXPECT_TRUE(Application::isPaused());
    Application::ReportPause(false);
    Application::ReportFocus(true);
    Application::ReportFocus(true);
    Frames(1);
    // The list was not cleared in between, so the first two entries are still those from before.
    // This time the resume was reported first and therefore comes first.
    EXPECT_EQ(events, (std::vector<std::string>{"a.NoFocus", "a.Paused", "a.Resumed", "a.Focus"}));
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
}
