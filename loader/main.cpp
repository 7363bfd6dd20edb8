// korvan_loader: parses the command line and runs the selected operation; the only place
// that prints a failed operation's error.
#include "xld_error.h"
#include "xld_loader.h"
#include "xld_opt_parse.h"

#include <cstdio>
#include <string>

namespace {
const char kSystemInitError[] = "Error - korvanSystemInit() : ";
}

int main(int argc, char **argv) {
    xld_itf options;
    int status = xld_set_opt(&options, argc, argv);
    if (status != XLD_OPT_RUN) {
        return status;
    }
    int err = XLD_NO_ERROR;
    xld_context context;
    if (korvanSystemInit(&options, &err, &context) != 0) {
        std::fflush(stdout);
        std::fputs(kSystemInitError, stderr);
        xld_print_error(err);
        std::fputc('\n', stderr);
        for (const std::string &line : context) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return 255;
    }
    return 0;
}
