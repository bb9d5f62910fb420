// The citydrive program (see app/command_line.hpp).
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return app::runCitydrive(args, std::cout, std::cerr);
}
