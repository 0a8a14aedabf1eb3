// What reading one portal file's values found that a player would want to know: keys
// missing (their defaults taken), number texts that are not or only partly numbers, and
// coordinates that are not finite. Written as the loader reads the file, worded once here
// for both Portals.log and the checker. Deeper looks at a file (its size, its name, its
// titles' length, its ends) are the checker's own.
#pragma once

#include "portals/file_format.h"

#include <cstddef>
#include <string>
#include <vector>

enum class ValueFindingKind {
    missingKey,    // a key is missing and took its default ("" for no key of the file at all)
    notNumber,     // a number text with no number at its start: read as 0
    partlyNumber,  // a number text with something after the number
    nonFinite,     // a coordinate is infinite or not a number: the portal is never usable
    badHeading,    // a heading with no finite number: that end arrives without a heading
    badCompanions, // companions is neither on nor off: folder order decides
};

struct ValueFinding {
    ValueFindingKind kind = ValueFindingKind::missingKey;
    std::string key;     // the INI key concerned; empty for the whole file
    std::string message; // for people
};

struct ValueFindings {
    std::vector<ValueFinding> items; // missing keys, then number texts, then non-finite values
    std::size_t missingNumbers = 0;  // how many of the six coordinates are missing
};

// As the reader meets each key, in file order.
void noteMissingKey(ValueFindings& findings, const char* key, bool isTitle);
// A coordinate's text as read, what it parsed as, and the value it gave.
void noteNumberText(ValueFindings& findings, const char* key, const char* text,
                    const NumberText& number, float value);
// An optional heading's text as read (present), what it parsed as, and the value it gave.
void noteHeadingText(ValueFindings& findings, const char* key, const char* text,
                     const NumberText& number, float value);
// A companions value that is neither on nor off.
void noteCompanionsText(ValueFindings& findings, const char* text);
// After the last key: orders the findings, and makes a file with none of its eight keys one
// finding instead of eight.
void finishValueFindings(ValueFindings& findings);

// What a file with none of its values gives: "it loads as a portal at the world origin with
// both titles " "".
constexpr const char* allDefaultsText = "it loads as a portal at the world origin with both "
                                        "titles \" \"";
// An entry that is a folder (or no file at all), which loads as all defaults.
std::string notAFileText(bool isFolder);

// A text in double quotes, its control bytes escaped, as findings quote file text.
std::string quotedText(const std::string& text);
// "%f" of a value, as findings and the checker's report show numbers.
std::string sixDecimals(double value);
