#pragma once
// A fresh writable data folder with fresh stored preferences, and the error log captured.
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

class PlayerFixture : public ::testing::Test {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    std::vector<std::string>& errors = log.errors;

    void SetUp() override { Engine::PlayerPrefs::Reload(); }
    void TearDown() override { Engine::PlayerPrefs::Reload(); }
    // What a new run would read from the same folder.
    static void Restart() { Engine::PlayerPrefs::Reload(); }
};
