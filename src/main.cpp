// Command line, back-end choice and the start of the game.
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return Kestrim::Pazzim::RunFromCommandLine(argc, argv);
}
