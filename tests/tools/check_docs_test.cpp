// tools/check-docs.sh over a small tree of its own: a README whose links, repo paths and
// build paths are right passes, and each kind of wrong one is named with its file and line.
// The repository's own docs pass as well.

#include "support/process_runner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two visible presets, one hidden; the tools folder builds the sandbox and the checker.
void writeTree() {
    // Four configure presets, of which only "base" is hidden; "secret" is visible, yet no README
    // row names it outside a build path and docs/guide.md never mentions it, which is what the
    // undocumented-preset row counts on.
    support::writeFile("CMakePresets.json",
                       R"({"configurePresets": [{"name": "base", "hidden": true},
                           {"name": "linux"}, {"name": "sandbox"}, {"name": "secret"}]})");
    support::writeFile("CMakeLists.txt", "add_library(portals_core STATIC)\n");
    // The tools folder defines exactly two targets, portals-sandbox and portals-check; a build
    // path under tools that ends in any other name, such as portals-play or x, is reported as
    // having no target or output.
    support::writeFile("tools/CMakeLists.txt",
                       "add_executable(portals-sandbox main.cpp)\nadd_executable(portals-check "
                       "check.cpp)\n");
    // The quick start's work folder is build/try, and the all-right row passes build/try/P to
    // portals-check, so a path under that folder is accepted.
    support::writeFile("tools/quickstart.sh", "work=build/try\n");
    // An empty header is enough, since the check only needs src/portals/loader.h to exist, while
    // src/portals/gone.h does not.
    support::writeFile("src/portals/loader.h", "");
    // The heading "The checker" gives the anchor the-checker that the all-right row links to; no
    // heading gives the-sandbox.
    support::writeFile("docs/guide.md", "# Guide\n\n## The checker\n");
    // The example's run line uses the quick start's build/sandbox folder, so it passes; the
    // run-line test overwrites this file with a build/linux path to get a finding.
    support::writeFile("examples/scripts/walk.txt",
                       "# Walks.\n# Run: build/sandbox/tools/portals-sandbox --script x\n");
}

// Stderr is folded into stdout by 2>&1, so each expected output covers both streams; root goes
// into the shell command unquoted, so it has to hold no spaces or shell characters.
support::ProgramRun checkDocs(const std::string& root) {
    return support::runProgram(std::string(PORTALS_SOURCE_DIR) + "/tools/check-docs.sh " + root +
                               " 2>&1");
}

} // namespace

TEST(CheckDocs, namesEachWrongLinkAndPath) {
    struct Row {
        const char* label;
        std::string readme;
        int status;
        std::string output;
    };
    const std::string presets = "The presets `linux` and `sandbox`.\n";
    // A wrong row expects status 1 and exactly the lines shown: the undocumented preset gives two
    // lines for one path, the preset's first and the missing target's second, and 101 characters
    // fail where the limit is 100.
    const Row rows[] = {
        {"all right",
         presets + "Run `tools/quickstart.sh`, read [the guide](docs/guide.md#the-checker),\n"
                   "`src/portals/loader.h`, `build/sandbox/tools/portals-check build/try/P`.\n"
                   "```sh\nbuild/sandbox/tools/portals-sandbox --help\nls build/linux/\n```\n",
         0, ""},
        {"a missing file", presets + "See `src/portals/gone.h`.\n", 1,
         "README.md:2: src/portals/gone.h: no such file or folder\n"},
        {"a broken link", presets + "[x](docs/gone.md)\n", 1,
         "README.md:2: link docs/gone.md: no such file docs/gone.md\n"},
        {"a missing heading", presets + "[x](docs/guide.md#the-sandbox)\n", 1,
         "README.md:2: link docs/guide.md#the-sandbox: no heading 'the-sandbox' in "
         "docs/guide.md\n"},
        {"an unknown preset", presets + "`build/windows/tools/portals-sandbox`\n", 1,
         "README.md:2: build/windows/tools/portals-sandbox: no visible preset 'windows' in "
         "CMakePresets.json\n"},
        {"an undocumented preset", presets + "`build/secret/tools/x`\n", 1,
         "README.md:2: build/secret/tools/x: preset 'secret' is not documented in README or "
         "docs/\nREADME.md:2: build/secret/tools/x: no target or output named 'x' in "
         "tools/CMakeLists.txt\n"},
        {"no such program", presets + "```sh\nbuild/sandbox/tools/portals-play\n```\n", 1,
         "README.md:3: build/sandbox/tools/portals-play: no target or output named "
         "'portals-play' in tools/CMakeLists.txt\n"},
        {"not where the quick start builds it", presets + "`build/linux/tools/portals-check`\n", 1,
         "README.md:2: build/linux/tools/portals-check: the quick start builds it in "
         "build/sandbox/\n"},
        {"a folder no script makes", presets + "`dist/Portals.zip`\n", 1,
         "README.md:2: dist/Portals.zip: tools/make-release.sh does not make dist\n"},
        {"a long line", presets + std::string(101, 'x') + "\n", 1,
         "README.md:2: 101 characters, over 100\n"},
    };
    // The tree is rebuilt in a new WorkingFolder for each row, so no row sees another's README,
    // and the script is pointed at that folder's path.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        writeTree();
        support::writeFile("README.md", row.readme);
        const support::ProgramRun run = checkDocs(folder.path.string());

        // On a status mismatch the output is attached, so the failing row's messages show in the
        // test log.
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_EQ(run.output, row.output);
    }
}

// An example script's run line names the program where the quick start puts it.
TEST(CheckDocs, exampleScriptsRunTheQuickStartsSandbox) {
    support::WorkingFolder folder;
    writeTree();
    support::writeFile("README.md", "The presets `linux` and `sandbox`.\n");
    support::writeFile("examples/scripts/walk.txt",
                       "# Run: build/linux/tools/portals-sandbox --script x\n");
    const support::ProgramRun run = checkDocs(folder.path.string());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "examples/scripts/walk.txt:1: build/linux/tools/portals-sandbox: the "
                          "quick start builds it in build/sandbox/\n");
}

// The players' guide is held to the same 100 columns as the docs.
TEST(CheckDocs, playersGuideLinesAreWithin100Columns) {
    support::WorkingFolder folder;
    writeTree();
    support::writeFile("README.md", "The presets `linux` and `sandbox`.\n");
    support::writeFile("release/README-players.txt.in",
                       std::string(100, 'x') + "\n" + std::string(101, 'x') + "\n");
    const support::ProgramRun run = checkDocs(folder.path.string());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "release/README-players.txt.in:2: 101 characters, over 100\n");
}

TEST(CheckDocs, repositoryDocsPass) {
    // The real source tree is checked as it is, and its output is printed only when the status is
    // not 0.
    const support::ProgramRun run = checkDocs(PORTALS_SOURCE_DIR);

    EXPECT_EQ(run.status, 0) << run.output;
}
