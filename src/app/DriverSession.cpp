#include "app/DriverSession.h"

#include "engine/driver/Driver.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace Kestrim::Pazzim {

namespace {
// A seeded run repeats exactly only when every picture and worker result arrives on the same frame
// however loaded the machine is, so its frames wait for them far longer.
constexpr std::chrono::milliseconds kSeededBackgroundWait{2000};
} // namespace

int RunDriverSession(const RunDescription& run) {
    const auto wait = run.seed ? kSeededBackgroundWait : Engine::Driver::DefaultBackgroundWait;
    if (run.driverScript.empty()) return Engine::Driver::Run(std::cin, std::cout, run.echo, wait);
    std::ifstream script(run.driverScript);
    if (!script) {
        std::fprintf(stderr, "quiltra: cannot read %s\n", run.driverScript.c_str());
        return 2;
    }
    return Engine::Driver::Run(script, std::cout, run.echo, wait);
}

} // namespace Kestrim::Pazzim
