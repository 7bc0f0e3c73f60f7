// The run-time library's exception carrying a message text, and the conversion error of dates.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &Message) : std::runtime_error(Message) {}
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};
