#pragma once
// Errors of the configurator. Most errors travel as a plain std::string holding the message;
// the classes below carry a title and a detail for the three situations that need both
// (document reading, route propagation, file generation). Only main() catches them.
#include <string>

namespace mwr {

class mwr_exception {
public:
    mwr_exception(std::string detail, std::string title);
    virtual ~mwr_exception() = default;
    virtual std::string toString() const;

    std::string detail;
    std::string title;
};

class mwr_read_exception : public mwr_exception {
public:
    mwr_read_exception(std::string detail, std::string title);
    std::string toString() const override;
};

class mwr_compile_exception : public mwr_exception {
public:
    mwr_compile_exception(std::string detail, std::string title);
    std::string toString() const override;
};

class mwr_generate_exception : public mwr_exception {
public:
    explicit mwr_generate_exception(std::string detail);
    std::string toString() const override;
};

} // namespace mwr
