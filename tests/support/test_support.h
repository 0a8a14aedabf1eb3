// Small fixtures shared by the tests: a fresh working folder per test, file bytes in and
// out, portal files laid out as the wizard writes them, and the plug-in started in the emulated
// host as the hook would start it.
#pragma once

#include "emulator.h"
#include "runtime/entry.h"
#include "runtime/plugin_state.h"
#include "runtime/refresh.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace support {

// A fresh, empty folder that is the working directory for the test's life; the previous
// working directory comes back and the folder is removed afterwards.
struct WorkingFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;

    WorkingFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("portals-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a player or a modder reads of the project under `root`, as paths from it: the README,
// the docs, the shipped settings, the Portals folder's notes and the players' guide.
inline std::vector<std::string> readerTextFiles(const std::filesystem::path& root) {
    std::vector<std::string> files = {"README.md", "release/README-players.txt.in",
                                      "release/Portals.ini",
                                      "release/Portals/about-portal-files.txt.in"};
    for (const auto& entry : std::filesystem::directory_iterator(root / "docs")) {
        files.push_back("docs/" + entry.path().filename().string());
    }
    return files;
}

// Portals.log's lines with the time of day at their start masked as "hh:mm:ss".
inline std::vector<std::string> logLines() {
    const std::string text = readFile("Portals.log");
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        const bool stamped = line.size() >= 9 && std::isdigit(line[0]) && std::isdigit(line[1]) &&
                             line[2] == ':' && std::isdigit(line[3]) && std::isdigit(line[4]) &&
                             line[5] == ':' && std::isdigit(line[6]) && std::isdigit(line[7]) &&
                             line[8] == ' ';
        lines.push_back(stamped ? "hh:mm:ss" + line.substr(8) : "unstamped: " + line);
        if (end == std::string::npos) {
            lines.push_back("no line end after the last line");
            break;
        }
        at = end + 2;
    }
    return lines;
}

// Portals.log's lines that start with `prefix`, without their time of day.
inline std::vector<std::string> logTextsStartingWith(const std::string& prefix) {
    std::vector<std::string> texts;
    for (const std::string& line : logLines()) {
        const std::string text = line.substr(std::min<std::size_t>(line.size(), 9));
        if (text.rfind(prefix, 0) == 0) {
            texts.push_back(text);
        }
    }
    return texts;
}

// A portal file as the wizard writes it.
inline std::string portalFileBytes(const std::string& x, const std::string& y, const std::string& z,
                                   const std::string& x2, const std::string& y2,
                                   const std::string& z2, const std::string& title,
                                   const std::string& title2) {
    return "[portal]\r\nx=" + x + "\r\ny=" + y + "\r\nz=" + z + "\r\nx2=" + x2 + "\r\ny2=" + y2 +
           "\r\nz2=" + z2 + "\r\ntitle=" + title + "\r\ntitle2=" + title2 + "\r\n";
}

// A portal's two ends and titles, as a test lays it out in a file or in the list.
struct PortalFields {
    emu::Vec3 first;
    emu::Vec3 second;
    std::string title = "First";
    std::string title2 = "Second";
    bool untitled = false; // both titles null, as only a record built in memory can be
};

// A number as the wizard writes it.
inline std::string sixDecimals(float value) {
    char text[64] = {};
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Writes Portals/<name> in the working folder, laid out as the wizard writes files.
inline void writePortalFile(const std::string& name, const PortalFields& portal) {
    writeFile(std::filesystem::path("Portals") / name,
              portalFileBytes(sixDecimals(portal.first.x), sixDecimals(portal.first.y),
                              sixDecimals(portal.first.z), sixDecimals(portal.second.x),
                              sixDecimals(portal.second.y), sixDecimals(portal.second.z),
                              portal.title, portal.title2));
}

// The names in the order Windows lists a folder on NTFS: by their upper-cased bytes, as
// unsigned values (std::string compares them so); names equal but for letter case, which
// only a POSIX folder can hold, by their own bytes.
inline std::vector<std::string> inNtfsOrder(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& name : names) {
        std::string upper = name;
        for (char& c : upper) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        keyed.emplace_back(upper, name);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> sorted;
    for (const auto& [upper, name] : keyed) {
        sorted.push_back(name);
    }
    return sorted;
}

// Settings are the plug-in's defaults at the start of every test, whatever an earlier test in
// the process set: the plug-in's state is made fresh, as a fresh load of the module has it, so
// that tests sharing one process do not see each other's latches, prompt or portals;
// freshHost makes it fresh too, so a test changes the settings after that.
struct FreshPluginStateEachTest : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetPluginState(); }
};
inline const bool freshPluginStateEachTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPluginStateEachTest);
    return true;
}();

// A fresh emulated host and plug-in state, nothing attached.
inline void freshHost() {
    emu::resetHost();
    resetPluginState();
}

// Fresh host and plug-in state, the plug-in attached as the loader would, and its first frame run
// (portals loaded, prompt registered, first tick made).
inline void startPlugin() {
    freshHost();
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrame();
}

// Detaches the plug-in, which stops its script.
inline void stopPlugin() {
    handleModuleEvent(emu::pluginModule(), processDetach);
}

} // namespace support
