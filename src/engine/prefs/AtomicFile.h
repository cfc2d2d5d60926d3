#pragma once
// Writes a whole file so that readers see either the old content or the new one, never a mix:
// temporary file beside the target, write, one flush of its data, rename.
#include <functional>
#include <string>
#include <string_view>

namespace Engine::AtomicFile {

enum class Step { Open, Write, Sync, Rename };

// The temporary file is the target's path plus this; one left by a crash can be deleted.
inline constexpr const char* TempSuffix = ".tmp";

// Writes `data` to `path`. On failure returns false, leaves the previous file untouched, removes
// the temporary file and puts a description into `error` when given.
bool Write(const std::string& path, std::string_view data, std::string* error = nullptr);

// Removes the temporary files that writes cut short by a crash left directly in `folder`; returns
// how many. Only while nothing writes there (start-up), as a write in progress has one too.
int RemoveLeftovers(const std::string& folder);

// Test hook: called before each step, on the thread that writes; returning true makes that step
// fail (a failing Write step writes half of the data first, as a full disk would).
using FailureHook = std::function<bool(Step)>;
void SetFailureHook(FailureHook hook); // empty: no injected failures

} // namespace Engine::AtomicFile
