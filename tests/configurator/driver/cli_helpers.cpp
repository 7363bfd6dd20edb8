/*
 * Runs the built korvan_meshwright program as a child process inside a given folder and gathers
 * its exit status, standard output and standard error for the driver tests. runMeshwright forks a
 * child, which sends both streams to capture files beside the folder, changes into the folder and
 * executes the program. The parent waits for the child, reads both captures into a ProgramRun and
 * deletes them. fileExists and readFile let tests check what the program left in the folder.
 * USAGE_TEXT is the exact text a usage error must print.
 */
#include "CliRun.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cli {

// Compared whole against standard output, as in MissingFolderIsAUsageError, so a change in any
// character of the program's usage message breaks those tests.
const char* const USAGE_TEXT =
    "Usage for ktb and lynkwr generation : korvan_meshwright -M <output_memory.vlmi> -i <input.xml> -o "
    "<output.ktb> -m <lynkware Path> -e <card entry point> \n"
    "Usage for xsd generation : korvan_meshwright -x <output.xsd>\n"
    "Usage for default ktb generation : korvan_meshwright -d tandrel|lumisel -o <output.ktb>\n"
    "Usage for check memory only : korvan_meshwright -i <input.xml> -M <output_memory.vlmi>\n"
    "Usage for check policing only : korvan_meshwright -i <input.xml> -c <output_policing file.pol> -cc "
    "<constraint_file.xml>\n"
    "\t      -e  : Equipement name and cardname of the emitter of the configuration.\n"
    "\t            Mandatory parameter\n"
    "\t            Exemple : EQP1.CARD_1\n"
    "\t      -i  : input xml relative or absolute filepath\n"
    "\t            Default : ./xml/korvanConfiguration.xml\n"
    "\t      -m  : path where to store the lynkware applications files\n"
    "\t            Default : ./lynkware/\n"
    "\t      -o  : output ktb filepath (path must exist).\n"
    "\t            Default for regular configuration: ./korvanConfiguration.ktb\n"
    "\t            Default for default configuration: ./korvanDefaultConfiguration.ktb\n"
    "\t      -z  : zap the read/response mechanism\n"
    "\t      -x  : generate the xsd and provide the file name\n"
    "\t      -d  : generate default ktb that allow configuration on all ports. Must be followed by tandrel "
    "or lumisel\n"
    "\t      -c  : check for the profile of the routes\n"
    "\t      -cc : fill the constraint file for the profiling\n"
    "\t            Default : ./xml/korvanConstraint.xml\n"
    "\t      -M  : Print the memory used by the traffic routes in a file, the file name must be specified.\n"
    "\t      -V  : verbose mode\n"
    "\t      -v  : display the version of the software.\n"
    "\t      -h  : display this message.\n";

ProgramRun runMeshwright(const std::vector<std::string>& arguments, const std::string& workDir) {
    const std::string program = KORVAN_BINARY_DIR "/configurator/korvan_meshwright";
    // Captures live beside the folder so that the folder holds only what the program wrote.
    const std::string outPath = workDir + ".stdout", errPath = workDir + ".stderr";
    // Made before the fork: the child only opens, moves and executes, so several threads may
    // start runs at once.
    std::vector<char*> argv;
    // argv[0] is the program path. The const_cast is needed because execv takes non-const char
    // pointers; the strings live in program and arguments until the call returns.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv needs the list to end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any setup failure leaves the child with status 127. _exit skips the exit handlers and
        // stdio buffers copied from the parent.
        if (outFd < 0 || errFd < 0 || chdir(workDir.c_str()) != 0)
            _exit(127);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        // execv only returns if it fails, which is why _exit follows it.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A normal exit gives its code, from 0 to 255. A child killed by a signal gives 1000 plus the
    // signal number: SIGSEGV (11) becomes 1011, which no exit code can match.
    if (child > 0 && waitpid(child, &status, 0) == child)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    // The capture files sit outside the folder, so they are removed here rather than left beside
    // it.
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    // Only the return value matters, and it is true for directories too, as in the checks on
    // lynkware.
    return stat(path.c_str(), &info) == 0;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are for exact comparisons. A file that cannot be opened
    // reads as an empty string, which tests rely on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace cli
