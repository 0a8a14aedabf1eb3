// Path texts and the platform's paths for them.

#include "platform/paths.h"

std::string portalPathText(std::string_view fileName) {
    std::string text(portalsFolderText);
    text.append(fileName);
    return text;
}

std::string platformPath(std::string_view pathText) {
#if defined(_WIN32)
    return std::string(pathText);
#else
    std::string path(pathText);
    if (path.size() >= 2 && path[0] == '.' && path[1] == '\\') {
        path[1] = '/';
    }
    return path;
#endif
}
