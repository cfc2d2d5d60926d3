/*
 * Turns resource references into files under the streaming assets folder and loads them as text,
 * JSON, textures, sprites or templates. Resources looks below the Resources folder and AssetBundle
 * below its own folder. Both then use the same file helpers, so they share one texture cache keyed
 * by full file path and one template cache keyed by the request. The static maps have no lock, so
 * calls that reach them belong on one thread. A load that cannot find its file logs the fact and
 * returns null, leaving the caches as they were.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/Files.h"
#include "engine/resources/Template.h"
#include "engine/texture/TextureDecoder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Weak entries serve only to find a bundle by name; the owning reference sits in KeptBundles.
std::map<std::string, std::weak_ptr<AssetBundle>>& OpenBundles() {
    static std::map<std::string, std::weak_ptr<AssetBundle>> open;
    return open;
}
// Holds each opened bundle alive even when the caller drops its pointer, until Unload or UnloadAll
// removes it here.
std::map<std::string, std::shared_ptr<AssetBundle>>& KeptBundles() {
    static std::map<std::string, std::shared_ptr<AssetBundle>> kept;
    return kept;
}
// Holds strong references, so a texture stays loaded after its last user lets go, until
// DropUnheldTextures or Unload(true) erases the entry.
std::map<std::string, TexturePtr>& TextureCache() {
    static std::map<std::string, TexturePtr> cache;
    return cache;
}
// Resources stores a template under the requested path, a bundle under its name, a colon and the
// path. Only ClearTemplateCache removes entries; unloading a bundle leaves its templates here.
std::map<std::string, TemplatePtr>& TemplateCache() {
    static std::map<std::string, TemplatePtr> cache;
    return cache;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ResourcesRoot() {
    return Application::streamingAssetsPath() + "/Resources/";
}

std::optional<std::string> ReadText(const std::string& file) {
    std::string error;
    auto bytes = Files::ReadAllBytes(file, &error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

TexturePtr LoadTextureFile(const std::string& file, bool readable) {
    // Readable and device-only versions of one file are separate textures: a.png is cached as
    // "a.png" and as "a.png#nr".
    const std::string key = file + (readable ? "" : "#nr");
    auto& cache = TextureCache();
    // A destroyed texture can still sit in the cache while something holds it; it counts as a
    // miss, and the fresh one replaces it below.
    if (auto it = cache.find(key); it != cache.end() && !it->second->destroyed()) return it->second;
    auto bytes = Files::ReadAllBytes(file);
    if (!bytes) {
        Debug::LogError("Cannot read texture " + file);
        return nullptr;
    }
    std::string error;
    TexturePtr texture =
        TextureDecoder::Decode(*bytes, {.nonReadable = !readable, .mipChain = false}, &error);
    if (!texture) {
        Debug::LogError("Cannot decode texture " + file + ": " + error);
        return nullptr;
    }
    // SpriteFromFile relies on this name: it is the default sprite looked up in a sheet.
    texture->name = fs::path(file).stem().string();
    cache[key] = texture;
    return texture;
}

// Sprite-sheet documents, parsed once each; null (and logged) when missing or broken.
const nlohmann::json* LoadSheet(const std::string& file) {
    // Nothing is ever erased and std::map nodes do not move, so the returned pointers stay valid
    // as more sheets are added.
    static std::map<std::string, std::optional<nlohmann::json>> sheets;
    auto it = sheets.find(file);
    if (it == sheets.end()) {
        auto text = ReadText(file);
        // A failed read or parse is stored as an empty optional, so that sheet is not tried again
        // while the program runs.
        it = sheets.emplace(file, text ? Resources::ParseJson(*text, file) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
}

// A sprite from a texture file and, when present, the sprite-sheet JSON beside it.
// A sheet's texture keeps its pixels only on the device once drawn, unless the sheet is marked
// "readable" (game code samples its pixels); a lone picture stays readable.
SpritePtr SpriteFromFile(const std::string& file, const std::string& spriteName) {
    // For example, ui/icons.png looks for its sheet at ui/icons.json.
    const std::string sheetFile = (fs::path(file).parent_path() / fs::path(file).stem()).string() + ".json";
    // Only a request without a sprite name may do without a sheet; a named sprite needs one to
    // give its rectangle.
    if (spriteName.empty() && !Files::Exists(sheetFile)) {
        TexturePtr texture = LoadTextureFile(file, true);
        if (!texture) return nullptr;
        auto sprite = Sprite::Create(texture);
        sprite->name = texture->name;
        return sprite;
    }
    const nlohmann::json* sheet = LoadSheet(sheetFile);
    if (!sheet || !sheet->contains("sprites")) {
        Debug::LogError("Sprite sheet " + sheetFile + " is missing or has no sprites");
        return nullptr;
    }
    const auto readable = sheet->find("readable");
    // The type is tested before get<bool>, which would throw outside the try block below. A
    // missing or non-boolean flag gives a non-readable texture.
    TexturePtr texture =
        LoadTextureFile(file, readable != sheet->end() && readable->is_boolean() && readable->get<bool>());
    if (!texture) return nullptr;
    const auto& sprites = (*sheet)["sprites"];
    // Without a sprite name, the entry named after the picture is used: icons.png gives the sprite
    // "icons".
    const std::string name = spriteName.empty() ? texture->name : spriteName;
    // This must come before the lookup below, because operator[] on a const JSON object requires
    // the key to exist.
    if (!sprites.contains(name)) {
        Debug::LogError("Sprite '" + name + "' is not in " + sheetFile);
        return nullptr;
    }
    // A missing "rect" or a value of the wrong type throws, and is turned into a logged null, so
    // one bad entry does not stop the caller.
    try {
        const auto& s = sprites[name];
        const auto r = s.at("rect");
        // The pivot is the centre unless the sheet gives one.
        Vector2 pivot{0.5f, 0.5f};
        if (s.contains("pivot")) pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        SpriteBorder border;
        if (s.contains("border"))
            border = {s["border"][0].get<float>(), s["border"][1].get<float>(), s["border"][2].get<float>(),
                      s["border"][3].get<float>()};
        // Each call makes a new Sprite; only the texture behind it is shared through the cache.
        auto sprite = Sprite::Create(
            texture, {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}, pivot,
            sheet->value("pixelsPerUnit", 100.f), border);
        sprite->name = name;
        return sprite;
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError("Sprite '" + name + "' in " + sheetFile + " is malformed: " + e.what());
        return nullptr;
    }
}

// The order is the priority: when both x.png and x.jpg exist, a request for "x" gets the PNG.
const std::vector<std::string> kImageExtensions{".png", ".jpg", ".jpeg"};
const std::vector<std::string> kTextExtensions{".json", ".txt", ".bytes"};

} // namespace

// ---- Resources ----

std::string Resources::ResolvePath(const std::string& path, const std::vector<std::string>& extensions) {
    // The path as given wins over the added extensions, so "ui/a.png" and "ui/a" can both find
    // ui/a.png. File system errors count as not found, and an empty string reports that to the
    // callers.
    const std::string base = ResourcesRoot() + path;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    for (const auto& ext : extensions)
        if (fs::is_regular_file(base + ext, ec)) return base + ext;
    return "";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const std::string file = ResolvePath(path, kTextExtensions);
    if (file.empty()) {
        Debug::LogError("Resource not found: " + path);
        return std::nullopt;
    }
    return ReadText(file);
}

// The source only labels the log message; it is not opened.
std::optional<nlohmann::json> Resources::ParseJson(const std::string& text, const std::string& source) {
    std::string error;
    auto doc = Json::Parse(text, &error);
    if (!doc) Debug::LogError(source + ": " + error);
    return doc;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    const std::string file = ResolvePath(path, kTextExtensions);
    // A path that does not resolve and a file that cannot be read end in the same message; broken
    // JSON is logged by ParseJson with the file's name.
    auto text = file.empty() ? std::nullopt : ReadText(file);
    if (!text) {
        Debug::LogError("Resource not found: " + path);
        return std::nullopt;
    }
    return ParseJson(*text, file);
}

TexturePtr Resources::LoadTexture(const std::string& path, bool readable) {
    const std::string file = ResolvePath(path, kImageExtensions);
    if (file.empty()) {
        Debug::LogError("Texture resource not found: " + path);
        return nullptr;
    }
    return LoadTextureFile(file, readable);
}

// A reference is [bundle:]path[#sprite]. "hud:icons/set.png#gear" opens bundle "hud", finds
// icons/set.png in it and takes the sprite "gear" from its sheet.
SpritePtr Resources::LoadSprite(const std::string& reference) {
    std::string location = reference, spriteName;
    // The sprite name is cut off first, so a colon after the '#' stays part of that name and does
    // not select a bundle.
    if (auto hash = reference.find('#'); hash != std::string::npos) {
        location = reference.substr(0, hash);
        spriteName = reference.substr(hash + 1);
    }
    if (auto colon = location.find(':'); colon != std::string::npos) {
        // This opens the bundle if it is not open yet, and it then stays open until it is
        // unloaded.
        auto bundle = AssetBundle::LoadFromFile(location.substr(0, colon));
        if (!bundle) return nullptr;
        return bundle->LoadSprite(location.substr(colon + 1), spriteName);
    }
    const std::string file = ResolvePath(location, kImageExtensions);
    if (file.empty()) {
        Debug::LogError("Sprite resource not found: " + reference);
        return nullptr;
    }
    return SpriteFromFile(file, spriteName);
}

TemplatePtr Resources::LoadTemplate(const std::string& path) {
    auto& cache = TemplateCache();
    // A hit skips the file altogether, so an edited template shows only after ClearTemplateCache.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string file = ResolvePath(path, {".json"});
    auto text = file.empty() ? std::nullopt : ReadText(file);
    if (!text) {
        Debug::LogError("Template not found: " + path);
        return nullptr;
    }
    TemplatePtr t = Template::Parse(*text, file);
    // Failures are not cached, so a later call tries the file again.
    if (t) cache[path] = t;
    return t;
}

void Resources::ClearTemplateCache() {
    TemplateCache().clear();
}

namespace {
int laterPass = -1; // the frame hook of the pass at the end of this frame, while one is due

void DropUnheldTextures() {
    // A count of one means that only the cache holds the texture; erasing the entry frees it, and
    // the next load decodes the file again.
    std::erase_if(TextureCache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}
} // namespace

void Resources::UnloadUnusedAssets() {
    // The first pass frees at once whatever is already unheld.
    DropUnheldTextures();
    // Objects destroyed this frame (a screen just left) go at its end, and with them the last
    // holders of their textures: those are dropped then too.
    if (laterPass >= 0) return;
    // Further calls before the hook runs return above, so they share this one later pass.
    laterPass = Loop::AddFrameHook([] {
        // The hook removes itself so that it runs once, and resetting the id lets the next call
        // schedule a new pass.
        Loop::RemoveFrameHook(laterPass);
        laterPass = -1;
        DropUnheldTextures();
    });
}

// Cancels the later pass without running it; textures it would have dropped stay cached until the
// next UnloadUnusedAssets.
void Resources::ForgetPendingUnload() {
    if (laterPass >= 0) Loop::RemoveFrameHook(laterPass);
    laterPass = -1;
}

// ---- AssetBundle ----

AssetBundle::AssetBundle(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {
    // The index is built once, from lower-cased names without extension: UI/Icon.png is filed
    // under "icon" with the value "UI/Icon.png". generic_string gives forward slashes on every
    // platform, which the path comparison in ResolvePath needs. A file added later is found only
    // by its exact path.
    for (const auto& file : Files::ListFiles(folder_, true)) {
        const std::string rel = fs::relative(file, folder_).generic_string();
        byName_.emplace(Lower(fs::path(rel).stem().string()), rel);
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& name) {
    // An open bundle is returned as it is, so its folder is not scanned again.
    if (auto open = Loaded(name)) return open;
    const std::string folder = Application::streamingAssetsPath() + "/bundles/" + name;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Debug::LogError("Asset archive not found: " + name + " (" + folder + ")");
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(name, folder));
    OpenBundles()[name] = bundle;
    KeptBundles()[name] = bundle;
    return bundle;
}

// The scan runs inside the posted task, and done receives null if the folder does not exist. The
// name is captured by copy because the caller's string may be gone by then.
void AssetBundle::LoadFromFileAsync(const std::string& name,
                                    std::function<void(std::shared_ptr<AssetBundle>)> done) {
    // Opening is a folder scan; it is handed over on the next frame like a real background load.
    MainThread::Post([name, done = std::move(done)] { done(LoadFromFile(name)); });
}

// Null means the bundle was never opened or has been unloaded, and nothing is logged.
std::shared_ptr<AssetBundle> AssetBundle::Loaded(const std::string& name) {
    auto it = OpenBundles().find(name);
    return it == OpenBundles().end() ? nullptr : it->second.lock();
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> all;
    for (const auto& [name, weak] : OpenBundles())
        if (auto b = weak.lock()) all.push_back(b);
    return all;
}

// Cached textures and templates stay, and a bundle someone still points to keeps working, but
// LoadFromFile will make a new object for its name.
void AssetBundle::UnloadAll() {
    KeptBundles().clear();
    OpenBundles().clear();
}

std::string AssetBundle::ResolvePath(const std::string& assetPath) const {
    std::error_code ec;
    const std::string direct = folder_ + "/" + assetPath;
    if (fs::is_regular_file(direct, ec)) return direct;
    // The whole request is tried as an index key before its extension is cut: "Icon.v2" finds
    // Icon.v2.png here, while the stem taken below would be just "icon".
    if (auto it = byName_.find(Lower(assetPath)); it != byName_.end()) return folder_ + "/" + it->second;
    const std::string stem = Lower(fs::path(assetPath).stem().string());
    // Same path with another extension, or the asset asked for by its name alone.
    for (auto [it, end] = byName_.equal_range(stem); it != end; ++it) {
        // With UI/Icon.png in the index, "ui/icon.jpg" matches because both reduce to "ui/icon",
        // and "icon" matches because it has no folder. "menu/icon" does not match.
        const std::string rel = Lower(fs::path(it->second).replace_extension().generic_string());
        const std::string asked = Lower(fs::path(assetPath).replace_extension().generic_string());
        if (rel == asked || asked.find('/') == std::string::npos) return folder_ + "/" + it->second;
    }
    return "";
}

bool AssetBundle::Contains(const std::string& assetPath) const {
    return !ResolvePath(assetPath).empty();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [stem, rel] : byName_)
        names.push_back(rel);
    // The index is keyed by file name, so its order is not that of the paths.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> AssetBundle::LoadText(const std::string& assetPath) const {
    const std::string file = ResolvePath(assetPath);
    if (file.empty()) {
        Debug::LogError("Asset '" + assetPath + "' is not in archive " + name_);
        return std::nullopt;
    }
    return ReadText(file);
}

TexturePtr AssetBundle::LoadTexture(const std::string& assetPath, bool readable) const {
    const std::string file = ResolvePath(assetPath);
    if (file.empty()) {
        Debug::LogError("Asset '" + assetPath + "' is not in archive " + name_);
        return nullptr;
    }
    return LoadTextureFile(file, readable);
}

SpritePtr AssetBundle::LoadSprite(const std::string& assetPath, const std::string& spriteName) const {
    const std::string file = ResolvePath(assetPath);
    if (file.empty()) {
        Debug::LogError("Sprite '" + assetPath + "' is not in archive " + name_);
        return nullptr;
    }
    return SpriteFromFile(file, spriteName);
}

TemplatePtr AssetBundle::LoadTemplate(const std::string& assetPath) const {
    // The bundle name keeps equal asset paths in two bundles apart. The path is used as written,
    // so two spellings of one asset are parsed and cached separately.
    const std::string cacheKey = name_ + ":" + assetPath;
    auto& cache = TemplateCache();
    if (auto it = cache.find(cacheKey); it != cache.end()) return it->second;
    auto text = LoadText(assetPath);
    if (!text) return nullptr;
    TemplatePtr t = Template::Parse(*text, ResolvePath(assetPath));
    if (t) cache[cacheKey] = t;
    return t;
}

// Reads the file, then decodes it, each step asynchronously. The result bypasses TextureCache:
// each call makes a new texture, which the caller must keep, and Unload(true) does not destroy it.
void AssetBundle::LoadTextureAsync(const std::string& assetPath, std::function<void(TexturePtr)> done) const {
    const std::string file = ResolvePath(assetPath);
    if (file.empty()) {
        Debug::LogError("Asset '" + assetPath + "' is not in archive " + name_);
        // Posted instead of called directly, so done does not run before this function has
        // returned.
        MainThread::Post([done] { done(nullptr); });
        return;
    }
    // The callbacks capture the file name and done by value and never the bundle, which may be
    // gone before they run.
    Files::ReadAllBytesAsync(file, [file, done](std::optional<Files::Bytes> bytes, std::string error) {
        if (!bytes) {
            Debug::LogError("Cannot read " + file + ": " + error);
            done(nullptr);
            return;
        }
        TextureDecoder::DecodeAsync(std::move(*bytes), {.nonReadable = false, .mipChain = false},
                                    [file, done](TexturePtr texture, std::string decodeError) {
                                        if (!texture)
                                            Debug::LogError("Cannot decode " + file + ": " + decodeError);
                                        // A failed decode still reaches done, as null, so the
                                        // caller always learns the outcome.
                                        done(texture);
                                    });
    });
}

// With false, textures loaded from the bundle stay cached, and reopening it hands out the same
// ones.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    KeptBundles().erase(name_);
    OpenBundles().erase(name_);
    if (unloadAllLoadedObjects) {
        // The closing slash keeps bundle "hud" from matching the files of "hud2".
        const std::string prefix = folder_ + "/";
        std::erase_if(TextureCache(), [&](const auto& e) {
            // rfind from position 0 tests only the start of the key, so entries ending in "#nr"
            // match as well.
            if (e.first.rfind(prefix, 0) != 0) return false;
            // Erasing alone would leave the texture alive for its other holders; Destroy ends it
            // for them too.
            e.second->Destroy();
            return true;
        });
    }
}

} // namespace Engine
