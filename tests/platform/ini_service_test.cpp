// Our INI service off Windows against what the Windows service does (observed under Wine,
// see tests/ini_corpus): lookups, quotes, defaults, sizes, list modes, encodings, rewrites,
// failures, hostile files, and a file edited behind the cache's back.

#include "platform/ini_service.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Relative to the current folder, so each test's file lands in the WorkingFolder that test has
// just set up and no two tests share one.
constexpr const char* iniPath = "./t.ini";
// readRaw fills its whole buffer with this byte first, so any byte the service did not write still
// reads '~'. That is why expected buffers in the size and list tests end in runs of '~'.
constexpr char untouched = '~';

// One GetPrivateProfileStringA call as the tests see it: its return value, and the bytes of the
// buffer it was given, guard excluded.
struct Read {
    std::uint32_t ret = 0;
    std::string buffer; // all `size` bytes after the call; untouched ones stay '~'
};

// A read into a buffer of `size` bytes plus a guard that must stay untouched.
Read readRaw(const char* section, const char* key, const char* fallback, std::uint32_t size,
             const char* path = iniPath) {
    // Eight guard bytes follow the `size` bytes the service is told about. With size 0 the buffer
    // is only the guard, so any write at all shows.
    std::string buffer(size + 8, untouched);
    // Only `size` is passed, not size + 8, so every write into the guard is a write past what the
    // caller allowed.
    std::uint32_t ret = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, path);
    // A guard failure is recorded but the read is still returned, so the caller's own checks run
    // too.
    EXPECT_EQ(buffer.substr(size), std::string(8, untouched)) << "wrote past the size";
    // The guard is dropped here. A caller comparing `buffer` sees exactly the `size` bytes the
    // call may touch.
    return Read{ret, buffer.substr(0, size)};
}

// A single value read with the loader's size, checked to end in a NUL at the return value.
std::string readValue(const char* section, const char* key, const char* fallback = "DEF",
                      const char* path = iniPath) {
    // With 255 bytes, a value longer than 254 characters comes back cut to 254, as
    // keepsLongValuesUpToTheBuffer shows.
    Read read = readRaw(section, key, fallback, 255, path);
    // The return value counts the text without its NUL, so the terminator must sit at index `ret`.
    // For "v" that is ret 1 and buffer[1] == '\0'.
    EXPECT_EQ(read.buffer[read.ret], '\0');
    // Only the text is returned. Bytes after the NUL are left as '~' or whatever the service
    // wrote.
    return read.buffer.substr(0, read.ret);
}

// The three arguments of one WritePrivateProfileStringA call. The rows below pass a null value to
// delete a key and a null key to delete a whole section.
struct Write {
    const char* section;
    const char* key;
    const char* value;
};

// Every write must answer 1. EXPECT rather than ASSERT lets the later writes of a row still run
// after one fails.
void writeAll(const std::vector<Write>& writes) {
    for (const Write& write : writes) {
        EXPECT_EQ(WritePrivateProfileStringA(write.section, write.key, write.value, iniPath), 1);
    }
}

// ---- Lookups -----------------------------------------------------------------------------

struct LookupRow {
    // Shown in the failure trace through SCOPED_TRACE.
    const char* name;
    // The exact bytes of the file; std::string lets a row carry embedded NULs.
    std::string file;
    const char* section;
    const char* key;
    // The value text read back. "DEF" means the key was not found, since readValue's default is
    // "DEF".
    std::string expected;
};

// Each row gets a fresh folder and file, is read once, and must leave the file byte for byte as it
// was.
void expectLookups(const std::vector<LookupRow>& rows) {
    for (const LookupRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder per row, so no row reads a file another row wrote.
        support::WorkingFolder folder;
        support::writeFile(iniPath, row.file);
        EXPECT_EQ(readValue(row.section, row.key), row.expected);
        // Reads must never rewrite or normalise the file, even when its layout is odd.
        EXPECT_EQ(support::readFile(iniPath), row.file) << "a read changed the file";
    }
}

// portalFileBytes takes the eight values in the order of the rows below: x, y, z, x2, y2, z2,
// title, title2.
TEST(IniService, readsEveryKeyOfAPortalFile) {
    support::WorkingFolder folder;
    const std::string file =
        support::portalFileBytes("10.500000", "-20.250000", "2.000000", "100.000000", "200.000000",
                                 "50.000000", "Camp", "Town");
    support::writeFile(iniPath, file);
    const struct {
        const char* key;
        const char* expected;
    } rows[] = {{"x", "10.500000"},   {"y", "-20.250000"}, {"z", "2.000000"}, {"x2", "100.000000"},
                {"y2", "200.000000"}, {"z2", "50.000000"}, {"title", "Camp"}, {"title2", "Town"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // The default "0.000000" differs from every stored value, so a miss shows up as a wrong
        // value.
        EXPECT_EQ(readValue("portal", row.key, "0.000000"), row.expected);
    }
}

TEST(IniService, matchesNamesAsWindowsDoes) {
    // The .c_str() pointers of the long-name row point into temporaries. These live until the end
    // of the whole expectLookups call, so they stay valid while it runs.
    expectLookups({
        {"section in other case", "[Portal]\r\nx=1\r\n", "PORTAL", "x", "1"},
        {"key in other case", "[portal]\r\nTitle=a\r\n", "portal", "TITLE", "a"},
        {"no case folding past ASCII", "[Sch\xF6n]\r\nk=1\r\n", "SCH\xD6N", "k", "DEF"},
        {"caller's names trimmed", "[s]\r\nk1=v\r\n", " s\t", "\x0Bk1 ", "v"},
        {"file's names trimmed", "[s]\r\n  k1  =v\r\n", "s", "k1", "v"},
        {"^Z is a blank", "[s]\r\n\x1Ak\x1A=v\r\n", "s", "\x1Ak", "v"},
        {"NBSP is not a blank", "[s]\r\n\xA0k=v\r\n", "s", "k", "DEF"},
        {"inner blanks must match", "[s]\r\nk  3=v\r\n", "s", "k 3", "DEF"},
        {"quotes kept in names", "[\"q\"]\r\n\"k\"=v\r\n", "\"q\"", "\"k\"", "v"},
        {"header blanks trimmed", "  [ Spaced ]  \r\nk=v\r\n", "Spaced", "k", "v"},
        {"text after the last ] ignored", "[a]b] junk\r\nk=v\r\n", "a]b", "k", "v"},
        {"[ without ] is no header", "[s]\r\n[open\r\nk=v\r\n", "s", "k", "v"},
        {"lines before a header", "k=top\r\n[s]\r\nk=v\r\n", "", "k", "top"},
        {"[] is not reachable", "[s]\r\n[]\r\nk=v\r\n", "", "k", "DEF"},
        {"first section of a name", "[s]\r\na=1\r\n[S]\r\nb=2\r\n", "s", "b", "DEF"},
        {"first key of a name", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        {"line without = hides the key", "[s]\r\nk\r\nk=5\r\n", "s", "k", "DEF"},
        {"empty key name", "[s]\r\n=v0\r\n = v1\r\n", "s", " ", "v0"},
        {"long names", "[" + std::string(300, 'S') + "]\r\n" + std::string(300, 'K') + "=v\r\n",
         std::string(300, 's').c_str(), std::string(300, 'k').c_str(), "v"},
    });
}

// Values are trimmed at both ends and otherwise kept byte for byte. ';' and '#' are ordinary
// characters, and CR, LF or CRLF each end a line.
TEST(IniService, readsValuesAsWindowsDoes) {
    expectLookups({
        {"split at the first =", "[s]\r\na=b=c\r\n", "s", "a", "b=c"},
        {"value trimmed", "[s]\r\nk= \t v \x0B\x0C\x1A\r\n", "s", "k", "v"},
        {"inner blanks kept", "[s]\r\nk=a  b\r\n", "s", "k", "a  b"},
        {"NBSP kept", "[s]\r\nk=\xA0v\xA0\r\n", "s", "k", "\xA0v\xA0"},
        {"empty value is not the default", "[s]\r\nk= \r\n", "s", "k", ""},
        {"line without =", "[s]\r\nlonely\r\n", "s", "lonely", "DEF"},
        {"; starts a key, not a comment", "[s]\r\n;k=v\r\n", "s", ";k", "v"},
        {"# is an ordinary character", "[s]\r\n#k=v\r\n", "s", "#k", "v"},
        {"; inside a value kept", "[s]\r\nk=value ; note\r\n", "s", "k", "value ; note"},
        {"numbers stay text", "[s]\r\nk= 12.5abc \r\n", "s", "k", "12.5abc"},
        {"high and control bytes kept", "[s]\r\nk=\x80\x81\x8D\x9D\xFF\x01\x7F\r\n", "s", "k",
         "\x80\x81\x8D\x9D\xFF\x01\x7F"},
        {"LF line ends", "[s]\na=1\nk=2\n", "s", "k", "2"},
        {"CR line ends", "[s]\ra=1\rk=2\r", "s", "k", "2"},
        {"mixed line ends", "[s]\r\r\na=1\n\rk=2\r\n", "s", "k", "2"},
        {"last line without newline", "[s]\r\nk=v   ", "s", "k", "v"},
        {"100000-character line, then a key", "[s]\r\na=" + std::string(100000, 'x') + "\r\nk=v",
         "s", "k", "v"},
    });
}

// After trimming, the first and last characters are removed only when they are the same quote. So
// "\"a\"b\"" gives a"b, while "\"abc'" and "\"a\" x" stay as they are.
TEST(IniService, removesOnePairOfMatchingQuotes) {
    const struct {
        const char* value;
        const char* expected;
    } rows[] = {
        {"\" padded \"", " padded "},
        {"  \"x\"  ", "x"},
        {"\"\"", ""},
        {"\"\"\"", "\""},
        {"\"a\"b\"", "a\"b"},
        {"\"\"x\"\"", "\"x\""},
        {"\"", "\""},
        {"'single'", "single"},
        {"\"abc'", "\"abc'"},
        {"\"a\" x", "\"a\" x"},
        {"\"open", "\"open"},
        {"close\"", "close\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        support::WorkingFolder folder;
        support::writeFile(iniPath, "[s]\r\nk="s + row.value + "\r\n");
        // readValue's default "DEF" never matches a row, so a miss fails the row.
        EXPECT_EQ(readValue("s", "k"), row.expected);
    }
}

TEST(IniService, cutsNamesAndValuesAtNul) {
    // The "s" suffix makes each literal a std::string of its full length. Built from a plain const
    // char* instead, the bytes would stop at the first \0 and the NUL cases would never reach the
    // file.
    expectLookups({
        {"NUL in a value", "[s]\r\nk=ab\0cd\r\n"s, "s", "k", "ab"},
        {"NUL in a header", "[t\0u]\r\nk=1\r\n"s, "t", "k", "1"},
        {"NUL after blanks in a header", "[t \0u]\r\nk=1\r\n"s, "t", "k", "DEF"},
        {"line starting with NUL is a nameless key", "[s]\r\n\0k3=v3\r\n"s, "s", "", "v3"},
        {"NUL-led line hides nothing after it", "[s]\r\n\0k3=v3\r\nk4=v4\r\n"s, "s", "k4", "v4"},
        {"file starting with NUL loses its header", "\0[s]\r\nk=1\r\n"s, "", "k", "1"},
    });
}

// ---- Default -----------------------------------------------------------------------------

TEST(IniService, shapesTheDefaultAsWindowsDoes) {
    // From the rows: only trailing spaces are trimmed, not tabs. A run of blanks leaves one space,
    // and quotes are removed only when the trimmed default starts and ends with them. A null
    // default gives "".
    const struct {
        const char* fallback;
        std::string expected;
    } rows[] = {
        {"  def  ", "  def"}, {" ", " "},      {"   ", " "},
        {"a  ", "a"},         {"x\t ", "x\t"}, {"\tdef\t", "\tdef\t"},
        {"x \t", "x \t"},     {"\"q\"", "q"},  {"''", ""},
        {"\" q \"", " q "},   {"\"q\" ", "q"}, {" \"q\"", " \"q\""},
        {nullptr, ""},        {"", ""},
    };
    // One file serves every row. The key "missing" is never in it, so each read yields the shaped
    // default.
    support::WorkingFolder folder;
    support::writeFile(iniPath, "[s]\r\nk=v\r\n");
    for (const auto& row : rows) {
        // A null char pointer cannot be streamed into the trace message, so the null row is
        // labelled "(null)" instead.
        SCOPED_TRACE(row.fallback != nullptr ? row.fallback : "(null)");
        EXPECT_EQ(readValue("s", "missing", row.fallback), row.expected);
    }
}

// A missing file still unquotes the default. A missing folder or a folder at the path only trims
// it: "\"q\" " comes back as "\"q\"".
TEST(IniService, givesTheDefaultWhenNothingCanBeRead) {
    const struct {
        const char* name;
        const char* path;
        const char* fallback;
        std::string expected;
    } rows[] = {
        {"missing file", "./none.ini", "\"q\"", "q"},
        {"missing folder: quotes kept", "./none/t.ini", "\"q\" ", "\"q\""},
        {"path is a folder: quotes kept", "./folder.ini", "\"q\" ", "\"q\""},
        {"file in place of a folder", "./t.ini/x.ini", "def", "def"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile(iniPath, "[s]\r\nk=v\r\n");
        // Gives the "path is a folder" row its folder. "./t.ini/x.ini" puts the file t.ini where a
        // folder is expected.
        fs::create_directory("folder.ini");
        EXPECT_EQ(readValue("s", "k", row.fallback, row.path), row.expected);
        // The section list of an unreadable path is empty, with 0 returned, not the default.
        EXPECT_EQ(readRaw(nullptr, nullptr, "def", 8, row.path).ret, 0u);
        // Reading a path that does not exist must not create it.
        EXPECT_FALSE(fs::exists("none.ini"));
    }
}

// ---- Sizes -------------------------------------------------------------------------------

TEST(IniService, cutsToSizeMinusOne) {
    // A size of n leaves at most n - 1 characters and a NUL. Quotes are removed before the cut, so
    // "\"hello\"" at size 6 gives hello with ret 5.
    const struct {
        const char* value;
        std::uint32_t size;
        std::uint32_t ret;
        std::string buffer;
    } rows[] = {
        {"abcdef", 0, 0, ""},
        {"abcdef", 1, 0, "\0"s},
        {"abcdef", 2, 1, "a\0"s},
        {"abcdef", 6, 5, "abcde\0"s},
        {"abcdef", 7, 6, "abcdef\0"s},
        {"abcdef", 8, 6, "abcdef\0~"s},
        {"\"hello\"", 6, 5, "hello\0"s},
        {"\"hello\"", 5, 4, "hell\0"s},
        {"\"\"", 1, 0, "\0"s},
    };
    for (const auto& row : rows) {
        // The trace names both the value and the size, since one value is read at several sizes.
        SCOPED_TRACE(std::string(row.value) + " size " + std::to_string(row.size));
        support::WorkingFolder folder;
        support::writeFile(iniPath, "[s]\r\nk="s + row.value + "\r\n");
        Read read = readRaw("s", "k", "DEF", row.size);
        EXPECT_EQ(read.ret, row.ret);
        EXPECT_EQ(read.buffer, row.buffer);
    }
}

// No limit below the caller's buffer. 300 characters at size 301 come back whole, and 70000 at
// 70001, while size 255 cuts every value to 254.
TEST(IniService, keepsLongValuesUpToTheBuffer) {
    const struct {
        std::size_t length;
        std::uint32_t size;
        std::uint32_t ret;
    } rows[] = {
        {254, 255, 254}, {255, 255, 254}, {300, 255, 254}, {300, 301, 300}, {70000, 70001, 70000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        support::WorkingFolder folder;
        // The key "next" after the long line checks that the long value did not swallow the line
        // that follows it.
        support::writeFile(iniPath, "[s]\r\nk=" + std::string(row.length, 'x') + "\r\nnext=1\r\n");
        Read read = readRaw("s", "k", "DEF", row.size);
        EXPECT_EQ(read.ret, row.ret);
        // In every row, ret is either the full length or size - 1. Either way the buffer is
        // exactly ret x's then the NUL.
        EXPECT_EQ(read.buffer, std::string(row.ret, 'x') + '\0');
        EXPECT_EQ(readValue("s", "next"), "1");
    }
}

// ---- List modes ----------------------------------------------------------------------------

TEST(IniService, listsSectionsAndKeysAsWindowsDoes) {
    // In list mode each name ends in a NUL and one more NUL closes the list; ret leaves out that
    // last NUL. When the list does not fit, size - 1 bytes are written ending in a NUL and ret is
    // size - 2. For example, "alpha\0beta\0" at size 12 gives ret 10.
    const struct {
        const char* name;
        std::string file;
        const char* section;
        std::uint32_t size;
        std::uint32_t ret;
        std::string buffer;
    } rows[] = {
        {"sections", "[alpha]\r\na=1\r\n[beta]\r\n", nullptr, 14, 11, "alpha\0beta\0\0~~"s},
        {"sections fit exactly", "[alpha]\r\n[beta]\r\n", nullptr, 13, 11, "alpha\0beta\0\0~"s},
        {"sections one short", "[alpha]\r\n[beta]\r\n", nullptr, 12, 10, "alpha\0beta\0~"s},
        {"sections cut in a name", "[alpha]\r\n[beta]\r\n", nullptr, 9, 7, "alpha\0b\0~"s},
        {"sections size 2", "[alpha]\r\n", nullptr, 2, 0, "\0~"s},
        {"sections size 1", "[alpha]\r\n", nullptr, 1, 0, "\0"s},
        {"sections all listed, nameless ones not", "k=1\r\n[]\r\n[s]\r\n[t]\r\n[S]\r\n", nullptr,
         12, 6, "s\0t\0S\0\0~~~~~"s},
        {"no sections", "k=1\r\n", nullptr, 4, 0, "\0~~~"s},
        {"keys", "[s]\r\nalpha=1\r\nbeta=2\r\n", "s", 14, 11, "alpha\0beta\0\0~~"s},
        {"keys cut in a name", "[s]\r\nalpha=1\r\nbeta=2\r\n", "s", 11, 9, "alpha\0bet\0~"s},
        {"keys one short", "[s]\r\nab=1\r\ncd=2\r\nef=3\r\n", "s", 8, 6, "ab\0cd\0\0~"s},
        {"keys size 2 give the default", "[s]\r\nalpha=1\r\n", "s", 2, 1, "D\0"s},
        {"keys leave out ; and lines without =", "[s]\r\n;c=1\r\nlonely\r\n#h=2\r\n=v\r\n", "s", 8,
         4, "#h\0\0\0~~~"s},
        {"keys with a nameless first key give the default", "[s]\r\n=v\r\nk=1\r\n", "s", 8, 3,
         "DEF\0~~~~"s},
        {"keys of a section without keys", "[s]\r\n;c\r\n", "s", 8, 3, "DEF\0~~~~"s},
        {"keys of a missing section", "[s]\r\nk=1\r\n", "t", 8, 3, "DEF\0~~~~"s},
        {"keys: section name not trimmed", "[s]\r\nk=1\r\n", " s ", 8, 3, "DEF\0~~~~"s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile(iniPath, row.file);
        // Passing a null key selects list mode. A null section lists the sections; otherwise the
        // keys of `row.section` are listed.
        Read read = readRaw(row.section, nullptr, "DEF", row.size);
        EXPECT_EQ(read.ret, row.ret);
        EXPECT_EQ(read.buffer, row.buffer);
    }
}

// ---- Encodings -------------------------------------------------------------------------------

TEST(IniService, decodesBomFilesToWindows1252) {
    // Built with the "s" suffix so the NUL halves of each UTF-16 unit stay in the string. A
    // byte-order mark leads each of the three files.
    const std::string utf16le = "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0\r\0\n\0"
                                "h\0=\0\x2D\x4E\r\0\n\0e\0=\0\x3D\xD8\x00\xDE\r\0\n\0"s;
    const std::string utf16be = "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0w\0\xE9\0\r\0\n"s;
    const std::string utf8 = "\xEF\xBB\xBF[s]\r\nk=caf\xC3\xA9\r\neuro=\xE2\x82\xAC\r\n"
                             "macron=\xC4\x80\r\nhan=\xE4\xB8\xAD\r\nbad=\xFF\xFE\r\n"
                             "cl\xC3\xA9=1\r\nwide=\xEF\xBC\xA1\r\n";
    // From the rows: names are matched after decoding, so the raw UTF-8 bytes of a name no longer
    // match. UTF-16 without a byte-order mark reads as not found.
    expectLookups({
        {"UTF-8 Latin-1", utf8, "s", "k", "caf\xE9"},
        {"UTF-8 euro", utf8, "s", "euro", "\x80"},
        {"UTF-8 best fit", utf8, "s", "macron", "A"},
        {"UTF-8 fullwidth best fit", utf8, "s", "wide", "A"},
        {"UTF-8 no fit", utf8, "s", "han", "?"},
        {"UTF-8 invalid bytes", utf8, "s", "bad", "??"},
        {"UTF-8 name matched in 1252", utf8, "s", "cl\xE9", "1"},
        {"UTF-8 name not matched as bytes", utf8, "s", "cl\xC3\xA9", "DEF"},
        {"UTF-8 truncated sequences",
         "\xEF\xBB\xBFk=x\xE4\xB8y\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80", "", "k", "x?y???????"},
        {"UTF-8 line after the BOM", "\xEF\xBB\xBFk=1\r\n[s]\r\n", "", "k", "1"},
        {"UTF-16 LE", utf16le, "s", "k", "caf\xE9"},
        {"UTF-16 LE no fit", utf16le, "s", "h", "?"},
        {"UTF-16 LE surrogate pair", utf16le, "s", "e", "??"},
        {"UTF-16 BE", utf16be, "s", "k", "w\xE9"},
        {"UTF-16 LE without BOM is not read", "[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s, "s", "k",
         "DEF"},
    });
}

// ---- Writes ----------------------------------------------------------------------------------

TEST(IniService, wizardWritesANewPortalFile) {
    // The file does not exist before the first write, which creates it in the existing folder
    // Portals.
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    const char* path = "./Portals/Camp.ini";
    const Write writes[] = {{"portal", "x", "10.500000"},   {"portal", "y", "-20.250000"},
                            {"portal", "z", "2.000000"},    {"portal", "x2", "100.000000"},
                            {"portal", "y2", "200.000000"}, {"portal", "z2", "50.000000"},
                            {"portal", "title", "Camp"},    {"portal", "title2", "Town"}};
    for (const Write& write : writes) {
        EXPECT_EQ(WritePrivateProfileStringA(write.section, write.key, write.value, path), 1);
        // Each write is read back at once, before the next write.
        EXPECT_EQ(readValue(write.section, write.key, "DEF", path), write.value);
    }
    // Keys land in write order under one header, each line ending in CRLF.
    EXPECT_EQ(support::readFile(path),
              "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n"
              "y2=200.000000\r\nz2=50.000000\r\ntitle=Camp\r\ntitle2=Town\r\n");
}

// Each row writes in order and then compares the whole file. Any rewrite normalises every line:
// headers and names are trimmed, blank lines are dropped, and line ends become CRLF, while the
// file's encoding is kept.
TEST(IniService, rewritesFilesAsWindowsDoes) {
    const struct {
        const char* name;
        std::optional<std::string> initial;
        std::vector<Write> writes;
        std::string expected;
    } rows[] = {
        {"new file", std::nullopt, {{"s", "k", "v"}}, "[s]\r\nk=v\r\n"},
        {"overwrite keeps place and spelling",
         "[s]\r\nMyKey=old\r\nb=1\r\n",
         {{"S", "MYKEY", "newer"}},
         "[s]\r\nMyKey=newer\r\nb=1\r\n"},
        {"new key after the section's last line",
         "[s]\r\nk=1\r\n;comment\r\nlonely\r\n[t]\r\nx=1\r\n",
         {{"s", "n", "2"}},
         "[s]\r\nk=1\r\n;comment\r\nlonely\r\nn=2\r\n[t]\r\nx=1\r\n"},
        {"new section at the end",
         "[s]\r\nk=1\r\n\r\n\r\n",
         {{"t", "n", "2"}},
         "[s]\r\nk=1\r\n[t]\r\nn=2\r\n"},
        {"nameless section at the top",
         "[s]\r\nk=1\r\n",
         {{"", "top", "1"}, {" ", "top2", "2"}},
         "top=1\r\ntop2=2\r\n[s]\r\nk=1\r\n"},
        {"whole file normalised",
         "\r\n  [Lead]  \n  k1  =  v1  \n\n[After] junk\r\t#hash=1\n  ; c\n[ Spaced ]\n"
         "x=\"q\"\nlonely\n[NoClose\n=v0\nk=k\nk=dup\nlast=1",
         {{"Spaced", "new", "1"}},
         "[Lead]\r\nk1=v1\r\n[After]\r\n#hash=1\r\n; c\r\n[Spaced]\r\nx=\"q\"\r\nlonely\r\n"
         "[NoClose\r\n=v0\r\nk=k\r\nk=dup\r\nlast=1\r\nnew=1\r\n"},
        {"[] header dropped",
         "k0=0\r\n[s]\r\na=1\r\n[]\r\nk1=1\r\n",
         {{"s", "b", "2"}},
         "k0=0\r\n[s]\r\na=1\r\nb=2\r\nk1=1\r\n"},
        {"NULs cut on rewrite",
         "[s]\r\nk=ab\0cd\r\n\0k3=v3\r\n[t\0u]\r\n\0\r\n"s,
         {{"s", "new", "1"}},
         "[s]\r\nk=ab\r\n=v3\r\nnew=1\r\n[t]\r\n\r\n"},
        {"adjacent nameless keys: first kept",
         "[s]\r\n=a\r\n=b\r\nz=3\r\n",
         {{"s", "z", "4"}},
         "[s]\r\n=a\r\nz=4\r\n"},
        {"value keeps trailing blanks until the next rewrite",
         "[s]\r\n",
         {{"s", "k", "  padded  "}},
         "[s]\r\nk=padded  \r\n"},
        {"trailing blanks dropped by the next rewrite",
         "[s]\r\n",
         {{"s", "k", "  padded  "}, {"s", "z", "1"}},
         "[s]\r\nk=padded\r\nz=1\r\n"},
        {"new names keep trailing blanks", std::nullopt, {{" s ", " k ", "v"}}, "[s ]\r\nk =v\r\n"},
        {"nothing escaped",
         std::nullopt,
         {{"s", "x", "a\ny=injected"}, {"s", "a=b", "c"}, {"a]b", ";k", "\"q\""}},
         "[s]\r\nx=a\r\ny=injected\r\na=b=c\r\n[a]b]\r\n;k=\"q\"\r\n"},
        {"empty value", "[s]\r\nk=1\r\n", {{"s", "k", ""}}, "[s]\r\nk=\r\n"},
        {"line without = gets the value",
         "[s]\r\nlonely\r\n",
         {{"s", "lonely", "1"}},
         "[s]\r\nlonely=1\r\n"},
        {"duplicates: first changed",
         "[s]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n",
         {{"S", "K", "9"}},
         "[s]\r\nk=9\r\nk=2\r\n[S]\r\nk=3\r\n"},
        {"delete key",
         "[s]\r\na=1\r\nb=2\r\n[t]\r\nb=3\r\n",
         {{"s", "b", nullptr}},
         "[s]\r\na=1\r\n[t]\r\nb=3\r\n"},
        {"delete key from a later section of the name",
         "[s]\r\na=1\r\n[S]\r\nb=2\r\n",
         {{"s", "b", nullptr}},
         "[s]\r\na=1\r\n[S]\r\n"},
        {"delete with untrimmed names finds nothing",
         "[s]\r\na=1\r\n",
         {{" s ", " a ", nullptr}, {" s ", nullptr, nullptr}},
         "[s]\r\na=1\r\n"},
        {"delete section with its comments",
         "top=1\r\n[s]\r\na=1\r\n;c\r\n[t]\r\nb=2\r\n",
         {{"s", nullptr, nullptr}},
         "top=1\r\n[t]\r\nb=2\r\n"},
        {"delete the nameless section",
         "top=1\r\n[s]\r\na=1\r\n",
         {{"", nullptr, nullptr}},
         "[s]\r\na=1\r\n"},
        {"high bytes written raw",
         "[s]\r\n",
         {{"s", "k", "\x80\xE9\xFF\x81"}},
         "[s]\r\nk=\x80\xE9\xFF\x81\r\n"},
        {"UTF-8 BOM kept",
         "\xEF\xBB\xBF[s]\r\nk=1\r\nhan=\xE4\xB8\xAD\r\n",
         {{"s", "k", "caf\xE9\x80\x81"}},
         "\xEF\xBB\xBF[s]\r\nk=caf\xC3\xA9\xE2\x82\xAC\xC2\x81\r\nhan=\xE4\xB8\xAD\r\n"},
        {"UTF-16 LE kept",
         "\xFF\xFE[\0s\0]\0\r\0\n\0h\0=\0\x2D\x4E\r\0\n\0"s,
         {{"s", "k", "\xE9"}},
         "\xFF\xFE[\0s\0]\0\r\0\n\0h\0=\0\x2D\x4E\r\0\n\0k\0=\0\xE9\0\r\0\n\0"s},
        {"UTF-16 BE kept",
         "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n"s,
         {{"s", "k", "w"}},
         "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0w\0\r\0\n"s},
        {"rewrite starting with a BOM becomes UTF-8",
         "\t\xEF\xBB\xBF[portal]\0\r\nortal\r\n"s,
         {{"portal", "title", "v"}},
         "\xEF\xBB\xBF[portal]\r\nortal\r\n[portal]\r\ntitle=v\r\n"},
        {"lone surrogate kept",
         "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x00\xD8\r\0\n\0"s,
         {{"s", "n", "1"}},
         "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x00\xD8\r\0\n\0n\0=\0001\0\r\0\n\0"s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        // A row without initial bytes starts with no file, so its first write creates it.
        if (row.initial) {
            support::writeFile(iniPath, *row.initial);
        }
        writeAll(row.writes);
        EXPECT_EQ(support::readFile(iniPath), row.expected);
    }
}

// When a write changes nothing, the file keeps its exact bytes, including untrimmed LF lines. A
// write of "  v" over "v" counts as no change. A delete in a missing file creates no file.
TEST(IniService, leavesTheFileAloneWhenNothingChanges) {
    const struct {
        const char* name;
        std::optional<std::string> initial;
        Write write;
    } rows[] = {
        {"same value", "[s]\n  k = v  \nother\n", {"S", "K", "  v"}},
        {"delete missing key", "[s]\nk=v\n", {"s", "missing", nullptr}},
        {"delete missing section", "[s]\nk=v\n", {"t", nullptr, nullptr}},
        {"delete in a missing file", std::nullopt, {"s", "k", nullptr}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        if (row.initial) {
            support::writeFile(iniPath, *row.initial);
        }
        // writeAll still expects 1 from each of these writes that change nothing.
        writeAll({row.write});
        if (row.initial) {
            EXPECT_EQ(support::readFile(iniPath), *row.initial);
        } else {
            EXPECT_FALSE(fs::exists(iniPath));
        }
    }
}

// Each of these writes answers 0. The missing folder is not created and the folder at the path
// stays a folder.
TEST(IniService, reportsWritesThatCannotHappen) {
    const struct {
        const char* name;
        const char* path;
        const char* section;
        const char* value;
    } rows[] = {
        {"missing folder", "./none/t.ini", "s", "v"},
        {"delete in a missing folder", "./none/t.ini", "s", nullptr},
        {"path is a folder", "./folder.ini", "s", "v"},
        {"null section", iniPath, nullptr, "v"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        fs::create_directory("folder.ini");
        EXPECT_EQ(WritePrivateProfileStringA(row.section, "k", row.value, row.path), 0);
        EXPECT_FALSE(fs::exists("none"));
        EXPECT_TRUE(fs::is_directory("folder.ini"));
    }
}

TEST(IniService, flushesWithSectionKeyAndValueAllNullAsWindowsDoes) {
    // The answer is 0 whatever the flush did; nothing is made or written, and the next read
    // sees the file as it is.
    const struct {
        const char* name;
        const char* path;
    } rows[] = {
        {"a file read before", iniPath},
        {"a missing file", "./none.ini"},
        {"a missing folder", "./none/t.ini"},
        {"a folder", "./folder.ini"},
        {"every file", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        fs::create_directory("folder.ini");
        const std::string bytes = "[s]\nk=v\n";
        support::writeFile(iniPath, bytes);
        // The file is read before the flush, so whatever the service holds for t.ini is in place
        // when the flush runs.
        EXPECT_EQ(readValue("s", "k"), "v");

        EXPECT_EQ(WritePrivateProfileStringA(nullptr, nullptr, nullptr, row.path), 0);

        EXPECT_EQ(support::readFile(iniPath), bytes);
        EXPECT_FALSE(fs::exists("none.ini"));
        EXPECT_FALSE(fs::exists("none"));
        EXPECT_TRUE(fs::is_directory("folder.ini"));
        // The file is read again after the flush and must still give the same value.
        EXPECT_EQ(readValue("s", "k"), "v");
    }
}

// ---- Hostile files and the cache ---------------------------------------------------------

TEST(IniService, survivesHostileFilesWithoutChangingThem) {
    std::string garbage;
    std::uint32_t state = 12345;
    // A linear congruential generator with the fixed seed 12345, so every run gets the same 200000
    // bytes.
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte of the state is taken, since the low bits of such a generator repeat after
        // short periods.
        garbage += static_cast<char>(state >> 24);
    }
    std::string manyKeys;
    // 100000 lines of about 107 bytes each, a file of several megabytes with the portal section at
    // its end.
    for (int i = 0; i < 100000; ++i) {
        manyKeys += "k" + std::to_string(i) + "=" + std::string(100, 'v') + "\n";
    }
    const struct {
        const char* name;
        std::string file;
        std::string title;
    } rows[] = {
        {"random bytes", garbage, " "},
        {"random bytes, then a portal", garbage + "\r\n[portal]\r\ntitle=Camp\r\n", "Camp"},
        {"11 MB of keys, then a portal", manyKeys + "[portal]\ntitle=Camp\n", "Camp"},
        {"NULs only", std::string(5000, '\0'), " "},
        {"BOM only", "\xEF\xBB\xBF", " "},
        {"odd UTF-16", "\xFF\xFE[\0p\0o\0r\0t\0a\0l\0]\0\n\0title=X"s, " "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile(iniPath, row.file);
        // The default " " is what a portal file without a readable title gets. Rows expecting " "
        // are the ones where no [portal] title is found.
        EXPECT_EQ(readValue("portal", "title", " "), row.title);
        // Both list modes are run only for readRaw's guard check; their results are not compared.
        readRaw(nullptr, nullptr, "", 255);
        readRaw("portal", nullptr, "", 255);
        // Compared with == inside EXPECT_TRUE, so a failure does not print megabytes of file
        // bytes.
        EXPECT_TRUE(support::readFile(iniPath) == row.file) << "a read changed the file";
    }
}

// Inputs the fuzzer found (fuzz/run-fuzz.sh): read in every mode within the buffer, unchanged,
// and written on a copy.
TEST(IniService, handlesFuzzerFindings) {
    // Every file in this folder is one input. A new finding dropped into it is tested without any
    // change here.
    const fs::path findings = fs::path(PORTALS_TEST_DATA_DIR) / "platform" / "ini_regressions";
    for (const fs::directory_entry& entry : fs::directory_iterator(findings)) {
        SCOPED_TRACE(entry.path().filename().string());
        support::WorkingFolder folder;
        const std::string bytes = support::readFile(entry.path());
        support::writeFile(iniPath, bytes);
        // Sizes 0 to 3 cover the edge cases of the cut and of the list terminators; 255 is the
        // loader's size.
        for (std::uint32_t size : {0u, 1u, 2u, 3u, 255u}) {
            readRaw("portal", "title", " ", size);
            readRaw("portal", nullptr, " ", size);
            readRaw(nullptr, nullptr, " ", size);
        }
        EXPECT_TRUE(support::readFile(iniPath) == bytes) << "a read changed the file";
        // The write goes to the WorkingFolder copy, so the finding in the data folder keeps its
        // bytes.
        EXPECT_EQ(WritePrivateProfileStringA("portal", "title", "v", iniPath), 1);
    }
}

// Camp and Town have the same length and are written within the same second. Only the content can
// tell them apart.
TEST(IniService, seesFilesEditedBehindItsBack) {
    support::WorkingFolder folder;
    support::writeFile(iniPath, "[portal]\r\ntitle=Camp\r\n");
    EXPECT_EQ(readValue("portal", "title"), "Camp");
    // Same size, same second: only the content tells.
    support::writeFile(iniPath, "[portal]\r\ntitle=Town\r\n");
    EXPECT_EQ(readValue("portal", "title"), "Town");
    fs::remove(iniPath);
    // Once the file is gone, the default comes back rather than the last value read.
    EXPECT_EQ(readValue("portal", "title"), "DEF");
    support::writeFile(iniPath, "[portal]\r\ntitle=Fort\r\n");
    EXPECT_EQ(readValue("portal", "title"), "Fort");
}

// The file's time stamps are left to settle before the reads, so the edit must be seen through the
// change in its stamps alone.
TEST(IniService, seesAnEditToAFileReadLongAfterItsLastChange) {
    support::WorkingFolder folder;
    support::writeFile(iniPath, "[portal]\r\ntitle=Camp\r\n");
    // Let the file's time stamps settle, so that the next read trusts them alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(readValue("portal", "title"), "Camp");
    // A second read before the edit, so the edit below is the first change since the file was last
    // read.
    EXPECT_EQ(readValue("portal", "title"), "Camp");
    support::writeFile(iniPath, "[portal]\r\ntitle=Town\r\n");
    EXPECT_EQ(readValue("portal", "title"), "Town");
}

// A write must be visible to the very next read, with no edit of the file from outside.
TEST(IniService, readsItsOwnWritesAtOnce) {
    support::WorkingFolder folder;
    support::writeFile(iniPath, "[portal]\r\ntitle=Camp\r\n");
    EXPECT_EQ(readValue("portal", "title"), "Camp");
    ASSERT_EQ(WritePrivateProfileStringA("portal", "title", "Town", iniPath), 1);
    EXPECT_EQ(readValue("portal", "title"), "Town");
    // A null key deletes the whole [portal] section, so the title read after it gives the default.
    ASSERT_EQ(WritePrivateProfileStringA("portal", nullptr, nullptr, iniPath), 1);
    EXPECT_EQ(readValue("portal", "title"), "DEF");
}

} // namespace

namespace {

// The path, not the file once opened, is what is read: a link pointed at another file, a
// folder swapped for another, a file renamed over the old one. Each new file has the same
// size and was written in the same instant as the old one, so only its identity tells.
TEST(IniService, followsThePathToWhateverFileItNamesNow) {
    const struct {
        const char* name;
        // A plain function pointer; the lambdas below capture nothing, so each converts to one.
        void (*repoint)();
    } rows[] = {
        {"link pointed elsewhere",
         [] {
             fs::remove("t.ini");
             // t.ini now leads to b.ini. The path is the same, but the file behind it is not.
             fs::create_symlink("b.ini", "t.ini");
         }},
        {"folder replaced",
         [] {
             fs::rename("dir", "old-dir");
             // The folder in the path is swapped, while the path "./dir/t.ini" stays the same.
             fs::rename("other-dir", "dir");
         }},
        {"file renamed over it", [] { fs::rename("b.ini", "a.ini"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile("a.ini", "[portal]\r\ntitle=Camp\r\n");
        support::writeFile("b.ini", "[portal]\r\ntitle=Town\r\n");
        support::writeFile("dir/t.ini", "[portal]\r\ntitle=Camp\r\n");
        support::writeFile("other-dir/t.ini", "[portal]\r\ntitle=Town\r\n");
        // The link is made in every row, but only the first row reads through it.
        fs::create_symlink("a.ini", "t.ini");
        // Each row reads the path its repoint step changes: the link, the file in the swapped
        // folder, or the file renamed over.
        const char* path = std::string(row.name) == "folder replaced"        ? "./dir/t.ini"
                           : std::string(row.name) == "file renamed over it" ? "./a.ini"
                                                                             : iniPath;
        // Let the stamps settle, so that the cache trusts them alone.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_EQ(readValue("portal", "title", "DEF", path), "Camp");
        // A second read before the change, so the change below is the first one since the file was
        // last read.
        EXPECT_EQ(readValue("portal", "title", "DEF", path), "Camp");
        row.repoint();
        // The new file has the same size and stamp as the old one, so Town must come from
        // following the path anew.
        EXPECT_EQ(readValue("portal", "title", "DEF", path), "Town");
        // And its own writes through the new path read back at once.
        ASSERT_EQ(WritePrivateProfileStringA("portal", "title", "Fort", path), 1);
        EXPECT_EQ(readValue("portal", "title", "DEF", path), "Fort");
    }
}

// A file too large to hold in memory reads as an unreadable file does on Windows: every key
// takes its default, quickly, and nothing is thrown. (A sparse file: no disk is used.)
TEST(IniService, readsAFileTooLargeToHoldAsUnreadable) {
    support::WorkingFolder folder;
    support::writeFile(iniPath, "[portal]\r\ntitle=Camp\r\n");
    // One byte past 1 GiB. resize_file extends the file without writing the new bytes.
    fs::resize_file(iniPath, (std::uintmax_t{1} << 30) + 1);

    EXPECT_EQ(readValue("portal", "title", " "), " ");
    EXPECT_EQ(readValue("portal", "x", "0.000000"), "0.000000");
    // A key list of such a file gives the default, as a missing file's would.
    EXPECT_EQ(readValue("portal", nullptr, "DEF"), "DEF");
    // The write is refused with 0, and the size check below shows the file was not rewritten or
    // cut.
    EXPECT_EQ(WritePrivateProfileStringA("portal", "title", "Town", iniPath), 0);
    EXPECT_EQ(fs::file_size(iniPath), (std::uintmax_t{1} << 30) + 1);
}

} // namespace
