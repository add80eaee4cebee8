// Prints the form PlatformCaps decided, then changes the environment and prints it again:
// the form is read once per process, so both lines must match.
#include "platform/platform_caps.h"

#include <cstdio>

namespace {

void print()
{
    std::printf("%s %s %s\n", qPrintable(PlatformCaps::serverPlatform()), qPrintable(PlatformCaps::deviceNoun()),
        PlatformCaps::underTest() ? "phone" : "desktop");
}

} // namespace

int main()
{
    print();
    if (qEnvironmentVariableIsSet(PlatformCaps::testVariable))
        qunsetenv(PlatformCaps::testVariable);
    else
        qputenv(PlatformCaps::testVariable, "1");
    print();
    return 0;
}
