#pragma once
// Indexed scenes (0 splash, 1 main, 2 quit). A scene is a function that builds its objects.
// Loading a scene destroys the roots of the old one that are not marked to survive, then builds
// the new one; the background form does it over the next frames and reports progress.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed; // called once, when done
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(int index, Builder builder);
    static void LoadScene(int index);                                 // now
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index); // over the next frames
    static int activeScene();

    static const std::vector<std::unique_ptr<GameObject>>& roots();
    static GameObject* FindRoot(const std::string& name);
    static void Tick();       // the frame loop advances background loads
    static void DestroyAll(); // every object, surviving ones too (shutdown, tests)

private:
    friend class GameObject;
    static void AddRoot(std::unique_ptr<GameObject> root);
    static std::unique_ptr<GameObject> RemoveRoot(GameObject* root);
    static std::vector<std::unique_ptr<GameObject>>& mutableRoots();
};

} // namespace Engine
