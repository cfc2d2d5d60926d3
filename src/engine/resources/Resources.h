#pragma once
// Built-in resources by path (files below <data>/Resources, asked for without extension) and
// asset archives (folders below <data>/bundles/<archive>/, assets by path or by file name).
// Failures return empty results and log an error naming what was missing.
#include "engine/texture/Sprite.h"
#include "engine/texture/Texture2D.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Template;
using TemplatePtr = std::shared_ptr<const Template>;

// One asset archive, loaded from the read-only data folder.
class AssetBundle {
public:
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& name); // null when missing
    // Over frames: the callback runs on the main thread when the archive is open (null if missing).
    static void LoadFromFileAsync(const std::string& name,
                                  std::function<void(std::shared_ptr<AssetBundle>)> done);
    static std::shared_ptr<AssetBundle> Loaded(const std::string& name); // an archive already open
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAll();

    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }
    bool Contains(const std::string& assetPath) const;
    std::vector<std::string> GetAllAssetNames() const;

    std::optional<std::string> LoadText(const std::string& assetPath) const;
    TexturePtr LoadTexture(const std::string& assetPath, bool readable = true) const;
    SpritePtr LoadSprite(const std::string& assetPath, const std::string& spriteName = "") const;
    TemplatePtr LoadTemplate(const std::string& assetPath) const;
    // Loads an asset over frames (decoding off the main thread for pictures).
    void LoadTextureAsync(const std::string& assetPath, std::function<void(TexturePtr)> done) const;
    std::string ResolvePath(const std::string& assetPath) const; // file on disk, empty if missing
    void Unload(bool unloadAllLoadedObjects = false);

private:
    AssetBundle(std::string name, std::string folder);
    std::string name_, folder_;
    std::map<std::string, std::string> byName_; // lower-case file stem -> relative path
};

namespace Resources {
std::string ResolvePath(const std::string& path, const std::vector<std::string>& extensions);
std::optional<std::string> LoadText(const std::string& path); // "Data/data" -> Resources/Data/data.json
std::optional<nlohmann::json>
LoadJson(const std::string& path); // parse errors are logged with file and place
// Parses a JSON document; nullopt, with the error logged naming `source` and the place, when it is not one.
std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& source);
TexturePtr LoadTexture(const std::string& path, bool readable = true);
// "Sprites/shapes#Square", "ui_shared:Sprites/icons#coin", or a whole-texture sprite without '#'.
SpritePtr LoadSprite(const std::string& reference);
TemplatePtr LoadTemplate(const std::string& path); // "Gameplay/square22"
// Drops cached textures nobody else holds, now and again at the end of the frame (after the
// objects destroyed in it are gone).
void UnloadUnusedAssets();
void ForgetPendingUnload(); // the end-of-frame pass is not due any more (a process reset)
void ClearTemplateCache();  // parsed templates are kept by path; tests that rewrite one start afresh
} // namespace Resources

} // namespace Engine
