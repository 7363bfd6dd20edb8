// The Makefile that builds an application's setup library against the installed headers.
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"

namespace mwr {

// Only the library name depends on the application: an appName of nav gives libsetup_nav.so. Every
// .c file in the directory is compiled with -fpic and linked into that shared library.
std::string makefileText(const std::string& appName) {
    LineWriter out;
    out.line("#");
    out.line("# file Makefile");
    out.line("# \\brief Compile liblynkwrsetup.so");
    out.line("# \\author Meshwright KORVAN");
    out.line("#");
    out.line();
    // INCLUDE_PATH can be set from the make command line or the environment. It only locates the
    // lynkwr headers, while the korvan include directories are fixed.
    out.line("ifndef INCLUDE_PATH");
    out.line("INCLUDE_PATH=/usr/include");
    out.line("endif");
    out.line();
    out.line("LIBSOURCES   = $(wildcard *.c)");
    out.line("LIBOBJECTS   = $(LIBSOURCES:.c=.o)");
    out.line("LIBTARGET    = libsetup_", appName, ".so");
    out.line();
    out.line("GCCINCLUDE   = -I. -I$(INCLUDE_PATH)/lynkwr -I/usr/include/korvan -I/usr/include/korvan-lib");
    out.line("GCCOPTIONS   = -fpic");
    out.line("GCCDEFINES   =");
    out.line();
    out.line("%.o : %.c");
    out.line("\tgcc $(GCCOPTIONS) $(GCCDEFINES) $(GCCINCLUDE) -c $< -o $@");
    out.line();
    out.line("all: $(LIBTARGET)");
    out.line();
    out.line("$(LIBTARGET) : $(LIBOBJECTS)");
    out.line("\tgcc -shared  -o $@ $(LIBOBJECTS)");
    out.line();
    out.line("clean:");
    out.line("\t@rm -f *.o *~ $(LIBTARGET)");
    return out.text();
}

} // namespace mwr
