/*
 * Loads a fixed set of Graphviz plugin libraries by path and returns their library records in the
 * form gvContextPlugins expects. Each file name is built from the compiled-in plugin folder and
 * version. The list is built on the first call and kept for the rest of the process.
 */
#include "explore/GraphvizPlugins.h"

#include "model/Exceptions.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace mwr {

namespace {

const char* const PLUGIN_NOT_LOADED = "Error - the Graphviz plugin cannot be loaded : ";

struct Plugin {
    const char* name;   // libgvplugin_<name>.so.<version>
    const char* symbol; // its plugin library record
};

const Plugin PLUGINS[] = {
    {"core", "gvplugin_core_LTX_library"},
    {"dot_layout", "gvplugin_dot_layout_LTX_library"},
    {"neato_layout", "gvplugin_neato_layout_LTX_library"},
};

// The libraries stay loaded for the life of the process, as Graphviz's own loader keeps them.
std::vector<lt_symlist_t> loadPlugins() {
    std::vector<lt_symlist_t> symbols;
    for (const Plugin& plugin : PLUGINS) {
        const std::string file = std::string(KORVAN_GRAPHVIZ_PLUGIN_DIR) + "/libgvplugin_" + plugin.name +
                                 ".so." + KORVAN_GRAPHVIZ_PLUGIN_VERSION;
        // RTLD_NOW resolves every symbol at load time, so a broken library fails here and not at
        // first use. RTLD_LOCAL keeps its symbols out of the global namespace.
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* record = library != nullptr ? dlsym(library, plugin.symbol) : nullptr;
        // A missing file and a missing symbol both throw, naming the file's path.
        if (record == nullptr)
            throw mwr_text_exception(PLUGIN_NOT_LOADED + file);
        symbols.push_back({plugin.symbol, record});
    }
    // The null entry ends the list.
    symbols.push_back({nullptr, nullptr});
    return symbols;
}

} // namespace

const lt_symlist_t* graphvizPlugins() {
    // A function-local static is initialised once, thread-safely. If loading throws, the static
    // stays unset and the next call tries again.
    static const std::vector<lt_symlist_t> plugins = loadPlugins();
    return plugins.data();
}

} // namespace mwr
