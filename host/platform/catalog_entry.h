#pragma once

#include <string>
#include <vector>

// One installed program as "listApps" lists it. Texts are UTF-8.
struct CatalogEntry
{
    std::string exe; // lower-cased executable file name: the catalogue's key
    std::string name;
    std::string path;
    std::string icon; // what "getIcons" is later asked to render
    std::vector<std::string> aliases;
};
