#pragma once

#include <stdexcept>
#include <string>

// A cloud service of the phone form that this build does not have.
class CloudServiceNotConfigured : public std::runtime_error
{
public:
    explicit CloudServiceNotConfigured(const std::string &service)
        : std::runtime_error(service + " is not configured in this build")
    { }
};
