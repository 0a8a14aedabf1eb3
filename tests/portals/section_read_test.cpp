// A portal file read with one INI read of its whole section gives exactly what one read per
// key gives: values, what is missing, findings. Checked over every file of the INI corpus
// and the generated portal files, here with our INI service; the same table runs under Wine
// with Windows' own (tests/windows/section_reads_windows.cpp). And the value rules of a
// section's lines, case by case.

#include "platform/ini_section.h"
#include "portals/file_format.h"
#include "support/section_reads.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each file under a name of its own (no cached copy of an earlier one can answer)
// and compares both reads of it.
void expectSameReads(const std::vector<sectionreads::FileCase>& files) {
    support::WorkingFolder folder;
    std::size_t index = 0;
    std::size_t keysCompared = 0;
    for (const sectionreads::FileCase& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = "./file" + std::to_string(index++) + ".ini";
        support::writeFile(path, file.bytes);
        const sectionreads::Comparison comparison = sectionreads::compareReads(file, path.c_str());
        for (const std::string& difference : comparison.differences) {
            ADD_FAILURE() << difference;
        }
        keysCompared += comparison.keysCompared;
    }
    EXPECT_GT(keysCompared, files.size() * 8 * 4);
}

} // namespace

TEST(SectionRead, everyCorpusFileReadsAsByKey) {
    const std::vector<sectionreads::FileCase> files =
        sectionreads::corpusFiles(PORTALS_TEST_DATA_DIR "/ini_corpus/cases.txt");
    ASSERT_GT(files.size(), 80u);
    expectSameReads(files);
}

TEST(SectionRead, everyGeneratedPortalFileReadsAsByKey) {
    expectSameReads(sectionreads::generatedCases());
}

TEST(SectionRead, missingFileAndFolderReadAsByKey) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("folder.ini");
    for (const char* path : {"./absent.ini", "./folder.ini", "./no-such-folder/a.ini"}) {
        SCOPED_TRACE(path);
        const sectionreads::Comparison comparison =
            sectionreads::compareReads(sectionreads::FileCase{path, ""}, path);
        EXPECT_TRUE(comparison.differences.empty()) << comparison.differences.front();
    }
}

TEST(SectionRead, valueFromLines) {
    struct Row {
        const char* what;
        std::string lines;
        const char* key;
        std::uint32_t size;
        IniSectionValue expected;
        const char* value;
    };
    const std::string nul(1, '\0');
    const std::vector<Row> rows = {
        {"plain", "x=1" + nul + "y=2" + nul, "y", 255, IniSectionValue::found, "2"},
        {"any letter case", "X=1" + nul, "x", 255, IniSectionValue::found, "1"},
        {"the first of a name", "x=1" + nul + "X=2" + nul, "x", 255, IniSectionValue::found, "1"},
        {"trimmed", " x \t= \v1 2\f " + nul, "x", 255, IniSectionValue::found, "1 2"},
        {"^Z is white space",
         "x=\x1A"
         "7\x1A" +
             nul,
         "x", 255, IniSectionValue::found, "7"},
        {"NBSP is not",
         "x=\xA0"
         "7" +
             nul,
         "x", 255, IniSectionValue::found,
         "\xA0"
         "7"},
        {"one pair of quotes", "x=\"\"q\"\"" + nul, "x", 255, IniSectionValue::found, "\"q\""},
        {"quotes not matching", "x='q\"" + nul, "x", 255, IniSectionValue::found, "'q\""},
        {"a lone quote", "x=\"" + nul, "x", 255, IniSectionValue::found, "\""},
        {"empty", "x=" + nul, "x", 255, IniSectionValue::found, ""},
        {"split at the first '='", "x=a=b" + nul, "x", 255, IniSectionValue::found, "a=b"},
        {"cut to the buffer", "x=abcdef" + nul, "x", 4, IniSectionValue::found, "abc"},
        {"quoted, shorter than the buffer", "x=\"abc\"" + nul, "x", 5, IniSectionValue::found,
         "abc"},
        {"quoted, one longer than the buffer holds", "x=\"abcd\"" + nul, "x", 5,
         IniSectionValue::askService, ""},
        {"quoted, longer still", "x=\"abcdef\"" + nul, "x", 5, IniSectionValue::found, "abcd"},
        {"a bare name hides the key", "x" + nul + "x=1" + nul, "x", 255, IniSectionValue::missing,
         ""},
        {"not there", "y=1" + nul, "x", 255, IniSectionValue::missing, ""},
        {"no lines", "", "x", 255, IniSectionValue::missing, ""},
        {"a key is trimmed", "x=1" + nul, " x\t", 255, IniSectionValue::found, "1"},
        {"the nameless key", "=v0" + nul, "", 255, IniSectionValue::found, "v0"},
        {"lines end at the double NUL", "y=1" + nul + nul + "x=1" + nul, "x", 255,
         IniSectionValue::missing, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        char out[256];
        std::memset(out, '~', sizeof out);
        EXPECT_EQ(findIniSectionValue(row.lines, row.key, out, row.size), row.expected);
        if (row.expected == IniSectionValue::found) {
            EXPECT_STREQ(out, row.value);
        }
    }
}
