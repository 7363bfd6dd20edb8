/*
 * Turns a configurator exception thrown by the callback into its printed text, so a normal return
 * reads as an empty string.
 */
#include "support/ThrownText.h"

#include "model/Exceptions.h"

namespace mwr_test {

std::string thrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const mwr::mwr_exception& error) {
        return error.toString();
    }
    return "";
}

} // namespace mwr_test
