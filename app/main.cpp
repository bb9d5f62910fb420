// The citydrive program (see app/command_line.hpp).
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/frontend/platform_threads.hpp"

int main(int argc, char** argv) {
    frontend::fitRasteriserThreadsToCpus();
    // Leaves out argv[0], the program name, so for `citydrive play` args holds the single string
    // "play".
    const std::vector<std::string> args(argv + 1, argv + argc);
    return app::runCitydrive(args, std::cout, std::cerr);
}
