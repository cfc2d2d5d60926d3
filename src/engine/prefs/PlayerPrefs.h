#pragma once
// The game's stored preferences: one process-wide PrefsStore in the writable data folder
// ("prefs.json"), read on first use. Main thread only.
#include "engine/prefs/PrefsStore.h"

#include <string>

namespace Engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save(); // writes the file now if anything changed; the frame loop also calls it at quit

    static PrefsStore& Store(); // the store itself (the driver dumps it)
    static void Reload();       // drops unsaved changes and reads the file again
    static std::string FileName() { return "prefs.json"; }
};

} // namespace Engine
