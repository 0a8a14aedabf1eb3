// What tools/install-deps.sh asks apt-get for, run over stand-ins of dpkg-query (nothing is
// installed), sudo and apt-get that write down what they are asked: the sandbox's few
// packages for the quick start, the Windows build's for the players' zip, everything for the
// test command.

#include "support/process_runner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

void writeProgram(const std::string& path, const std::string& body) {
    support::writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// The packages of the install line apt-get was given, in order; empty when it installed none.
std::vector<std::string> installedPackages(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::vector<std::string> packages;
        bool installing = false;
        while (words >> word) {
            if (word == "install") {
                installing = true;
            } else if (installing && word[0] != '-') {
                packages.push_back(word);
            }
        }
        if (installing) {
            return packages;
        }
    }
    return {};
}

} // namespace

TEST(InstallDeps, eachTaskGetsOnlyItsPackages) {
    struct Row {
        const char* label;
        const char* argument;
        std::vector<std::string> asked;
    };
    const Row rows[] = {
        // The quick start builds and plays the sandbox only: no test framework, no Clang,
        // no Windows build, no Wine.
        {"the sandbox", " sandbox", {"cmake", "ninja-build", "g++", "libncurses-dev"}},
        // The players' zip on a fresh machine: the cross compiler, and Python for the check
        // of what the zip holds; neither the terminal library nor Wine.
        {"the players' zip",
         " release",
         {"cmake", "ninja-build", "g++-mingw-w64-x86-64", "python3"}},
        // Every set once, each package named once.
        {"the test command",
         "",
         {"cmake", "ninja-build", "g++", "libncurses-dev", "g++-mingw-w64-x86-64", "python3",
          "clang", "libclang-rt-14-dev", "clang-format", "libgtest-dev", "libgmock-dev",
          "libbenchmark-dev", "wine64", "wine", "tmux"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        writeProgram("bin/dpkg-query", "exit 1\n");
        writeProgram("bin/sudo", "exec \"$@\"\n");
        writeProgram("bin/apt-get", "echo \"$@\" >> \"" + folder.path.string() + "/apt.log\"\n");
        const support::ProgramRun run = support::runProgram(
            "PATH=" + folder.path.string() + "/bin:$PATH " + PORTALS_SOURCE_DIR +
            "/tools/install-deps.sh" + row.argument + " 2>&1");

        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(installedPackages(support::readFile("apt.log")), row.asked);
    }
}

TEST(InstallDeps, unknownSetIsRefused) {
    support::WorkingFolder folder;
    const support::ProgramRun run = support::runProgram(std::string(PORTALS_SOURCE_DIR) +
                                                        "/tools/install-deps.sh everything 2>&1");

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "usage: tools/install-deps.sh [sandbox|release]\n");
}

// The players' zip from a fresh machine: the release script installs the zip's packages
// before its first CMake step (a stand-in CMake that stops it there).
TEST(InstallDeps, releaseScriptInstallsBeforeItBuilds) {
    support::WorkingFolder folder;
    const std::string log = folder.path.string() + "/calls.log";
    writeProgram("bin/dpkg-query", "exit 1\n");
    writeProgram("bin/sudo", "exec \"$@\"\n");
    writeProgram("bin/apt-get", "echo \"$@\" >> \"" + log + "\"\n");
    writeProgram("bin/cmake", "echo \"cmake $@\" >> \"" + log + "\"\nexit 3\n");
    const support::ProgramRun run =
        support::runProgram("PATH=" + folder.path.string() + "/bin:$PATH " + PORTALS_SOURCE_DIR +
                            "/tools/make-release.sh 2>&1");

    EXPECT_EQ(run.status, 3) << run.output;
    const std::string calls = support::readFile("calls.log");
    EXPECT_EQ(
        installedPackages(calls),
        (std::vector<std::string>{"cmake", "ninja-build", "g++-mingw-w64-x86-64", "python3"}));
    const std::size_t install = calls.find("install ");
    const std::size_t build = calls.find("cmake --preset mingw");
    EXPECT_NE(install, std::string::npos) << calls;
    EXPECT_NE(build, std::string::npos) << calls;
    EXPECT_LT(install, build) << calls;
}
