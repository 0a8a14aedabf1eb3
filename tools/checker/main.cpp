// portals-check: lists what the plug-in will load from a portals folder and flags what it
// accepts silently. See checker.h.

#include "checker/checker.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return checker::runChecker(args, std::cout, std::cerr);
}
