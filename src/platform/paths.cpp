// Path texts, the platform's paths for them, and the paths the player reads.

#include "platform/paths.h"

#include <algorithm>

// Only the folder part comes from portalsFolderText, so fileName is appended as it is, with no
// separator added or checked.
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
    // Only a leading ".\" changes: ".\Portals/camp.ini" becomes "./Portals/camp.ini", while any
    // later backslash stays a character of a name.
    if (path.size() >= 2 && path[0] == '.' && path[1] == '\\') {
        path[1] = '/';
    }
    return path;
#endif
}

std::string shownPath(std::string_view pathText) {
#if defined(_WIN32)
    std::string shown(pathText);
    // Backslashes already in the text pass through unchanged, so the result never mixes both
    // separators.
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
#else
    return platformPath(pathText);
#endif
}

std::string shownPortalPath(std::string_view fileName) {
    return shownPath(portalPathText(fileName));
}
