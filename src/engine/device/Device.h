#pragma once
// Device facts and the few device actions the game uses (web addresses, store page, clipboard).
// Main thread only.
#include "engine/device/DeviceProfile.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::Device {

DeviceProfile& Profile(); // the values in force; settable by options and tests

int screenWidth();
int screenHeight();
std::string deviceModel();
int systemMemorySize();                      // megabytes
const std::string& deviceUniqueIdentifier(); // stable across runs (kept in the writable data folder)
NetworkReachability internetReachability();
int apiLevel();
std::string applicationIdentifier();

// Opening web addresses: every request is recorded; an opener installed by the window back end
// also shows it (SystemBrowserOpener). Headless runs only record.
using UrlOpener = std::function<void(const std::string&)>;
void OpenURL(const std::string& url);
void OpenStorePage(); // the store's details page of applicationIdentifier()
void SetUrlOpener(UrlOpener opener);
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

// Starts xdg-open with the address as its single argument (no shell). Only http and https
// addresses are handed over; anything else is logged and ignored.
void SystemBrowserOpener(const std::string& url);

// Clipboard: kept in memory unless the window back end installs its own pair of functions.
std::string Clipboard();
void SetClipboard(const std::string& text);
void SetClipboardBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);

std::string
StorePageUrl(const std::string& applicationId); // https://play.google.com/store/apps/details?id=...

} // namespace Engine::Device
