#pragma once
// Process-wide application facts: the data folders, the version, the platform, quitting.
#include <string>

namespace Engine::Application {

const std::string& persistentDataPath();  // the writable data folder (created on first use)
const std::string& streamingAssetsPath(); // the read-only data folder (the shipped assets)
void SetPersistentDataPath(const std::string& path);
void SetStreamingAssetsPath(const std::string& path);

std::string version(); // application version text, e.g. "0.1.0"
void SetVersion(const std::string& version);
bool isEditor();   // never true; kept so callers read naturally
bool isHeadless(); // the headless back end runs
void SetHeadless(bool headless);

// Pause and focus, as the platform reports them (main thread): a window minimised or hidden pauses
// the application, restoring it resumes it and returns focus. Each report is queued and handed to
// every enabled behaviour (OnApplicationPause, OnApplicationFocus) early in the next frame; a
// report that changes nothing (a pause while paused) is dropped.
void ReportPause(bool paused);
void ReportFocus(bool focused);
bool isPaused();
bool isFocused();
void DeliverLifecycleReports(); // the frame loop
void ResetLifecycle();          // running and focused, nothing queued

void Quit(); // asks the frame loop to stop after this frame
bool QuitRequested();
void ResetQuit();

} // namespace Engine::Application
