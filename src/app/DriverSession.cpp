#include "app/DriverSession.h"

#include "engine/driver/Driver.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace Kestrim::Pazzim {

int RunDriverSession(const RunDescription& run) {
    if (run.driverScript.empty()) return Engine::Driver::Run(std::cin, std::cout, run.echo);
    std::ifstream script(run.driverScript);
    if (!script) {
        std::fprintf(stderr, "quiltra: cannot read %s\n", run.driverScript.c_str());
        return 2;
    }
    return Engine::Driver::Run(script, std::cout, run.echo);
}

} // namespace Kestrim::Pazzim
