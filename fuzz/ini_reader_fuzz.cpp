// libFuzzer target for our INI service: any bytes as a portal file, read in every way the
// loader or a caller can ask (sections, keys, list modes, buffer sizes), then, on a copy, a
// write that must read back. Aborts on a broken buffer contract, on a read that changed
// the file, or on a write that does not read back. The title read, and the raw bytes, go
// through the title cleaning the game's screen sees: it must give valid UTF-8 of at most 40
// characters with no control character and no '~', and cleaning it again changes nothing.

#include "game/display_title.h"
#include "platform/ini_service.h"
#include "platform/ini_text.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::array<const char*, 5> sections = {"portal", "", " PORTAL ", "s", nullptr};
constexpr std::array<const char*, 11> keys = {"x",     "y",      "z", "x2", "y2",   "z2",
                                              "title", "title2", "",  ";k", nullptr};
constexpr std::array<std::uint32_t, 5> smallSizes = {0, 1, 2, 3, 8};
// Holds any value of an input up to run-fuzz.sh's 128 KB, UTF-16 included.
constexpr std::uint32_t largeSize = 3 * 131072;
constexpr std::size_t guardBytes = 16;
constexpr char fill = '\x5A';
constexpr const char* writtenValue = "Fuzz value";

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "ini fuzz: %s\n", what);
        std::abort();
    }
}

std::string folder() {
    static const std::string path = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("portals-ini-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made.string();
    }();
    return path;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One read with a guarded buffer: the result stays within size - 1 plus its NUL and nothing
// past `size` is touched.
std::string readChecked(const char* section, const char* key, const char* fallback,
                        std::uint32_t size, const std::string& path) {
    std::string buffer(size + guardBytes, fill);
    std::uint32_t ret =
        GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, path.c_str());
    check(buffer.find_first_not_of(fill, size) == std::string::npos, "wrote past the size");
    if (size == 0) {
        check(ret == 0, "size 0 returned characters");
        return "";
    }
    check(ret <= size - 1, "returned more than size - 1");
    check(buffer[ret] == '\0', "no NUL at the returned length");
    return buffer.substr(0, ret);
}

// The title as a fresh parse of the bytes gives it, to catch a cache that answers for an
// earlier file.
std::string freshTitle(const std::string& bytes) {
    IniDocument document = parseIniDocument(bytes);
    const IniEntry* entry = findIniEntry(document, toDocumentText(document.encoding, "portal"),
                                         toDocumentText(document.encoding, "title"));
    if (entry == nullptr || !entry->hasValue) {
        return "";
    }
    return std::string(stripIniQuotes(toAnsiText(document.encoding, entry->value)));
}

bool sameDocument(const IniDocument& a, const IniDocument& b) {
    if (a.encoding != b.encoding || a.sections.size() != b.sections.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        const IniSection& x = a.sections[i];
        const IniSection& y = b.sections[i];
        if (x.name != y.name || x.entries.size() != y.entries.size()) {
            return false;
        }
        for (std::size_t j = 0; j < x.entries.size(); ++j) {
            const IniEntry& p = x.entries[j];
            const IniEntry& q = y.entries[j];
            if (p.name != q.name || p.hasValue != q.hasValue || p.value != q.value) {
                return false;
            }
        }
    }
    return true;
}

// The shown title's promises, checked byte by byte.
void checkShownTitle(const std::string& title) {
    const std::string shown = displayTitle(title);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < shown.size();) {
        const auto lead = static_cast<unsigned char>(shown[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        check(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4), "a shown title has a bad lead byte");
        check(at + length <= shown.size(), "a shown title ends inside a character");
        for (std::size_t i = 1; i < length; ++i) {
            check((static_cast<unsigned char>(shown[at + i]) & 0xC0) == 0x80,
                  "a shown title has a bad continuation byte");
        }
        check(lead >= 0x20 && lead != 0x7F && lead != '~', "a shown title has a control or '~'");
        at += length;
        ++characters;
    }
    check(characters <= displayTitleLimit, "a shown title is too long");
    check(displayTitle(shown) == shown, "cleaning a shown title changed it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = folder() + "/portal.ini";
    const std::string copy = folder() + "/copy.ini";
    writeBytes(path, bytes);

    for (const char* section : sections) {
        for (const char* key : keys) {
            readChecked(section, key, "0.000000", 255, path);
        }
    }
    for (std::uint32_t bufferSize : smallSizes) {
        readChecked("portal", "title", " ", bufferSize, path);
        readChecked("portal", nullptr, "DEF", bufferSize, path);
        readChecked(nullptr, nullptr, "DEF", bufferSize, path);
    }
    readChecked("portal", "title", "\"q\"", 255, path);
    check(readChecked("portal", "title", nullptr, largeSize, path) == freshTitle(bytes),
          "a read disagrees with a fresh parse");
    check(readBytes(path) == bytes, "a read changed the file");
    checkShownTitle(freshTitle(bytes));
    checkShownTitle(bytes);

    writeBytes(copy, bytes);
    check(WritePrivateProfileStringA("portal", "title", writtenValue, copy.c_str()) == 1,
          "write failed");
    const std::string written = readBytes(copy);
    IniDocument edited = parseIniDocument(bytes);
    const IniEncoding encoding = edited.encoding;
    const bool changed =
        setIniValue(edited, toDocumentText(encoding, "portal"), toDocumentText(encoding, "title"),
                    toDocumentText(encoding, writtenValue));
    check(written == (changed ? serializeIniDocument(edited) : bytes),
          "the file holds something else than the edit");
    if (readChecked("portal", "title", " ", 255, copy) == writtenValue) {
        check(WritePrivateProfileStringA("portal", "title", writtenValue, copy.c_str()) == 1,
              "second write failed");
        check(readBytes(copy) == written, "writing the same value changed the file");
    } else {
        // Every call parses the file afresh, as on Windows, so a write may read back
        // otherwise only when its rewrite parses into something else than was written: a
        // name that held a NUL after blanks loses the blanks, a rewrite starting with a BOM
        // is read in another encoding.
        check(!sameDocument(parseIniDocument(written), edited), "a write did not read back");
    }
    WritePrivateProfileStringA("portal", "x", nullptr, copy.c_str());
    WritePrivateProfileStringA("portal", nullptr, nullptr, copy.c_str());
    return 0;
}
