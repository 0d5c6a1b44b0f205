#pragma once

#include <string>
#include <vector>

// What the window is asked on its command line, once Qt has taken its own options (-platform
// and the like). The program needs none: without any it starts as it always has.
struct AppArguments {
    bool demo = false; // --demo: on the simulated programmer with the demo image
    std::string file;  // an image to open once the window is up; empty for none
    std::string error; // why the arguments are refused, in the program's language
};

// `arguments` without the program's name. One file at most; any other option is refused.
AppArguments ParseAppArguments(const std::vector<std::string>& arguments);
