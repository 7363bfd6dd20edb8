#pragma once
// The text a failing configurator call leaves for the user, so that tests compare messages
// as plain strings.
#include <functional>
#include <string>

namespace mwr_test {

// What `action` threw, as the configurator prints it (toString() of its exception); empty
// when it threw nothing. Anything other than a configurator exception passes through.
std::string thrownText(const std::function<void()>& action);

} // namespace mwr_test
