#pragma once
// The payload description of a route for the applications: messages and their variables.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace mwr {

class Variable {
public:
    // Size from the type word: "int" 4, "short" 2, "char" 1; any other throws
    // "Unknown type for variable " + name.
    Variable(std::string name, uint32_t offset, const std::string& typeText);

    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

class Message {
public:
    // Orders variables by name; two variables of one name cannot both be held.
    struct VariablePtrComp {
        bool operator()(const std::unique_ptr<Variable>& a, const std::unique_ptr<Variable>& b) const {
            return a->name < b->name;
        }
    };

    // typeIn "POLLING" polls (anything else reads once); typeOut "QUEUEING" queues
    // (anything else samples).
    Message(std::string name, uint32_t payloadSize, const std::string& typeIn, const std::string& typeOut,
            uint32_t nbBufferApp);

    // False (and the variable dropped) when one of the same name is already held.
    bool addVariable(std::unique_ptr<Variable> variable);

    // Read and write methods as the generated tables name them (codegen/).
    std::string getTypeMsgInAsString() const;
    std::string getTypeMsgOutAsString() const;

    std::string name;
    uint32_t payloadSize = 0;
    uint32_t nbBufferApp = 0;
    bool isPolling = false;
    bool isQueueing = false;
    std::set<std::unique_ptr<Variable>, VariablePtrComp> variables;
};

} // namespace mwr
