// Command line of korvan_loader: the options record and its parsing.
#ifndef XLD_OPT_PARSE_H
#define XLD_OPT_PARSE_H

#include <string>

enum xld_itf_type {
    XLD_ITF_KORVAN = 0,  // the host's PCI card, through the card driver
    XLD_ITF_ETHERNET = 1 // a host Ethernet interface
};

extern const char XLD_DEFAULT_INTERFACE[]; // "/dev/korvan0"
extern const char XLD_DEFAULT_FILE[];      // "korvan.ktb"
extern const char XLD_VERSION[];           // "03.05.001"

struct xld_itf {
    bool dryRun = false;                               // -d, -e
    bool ktbForm = false;                              // -e: frames printed as KTB text
    bool flush = false;                                // -f
    bool flushState = false;                           // -F
    bool noSwitchReset = false;                        // -NF, also set by -A
    bool rawSocket = false;                            // -r
    bool waitUser = false;                             // -w
    std::string interfaceName = XLD_DEFAULT_INTERFACE; // -i
    int interfaceType = XLD_ITF_KORVAN;                // -t, -e
    bool flash = false;                                // -n, also set by -N
    bool flashNvm = false;                             // -N
    bool aes = false;                                  // -A
    bool skipStateCheck = false;                       // -z
    bool checkOnly = false;                            // -c
    bool listInterfaces = false;                       // -l
    bool hardwareVersion = false;                      // -V, also set by -VV
    bool minimalConfig = false;                        // -VV
    std::string keyFile;                               // -K: master key file; empty means the built-in key
    std::string file = XLD_DEFAULT_FILE;
    bool fileNamed = false;
};

// What parsing decided: run the operation, or stop with `status` after writing the
// collected texts (the error stream first, then standard output).
struct xld_opt_outcome {
    bool run = true;
    int status = 1;
    std::string out;
    std::string err;
};

// Parses the command line into the record without printing or exiting.
xld_opt_outcome xld_parse_opt(xld_itf *options, int argc, const char *const *argv);

constexpr int XLD_OPT_RUN = -1;

// Parses the command line and prints what parsing decided. XLD_OPT_RUN when the operation
// is to run, else the exit status for main to end the program with: 1 after usage,
// version and option errors, 0 after --help and --version.
int xld_set_opt(xld_itf *options, int argc, const char *const *argv);

// The texts of the long options.
std::string xld_display_help(const char *programName);
std::string xld_display_project_version();

std::string xld_display_opt(const char *programName);
std::string xld_display_version();
std::string xld_display_error_message(const char *option, const char *argument,
                                      const char *const *acceptedValues, int valueCount);

#endif
