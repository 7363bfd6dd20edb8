#pragma once
// Errors of the configurator: every failure of the library is thrown as one of the classes
// below, all of the mwr_exception family, and only main() catches them. A plain error is a
// message alone (mwr_text_exception); document reading, route propagation and file
// generation errors also carry a title. main prints toString() and picks the exit status
// from kind().
#include "model/ErrorContext.h"

#include <optional>
#include <string>

namespace mwr {

class mwr_exception {
public:
    // What main tells apart: a reading error ends the run with its own exit status, and a
    // plain message is printed with a line end where the titled ones are not.
    enum class Kind { TEXT, READ, COMPILE, GENERATE };

    mwr_exception(std::string detail, std::string title);
    virtual ~mwr_exception() = default;
    virtual std::string toString() const;
    virtual Kind kind() const { return Kind::TEXT; }

    std::string detail;
    std::string title;
    // The bench element the error is about, when the code that knows it has said so; main
    // prints it on a line of its own after the message.
    std::optional<ErrorContext> context;
    // What the message's words leave out: the cause behind the symptom the message names (a
    // port without a cable, the value that was expected), when the code that knows it has
    // said so; main prints it on a line of its own after the message, before the context.
    std::string cause;
};

// A plain message: toString() is the message itself.
class mwr_text_exception : public mwr_exception {
public:
    explicit mwr_text_exception(std::string message);
    std::string toString() const override;
};

class mwr_read_exception : public mwr_exception {
public:
    mwr_read_exception(std::string detail, std::string title);
    std::string toString() const override;
    Kind kind() const override { return Kind::READ; }
};

class mwr_compile_exception : public mwr_exception {
public:
    mwr_compile_exception(std::string detail, std::string title);
    std::string toString() const override;
    Kind kind() const override { return Kind::COMPILE; }
};

class mwr_generate_exception : public mwr_exception {
public:
    explicit mwr_generate_exception(std::string detail);
    std::string toString() const override;
    Kind kind() const override { return Kind::GENERATE; }
};

} // namespace mwr
