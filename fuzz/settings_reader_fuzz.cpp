// libFuzzer target for the settings reader: any bytes as Portals.ini, read as the plug-in
// reads it at start. Aborts when a value the plug-in would use breaks its rules (a count out
// of range, two actions on one key, an action on the modifier) or when what the player is
// told does not match what was found.

#include "settings/settings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings fuzz: %s\n", what);
        std::abort();
    }
}

std::string settingsPath() {
    static const std::string path = [] {
        auto folder = std::filesystem::temp_directory_path() /
                      ("portals-settings-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "Portals.ini").string();
    }();
    return path;
}

bool isKeyCode(int code) {
    return code >= 0x01 && code <= 0xFE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(settingsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const SettingsRead read = readSettingsFile(settingsPath().c_str());
    const Settings& values = read.values;
    check(read.found && !read.folder, "the file is there");
    check(values.companionPortals >= 0 && values.companionPortals <= maxCompanionPortals,
          "companion portals in range");
    const KeySettings& keys = values.keys;
    const int actions[] = {keys.create, keys.cancel, keys.remove, keys.rename,
                           keys.reload, keys.move,   keys.undo};
    check(isKeyCode(keys.modifier), "the modifier is a key");
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        check(isKeyCode(actions[i]), "an action is a key");
        check(!overlapsModifier(actions[i], keys.modifier), "no action on the modifier");
        for (std::size_t j = i + 1; j < std::size(actions); ++j) {
            check(actions[i] != actions[j], "no two actions on one key");
        }
    }
    // The list's key may be another action's only on its default, where it gives way.
    check(isKeyCode(keys.list), "the list is a key");
    check(!overlapsModifier(keys.list, keys.modifier), "the list is not on the modifier");
    for (int action : actions) {
        check(action != keys.list || keys.list == KeySettings{}.list,
              "the list shares a key only on its default");
    }
    for (const std::string& problem : read.problems) {
        check(problem.rfind("Portals.ini: ", 0) == 0, "a problem names the file");
    }
    const std::size_t logLines = settingsLogLines(read).size();
    const std::string shown = settingsMessage(read, logLines);
    check(shown.empty() == read.problems.empty(), "a message exactly when there is a problem");
    check(logLines >= 1 + read.problems.size(), "every problem is logged");
    if (!read.problems.empty()) {
        check(shown.rfind(read.problems.front(), 0) == 0 &&
                  settingsMessage(read, 0).rfind(read.problems.front(), 0) == 0,
              "the first problem is shown, however much the log holds");
    }
    return 0;
}
