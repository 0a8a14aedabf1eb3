// The build presets as CMakePresets.json gives them: every one Ninja runs takes the same
// number of jobs as the Windows build, so that a two-core machine is not oversubscribed by
// the quick start or the test command.

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

TEST(BuildPresets, everyNinjaBuildTakesTheWindowsBuildsJobs) {
    const std::string presets =
        support::readFile(std::string(PORTALS_SOURCE_DIR) + "/CMakePresets.json");
    // One build preset a line: { "name": "linux", "configurePreset": "linux", "jobs": 2 }.
    const std::regex buildPreset(R"re(\{ "name": "([a-z-]+)", "configurePreset")re");
    const std::regex jobs(R"re("jobs": ([0-9]+))re");
    std::istringstream lines(presets);
    std::string line;
    std::string windowsJobs;
    std::vector<std::pair<std::string, std::string>> seen; // name, jobs ("" for none)
    bool inBuildPresets = false;
    while (std::getline(lines, line)) {
        if (line.find("\"buildPresets\"") != std::string::npos) {
            inBuildPresets = true;
        } else if (line.find("\"testPresets\"") != std::string::npos) {
            inBuildPresets = false;
        }
        std::smatch name;
        if (!inBuildPresets || !std::regex_search(line, name, buildPreset)) {
            continue;
        }
        std::smatch count;
        const std::string value = std::regex_search(line, count, jobs) ? count[1].str() : "";
        if (name[1] == "mingw") {
            windowsJobs = value;
        }
        // MSBuild, not Ninja, runs the MSVC build: its jobs are Visual Studio's to set.
        if (name[1] != "windows-msvc") {
            seen.emplace_back(name[1], value);
        }
    }
    ASSERT_FALSE(windowsJobs.empty()) << "the mingw build preset sets no jobs";
    const char* const expected[] = {"linux",         "linux-clang", "linux-sanitize",
                                    "linux-release", "sandbox",     "mingw"};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].first);
        EXPECT_EQ(seen[i].first, expected[i]);
        EXPECT_EQ(seen[i].second, windowsJobs);
    }
}
