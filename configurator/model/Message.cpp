/*
 * Builds messages and their variables, turning the document's type words into sizes and flags.
 * addVariable holds at most one variable per name.
 */
#include "model/Message.h"
#include "model/Exceptions.h"

#include <utility>

namespace mwr {

namespace {
const char* const UNKNOWN_VARIABLE_TYPE = "Unknown type for variable ";

// Only these exact words are accepted: "Int" or "long" throws, naming the variable.
uint32_t variableSize(const std::string& typeText, const std::string& name) {
    if (typeText == "int")
        return 4;
    if (typeText == "short")
        return 2;
    if (typeText == "char")
        return 1;
    throw mwr_text_exception(UNKNOWN_VARIABLE_TYPE + name);
}
} // namespace

Variable::Variable(std::string variableName, uint32_t variableOffset, const std::string& typeText)
    : name(std::move(variableName)), offset(variableOffset), size(variableSize(typeText, name)) {}

Message::Message(std::string messageName, uint32_t payload, const std::string& typeIn,
                 const std::string& typeOut, uint32_t buffers)
    : name(std::move(messageName)), payloadSize(payload), nbBufferApp(buffers),
      isPolling(typeIn == "POLLING"), isQueueing(typeOut == "QUEUEING") {}

bool Message::addVariable(std::unique_ptr<Variable> variable) {
    // When a variable of that name is already held, insert returns false and the passed variable
    // is destroyed once the function returns.
    return variables.insert(std::move(variable)).second;
}

} // namespace mwr
