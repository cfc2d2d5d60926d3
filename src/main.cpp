// The entry point: the command line describes the run, start-up carries it out.
#include "app/CommandLine.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    return Kestrim::Pazzim::Start(Kestrim::Pazzim::ParseCommandLine(argc, argv));
}
