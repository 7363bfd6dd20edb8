// korvan_loader: parses the command line and runs the selected operation; the only place
// that prints a failed operation's error.
#include "xld_error.h"
#include "xld_loader.h"
#include "xld_opt_parse.h"

#include <cstdio>

namespace {
const char kSystemInitError[] = "Error - korvanSystemInit() : ";
}

int main(int argc, char **argv) {
    xld_itf options;
    xld_set_opt(&options, argc, argv);
    int err = XLD_NO_ERROR;
    if (korvanSystemInit(&options, &err) != 0) {
        std::fflush(stdout);
        std::fputs(kSystemInitError, stderr);
        xld_print_error(err);
        std::fputc('\n', stderr);
        return 255;
    }
    return 0;
}
