/*
 * Scans the system's links once to warn about doubtful cabling: a link whose two ends are the same
 * port, and a link end that more than one link names, reported with every link naming it. A list
 * of already reported ports keeps a shared port from being warned about again when its later links
 * come up.
 */
#include "propagation/CablingCheck.h"

#include "model/Describe.h"
#include "model/System.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const SELF_LINK = "Warning : the port ";
const char* const SELF_LINK_END = " is linked to itself by the link ";
const char* const SHARED_PORT = "Warning : the port ";
const char* const SHARED_PORT_MIDDLE = " is named in several links, the route paths depend on "
                                       "which one is used : ";
const char* const LINK_SEPARATOR = ", ";

std::string linkText(const System::Link& link) {
    return dottedName(link.first) + " <-> " + dottedName(link.second);
}

std::vector<const System::Link*> linksNaming(const System& system, const PathName& port) {
    std::vector<const System::Link*> found;
    for (const System::Link& link : system.links)
        if (link.first == port || link.second == port)
            found.push_back(&link);
    return found;
}

std::string sharedPortWarning(const PathName& port, const std::vector<const System::Link*>& links) {
    std::string text = SHARED_PORT + dottedName(port) + SHARED_PORT_MIDDLE;
    for (size_t i = 0; i < links.size(); ++i)
        text += (i == 0 ? "" : LINK_SEPARATOR) + linkText(*links[i]);
    return text;
}
} // namespace

std::vector<BenchWarning> doubtfulCablingWarnings(const System& system) {
    std::vector<BenchWarning> warnings;
    std::vector<PathName> reported;
    const auto linkContext = [&](const System::Link* link) {
        // A link's index is its offset in system.links, which holds because links are walked by
        // reference, never copied.
        return describeLink(system, static_cast<size_t>(link - system.links.data()));
    };
    for (const System::Link& link : system.links) {
        if (link.first == link.second)
            warnings.push_back(
                {SELF_LINK + dottedName(link.first) + SELF_LINK_END + linkText(link), linkContext(&link)});
        for (const PathName* end : {&link.first, &link.second}) {
            if (std::find(reported.begin(), reported.end(), *end) != reported.end())
                continue;
            const std::vector<const System::Link*> links = linksNaming(system, *end);
            if (links.size() > 1) {
                // Worked case: port P named by links 0 and 3 is reported while scanning link 0,
                // listing both, with link 3 as context.
                warnings.push_back({sharedPortWarning(*end, links), linkContext(links[1])});
                reported.push_back(*end);
            }
        }
    }
    return warnings;
}

} // namespace mwr
