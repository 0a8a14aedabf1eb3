// Portal file reader and writer over the INI service.

#include "portals/file_format.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include "platform/ascii_text.h"
#include "platform/file_replace.h"
#include "platform/ini_section.h"
#include "platform/log_services.h"
#include "portals/value_findings.h"

namespace {
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A number too large or too small for a double: strtod gives an infinity or zero. Which one
// follows from where the first non-zero digit stands, moved by the exponent: the exponent's
// sign alone misjudges texts such as 0.000...1 with no exponent at all.
double outOfRangeValue(const char* begin, const char* end, bool hexadecimal) {
    const char exponentMark = hexadecimal ? 'p' : 'e';
    const long long digitWeight = hexadecimal ? 4 : 1; // a hex digit is four binary places
    const char* p = hexadecimal ? begin + 2 : begin;
    long long magnitude = 0;
    bool nonZeroSeen = false;
    bool afterPoint = false;
    for (; p < end && (*p | 0x20) != exponentMark; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        nonZeroSeen = nonZeroSeen || *p != '0';
        if (!afterPoint && nonZeroSeen) {
            magnitude += digitWeight;
        } else if (afterPoint && !nonZeroSeen) {
            magnitude -= digitWeight;
        }
    }
    if (p < end) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) {
            ++p;
        }
        long long exponent = 0;
        for (; p < end && exponent < 1000000000; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        magnitude += negativeExponent ? -exponent : exponent;
    }
    return magnitude > 0 ? HUGE_VAL : 0.0;
}

// A default no portal file holds: reading it back means the key is missing. Reading with it
// costs nothing more than reading with the key's own default.
constexpr const char* missingMark = "\x01portals: no such key\x01";

bool isMissingMark(const char* text) {
    return std::strcmp(text, missingMark) == 0;
}

// Where one file's values come from: the lines of its section read whole, or the file key
// by key (a section past the service's limit).
struct PortalValues {
    const char* path = nullptr;
    bool keyByKey = false;
    std::string_view lines;
};

// The key's value in `out` (portalReadSize bytes) as a read by key with the default
// missingMark gives it.
void readValue(const PortalValues& values, const char* key, char* out) {
    if (!values.keyByKey) {
        switch (findIniSectionValue(values.lines, key, out, portalReadSize)) {
        case IniSectionValue::found:
            return;
        case IniSectionValue::missing:
            std::strcpy(out, missingMark);
            return;
        case IniSectionValue::askService:
            break;
        }
    }
    GetPrivateProfileStringA(portalSection, key, missingMark, out, portalReadSize, values.path);
}

float readNumber(const PortalValues& values, const char* key, ValueFindings* findings) {
    // The number buffer has one byte more than the read passes: room the read never uses.
    char text[iniBufferSize] = {};
    readValue(values, key, text);
    if (isMissingMark(text)) {
        if (findings != nullptr) {
            noteMissingKey(*findings, key, false);
        }
        return narrowToFloat(parseNumberText(coordinateDefault).value);
    }
    const NumberText number = parseNumberText(text);
    const float value = narrowToFloat(number.value);
    if (findings != nullptr) {
        noteNumberText(*findings, key, text, number, value);
    }
    return value;
}

// An optional heading: none when the key is missing, or when its text gives no finite number
// (a finding then, since the player meant one).
void readHeading(const PortalValues& values, const char* key, PortalEndpoint& end,
                 ValueFindings* findings) {
    char text[iniBufferSize] = {};
    readValue(values, key, text);
    if (isMissingMark(text)) {
        return;
    }
    const NumberText number = parseNumberText(text);
    const float value = narrowToFloat(number.value);
    if (findings != nullptr) {
        noteHeadingText(*findings, key, text, number, value);
    }
    if (number.consumed == 0 || !std::isfinite(value)) {
        return;
    }
    end.hasHeading = true;
    end.heading = headingWithinCircle(value);
}

// The switch words a player may write for on and off, in any letter case.
struct CompanionsWord {
    const char* word;
    CompanionsRule rule;
};
constexpr std::array<CompanionsWord, 6> companionsWords = {{{"on", CompanionsRule::on},
                                                            {"off", CompanionsRule::off},
                                                            {"yes", CompanionsRule::on},
                                                            {"no", CompanionsRule::off},
                                                            {"true", CompanionsRule::on},
                                                            {"false", CompanionsRule::off}}};

CompanionsRule readCompanions(const PortalValues& values, ValueFindings* findings) {
    char text[iniBufferSize] = {};
    readValue(values, companionsKey, text);
    if (isMissingMark(text)) {
        return CompanionsRule::byFolderOrder;
    }
    for (const CompanionsWord& word : companionsWords) {
        if (equalsIgnoreCase(text, word.word)) {
            return word.rule;
        }
    }
    if (findings != nullptr) {
        noteCompanionsText(*findings, text);
    }
    return CompanionsRule::byFolderOrder;
}

const char* readTitle(PortalList& list, const PortalValues& values, const char* key,
                      ValueFindings* findings) {
    char* title = allocateTitle(list);
    readValue(values, key, title);
    if (isMissingMark(title)) {
        // The default as the service gives it back: " " stays " ".
        std::strcpy(title, titleDefault);
        if (findings != nullptr) {
            noteMissingKey(*findings, key, true);
        }
    }
    return title;
}

// Anything but a favourite's word, a missing key among them, leaves the portal unpinned.
bool readFavourite(const PortalValues& values) {
    char text[iniBufferSize] = {};
    readValue(values, favouriteKey, text);
    return !isMissingMark(text) && isFavouriteValue(text);
}

PortalRecord readPortalValues(PortalList& list, const PortalValues& values,
                              ValueFindings* findings) {
    PortalRecord record;
    record.first.position.x = readNumber(values, coordinateKeys[0], findings);
    record.first.position.y = readNumber(values, coordinateKeys[1], findings);
    record.first.position.z = readNumber(values, coordinateKeys[2], findings);
    record.second.position.x = readNumber(values, coordinateKeys[3], findings);
    record.second.position.y = readNumber(values, coordinateKeys[4], findings);
    record.second.position.z = readNumber(values, coordinateKeys[5], findings);
    record.first.title = readTitle(list, values, firstTitleKey, findings);
    record.second.title = readTitle(list, values, secondTitleKey, findings);
    readHeading(values, firstHeadingKey, record.first, findings);
    readHeading(values, secondHeadingKey, record.second, findings);
    record.companions = readCompanions(values, findings);
    record.favourite = readFavourite(values);
    if (findings != nullptr) {
        finishValueFindings(*findings);
    }
    return record;
}

// A portal file's section is a few hundred characters: one read fits almost every file.
constexpr std::uint32_t firstSectionSize = 2048;

// Reads the section "portal" whole into `buffer`, growing it while the service may have cut
// the lines short, up to the service's limit. False when the section needs more.
bool readPortalSection(const char* path, std::string& buffer, std::string_view& lines) {
    std::uint32_t size = std::max<std::uint32_t>(
        firstSectionSize,
        static_cast<std::uint32_t>(std::min<std::size_t>(buffer.size(), iniSectionLimit)));
    for (;;) {
        buffer.resize(size);
        const std::uint32_t count =
            GetPrivateProfileSectionA(portalSection, buffer.data(), size, path);
        // A list cut short comes back as size - 2 characters: only a larger buffer tells
        // it from one that fits exactly.
        if (count + 2 < size) {
            lines = std::string_view(buffer.data(), count);
            return true;
        }
        if (size == iniSectionLimit) {
            return false;
        }
        size = std::min(size * 2, iniSectionLimit);
    }
}
} // namespace

bool isFavouriteValue(const char* text) {
    return equalsIgnoreCase(text, "1") || equalsIgnoreCase(text, "on") ||
           equalsIgnoreCase(text, "yes");
}

void formatFloat(float value, char* out) {
    std::snprintf(out, iniBufferSize, "%f", static_cast<double>(value));
}

NumberText parseNumberText(const char* text) {
    // Our own conversion, not the C runtime's: not every Windows runtime's atof reads the
    // hexadecimal, infinity and not-a-number forms, and files must read the same everywhere.
    const char* begin = text;
    const char* p = text;
    while (isAsciiSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p == '-') {
        return NumberText{}; // a second sign: from_chars would take it, strtod does not
    }
    const char* end = p + std::strlen(p);
    double value = 0.0;
    std::from_chars_result result{p, std::errc::invalid_argument};
    bool hexadecimal = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                       (isHexDigit(p[2]) || (p[2] == '.' && isHexDigit(p[3])));
    if (hexadecimal) {
        result = std::from_chars(p + 2, end, value, std::chars_format::hex);
    } else {
        result = std::from_chars(p, end, value, std::chars_format::general);
    }
    if (result.ec == std::errc::invalid_argument) {
        return NumberText{};
    }
    if (result.ec == std::errc::result_out_of_range) {
        value = outOfRangeValue(p, result.ptr, hexadecimal);
    }
    return NumberText{negative ? -value : value, static_cast<std::size_t>(result.ptr - begin)};
}

float headingWithinCircle(float heading) {
    float within = std::fmod(heading, 360.0f);
    if (within < 0.0f) {
        within += 360.0f;
    }
    // A tiny negative heading rounds up to 360 itself, which is 0.
    return within >= 360.0f ? 0.0f : within;
}

float narrowToFloat(double value) {
    // Beyond FLT_MAX by half an ulp or more rounds to infinity; the cast itself would be
    // undefined for finite values out of range.
    constexpr double limit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (value >= limit) {
        return HUGE_VALF;
    }
    if (value <= -limit) {
        return -HUGE_VALF;
    }
    if (value > static_cast<double>(FLT_MAX)) {
        return FLT_MAX;
    }
    if (value < -static_cast<double>(FLT_MAX)) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

PortalRecord readPortalFile(PortalList& list, const char* path, ValueFindings* findings,
                            std::string& sectionBuffer) {
    std::string_view lines;
    if (!readPortalSection(path, sectionBuffer, lines)) {
        return readPortalFileKeyByKey(list, path, findings);
    }
    return readPortalValues(list, PortalValues{path, false, lines}, findings);
}

PortalRecord readPortalFile(PortalList& list, const char* path, ValueFindings* findings) {
    std::string sectionBuffer;
    return readPortalFile(list, path, findings, sectionBuffer);
}

PortalRecord readPortalFileKeyByKey(PortalList& list, const char* path, ValueFindings* findings) {
    return readPortalValues(list, PortalValues{path, true, {}}, findings);
}

bool isPortalSectionReadWhole(const char* path) {
    std::string buffer;
    std::string_view lines;
    return readPortalSection(path, buffer, lines);
}

void flushIniCache(const char* path) {
    // Section, key and value all null ask for a flush; the answer is always "failed".
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
}

bool editFileInOneStep(const char* path, const std::function<bool(const char* tempPath)>& edit,
                       LinkAtTarget link) {
    std::string tempPath;
    if (!copyToTempFile(path, tempPath, link)) {
        return false;
    }
    if (!edit(tempPath.c_str()) || !replaceWithTempFile(tempPath.c_str(), path)) {
        // The failure's own error, not the clean-up's, is what the log tells.
        const int error = lastSystemError();
        removeTempFile(tempPath.c_str());
        setLastSystemError(error);
        return false;
    }
    return true;
}

bool writePortalValue(const char* path, const char* key, const char* value) {
    return editFileInOneStep(
        path,
        [&](const char* tempPath) {
            return WritePrivateProfileStringA(portalSection, key, value, tempPath) != 0;
        },
        LinkAtTarget::readThrough);
}

bool writeEndCoordinates(const char* path, bool secondEnd, const WorldPosition& position) {
    const std::array<float, 3> values = {position.x, position.y, position.z};
    const std::size_t firstKey = secondEnd ? 3 : 0;
    // The first failure ends the edit: the copy is thrown away anyway.
    char number[iniBufferSize] = {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        formatFloat(values[i], number);
        if (WritePrivateProfileStringA(portalSection, coordinateKeys[firstKey + i], number, path) ==
            0) {
            return false;
        }
    }
    return true;
}

bool writeEndHeading(const char* path, bool secondEnd, float heading) {
    char number[iniBufferSize] = {};
    formatFloat(heading, number);
    return WritePrivateProfileStringA(portalSection, secondEnd ? secondHeadingKey : firstHeadingKey,
                                      number, path) != 0;
}

bool writePortalFile(const char* path, const WorldPosition& first, const WorldPosition& second,
                     const char* firstTitle, const char* secondTitle,
                     std::optional<float> firstHeading, std::optional<float> secondHeading) {
    return editFileInOneStep(path, [&](const char* tempPath) {
        return writeEndCoordinates(tempPath, false, first) &&
               writeEndCoordinates(tempPath, true, second) &&
               WritePrivateProfileStringA(portalSection, firstTitleKey, firstTitle, tempPath) !=
                   0 &&
               WritePrivateProfileStringA(portalSection, secondTitleKey, secondTitle, tempPath) !=
                   0 &&
               (!firstHeading || writeEndHeading(tempPath, false, *firstHeading)) &&
               (!secondHeading || writeEndHeading(tempPath, true, *secondHeading));
    });
}
