/*
 * The constructor creates the folder and can point the application's data path at it; the
 * destructor puts the old path back and then deletes the tree. Objects that take over the data
 * path must therefore end in reverse order of creation.
 */
#pragma once
// A fresh folder under the system temp folder, removed when the test ends. Optionally made the
// writable data folder of the application for the test's duration.
#include "engine/core/Application.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace TestSupport {

class TempFolder {
public:
    explicit TempFolder(bool asPersistentDataPath = false) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("quiltra-test-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
        if (asPersistentDataPath) {
            // Read before the path is replaced; an empty value later tells the destructor that
            // there is nothing to restore.
            previous_ = Engine::Application::persistentDataPath();
            Engine::Application::SetPersistentDataPath(path_.string());
        }
    }
    ~TempFolder() {
        if (!previous_.empty()) Engine::Application::SetPersistentDataPath(previous_);
        // With an error code a failed removal does not throw, which in a destructor would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return path_.string(); }
    // The name may contain subfolders; an absolute one would replace the folder's path.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // A file that cannot be opened reads as "", the same as an empty one.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    static void Write(const std::string& file, const std::string& text) {
        // An output stream does not create missing folders itself.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
    std::string previous_;
};

} // namespace TestSupport
