#include "app_entry.h"
#include "app_root.h"

extern "C" __attribute__((visibility("default"))) void stellwick_app_entry(const AppEntryArgs &args)
{
    // Runs on the event loop until the root view is mounted.
    buildAppRoot(args.window, args.arguments);
}
