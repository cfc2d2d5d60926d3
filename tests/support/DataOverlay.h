#pragma once
// A read-only data folder for one test: the built data folder linked in entry by entry, plus the
// templates and archives the test writes (a screen archive, a broken popup), made the
// application's data folder while it lives. Folders are linked until the test writes into them;
// then they become real folders of links, so the built data is never touched.
#include "engine/core/Application.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace TestSupport {

class DataOverlay {
public:
    DataOverlay() : previous_(Engine::Application::streamingAssetsPath()) {
        Link(previous_, folder_.Path());
        Engine::Application::SetStreamingAssetsPath(folder_.Path());
    }
    ~DataOverlay() { Engine::Application::SetStreamingAssetsPath(previous_); }
    DataOverlay(const DataOverlay&) = delete;
    DataOverlay& operator=(const DataOverlay&) = delete;

    std::string Path() const { return folder_.Path(); }

    // A file below the data folder, e.g. "Resources/Popups/WinPopup.json".
    void Write(const std::string& relative, const std::string& text) {
        OwnParents(relative);
        const std::filesystem::path file = std::filesystem::path(folder_.Path()) / relative;
        // A link to a built file is replaced, never written through.
        std::error_code ec;
        if (std::filesystem::is_symlink(file, ec)) std::filesystem::remove(file, ec);
        TempFolder::Write(file.string(), text);
    }
    // A screen or popup template in its own archive: kind "screens" or "popups".
    void WriteArchiveTemplate(const std::string& archive, const std::string& kind, const std::string& json) {
        Write("bundles/" + archive + "/assets/bundles/prefabs/" + kind + "/" + archive + ".prefab", json);
    }
    // Takes an entry out of this folder only (a link is removed, never what it points to).
    void Remove(const std::string& relative) {
        OwnParents(relative);
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(folder_.Path()) / relative, ec);
    }

private:
    // Every folder above `relative` becomes a real folder of links.
    void OwnParents(const std::string& relative) {
        namespace fs = std::filesystem;
        fs::path at = folder_.Path();
        for (const auto& part : fs::path(relative).parent_path()) {
            at /= part;
            if (!fs::is_symlink(at)) continue;
            const fs::path target = fs::read_symlink(at);
            fs::remove(at);
            Link(target.string(), at.string());
        }
    }
    // `to` becomes a folder holding a link to every entry of `from`.
    static void Link(const std::string& from, const std::string& to) {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            fs::create_symlink(entry.path(), fs::path(to) / entry.path().filename());
    }

    TempFolder folder_;
    std::string previous_;
};

} // namespace TestSupport
