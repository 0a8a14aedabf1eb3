// Findings about a portal file's values, in the words the log and the checker share.

#include "portals/value_findings.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The number of missing-key findings that means the file had none of its keys. finishValueFindings
// compares the count against it.
constexpr std::size_t keyCount = coordinateKeys.size() + 2;

// Ranks for the sort in finishValueFindings: missing keys first, then texts that are not or only
// partly numbers, then non-finite coordinates, bad headings and bad companions. The return after
// the switch covers a value outside the listed enumerators.
int orderOf(ValueFindingKind kind) {
    switch (kind) {
    case ValueFindingKind::missingKey:
        return 0;
    case ValueFindingKind::notNumber:
    case ValueFindingKind::partlyNumber:
        return 1;
    case ValueFindingKind::nonFinite:
    case ValueFindingKind::badHeading:
    case ValueFindingKind::badCompanions:
        return 2;
    }
    return 3;
}

// A number text with something after its number, white space aside.
void notePartlyNumber(ValueFindings& findings, const char* key, const char* text,
                      const NumberText& number, float value) {
    // Trailing ASCII white space is not counted as something after the number. With 4 characters
    // consumed, "12.5  " trims to an end of 4 and gives no finding, while "12.5m" keeps an end of
    // 5 and is noted.
    std::size_t end = std::strlen(text);
    while (end > 0 && isAsciiSpace(text[end - 1])) {
        --end;
    }
    if (number.consumed < end) {
        findings.items.push_back(ValueFinding{ValueFindingKind::partlyNumber, key,
                                              std::string(key) + " = " + quotedText(text) +
                                                  " is only partly a number: the plug-in reads " +
                                                  sixDecimals(static_cast<double>(value))});
    }
}
} // namespace

std::string notAFileText(bool isFolder) {
    return std::string(isFolder ? "a folder" : "not a file") +
           ", not a portal file: " + allDefaultsText;
}

std::string quotedText(const std::string& text) {
    return "\"" + escapeControlBytes(text) + "\"";
}

std::string sixDecimals(double value) {
    char text[96] = {};
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Only coordinates count toward missingNumbers; a missing title is noted but not counted.
void noteMissingKey(ValueFindings& findings, const char* key, bool isTitle) {
    if (!isTitle) {
        ++findings.missingNumbers;
    }
    findings.items.push_back(ValueFinding{ValueFindingKind::missingKey, key,
                                          std::string("key ") + key +
                                              " is missing: the plug-in takes " +
                                              (isTitle ? "\" \" (one space)" : "0")});
}

void noteNumberText(ValueFindings& findings, const char* key, const char* text,
                    const NumberText& number, float value) {
    // A text with nothing consumed is read as 0. Otherwise it is checked for trailing text.
    if (number.consumed == 0) {
        findings.items.push_back(ValueFinding{ValueFindingKind::notNumber, key,
                                              std::string(key) + " = " + quotedText(text) +
                                                  " is not a number: the plug-in reads 0"});
    } else {
        notePartlyNumber(findings, key, text, number, value);
    }
    // This check is independent of the ones above, so one coordinate text can give two findings,
    // one of them nonFinite.
    if (!std::isfinite(value)) {
        findings.items.push_back(
            ValueFinding{ValueFindingKind::nonFinite, key,
                         std::string(key) + " = " + quotedText(text) + " reads as " +
                             sixDecimals(static_cast<double>(value)) +
                             ": the plug-in never offers this portal, and draws no marker at "
                             "that end"});
    }
}

void noteHeadingText(ValueFindings& findings, const char* key, const char* text,
                     const NumberText& number, float value) {
    const std::string said = std::string(key) + " = " + quotedText(text);
    // Unlike a coordinate, a heading gives at most one finding: a text that is not a number, or
    // one that is not finite, returns before the trailing-text check.
    if (number.consumed == 0) {
        findings.items.push_back(
            ValueFinding{ValueFindingKind::badHeading, key,
                         said + " is not a number: the plug-in turns no one arriving at this end"});
        return;
    }
    if (!std::isfinite(value)) {
        findings.items.push_back(
            ValueFinding{ValueFindingKind::badHeading, key,
                         said + " reads as " + sixDecimals(static_cast<double>(value)) +
                             ": the plug-in turns no one arriving at this end"});
        return;
    }
    notePartlyNumber(findings, key, text, number, value);
}

// Always notes one finding. Deciding that the text is neither on nor off is the caller's.
void noteCompanionsText(ValueFindings& findings, const char* text) {
    findings.items.push_back(
        ValueFinding{ValueFindingKind::badCompanions, companionsKey,
                     std::string(companionsKey) + " = " + quotedText(text) +
                         " is neither on nor off: folder order decides whether the horse and "
                         "wagon come along"});
}

void finishValueFindings(ValueFindings& findings) {
    const auto missing =
        std::count_if(findings.items.begin(), findings.items.end(),
                      [](const ValueFinding& f) { return f.kind == ValueFindingKind::missingKey; });
    // When every key is missing, the whole list is replaced by one finding with an empty key.
    // missingNumbers keeps the count it reached.
    if (static_cast<std::size_t>(missing) == keyCount) {
        findings.items.assign(
            1, ValueFinding{ValueFindingKind::missingKey, "",
                            std::string("no [portal] section with any of its keys, or the file "
                                        "cannot be read: ") +
                                allDefaultsText});
        return;
    }
    // A stable sort keeps file order within each rank, so two missing keys stay in the order the
    // reader met them.
    std::stable_sort(findings.items.begin(), findings.items.end(),
                     [](const ValueFinding& a, const ValueFinding& b) {
                         return orderOf(a.kind) < orderOf(b.kind);
                     });
}
