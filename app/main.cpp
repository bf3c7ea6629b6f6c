// Shoot Pop: the desktop program.
#include "Runner.h"

int main(int argc, char** argv) {
    return app::runProgram(argc, argv);
}
