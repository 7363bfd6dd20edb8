/*
 * Passes the arguments after the program name to runVerify and returns its status.
 */
#include "VerifyCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return korvan::verify::runVerify(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
