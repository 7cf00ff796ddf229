// ordinaut-cli: the digitiser without a display, for scripts and batches.
#include <iostream>

#include "cli/RunCli.h"

int main(int argc, char* argv[]) {
    return ordinaut::cli::RunCli(argc, argv, std::cout, std::cerr);
}
