#pragma once

#include <stdexcept>
#include <string>

// No answer arrived: the connection failed, or the attempt ran past its time limit.
class ApiTransportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
