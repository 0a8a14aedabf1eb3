// The checker's JSON writer: names and titles as JSON strings (8-bit text with no encoding
// of its own), coordinates as numbers or null, and the report's lists.

#include "checker/json_report.h"

#include "platform/paths.h"
#include "portals/loader.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace checker {

// Each kind's JSON word is its enumerator's name, spelt the same way. The switch has no default
// case, so a compiler can warn when a kind is added to FindingKind without a case here.
const char* kindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::missingKey:
        return "missingKey";
    case FindingKind::partlyNumber:
        return "partlyNumber";
    case FindingKind::notNumber:
        return "notNumber";
    case FindingKind::nonFinite:
        return "nonFinite";
    case FindingKind::notIniName:
        return "notIniName";
    case FindingKind::notAFile:
        return "notAFile";
    case FindingKind::unreadable:
        return "unreadable";
    case FindingKind::largeFile:
        return "largeFile";
    case FindingKind::pathTooLong:
        return "pathTooLong";
    case FindingKind::titleCut:
        return "titleCut";
    case FindingKind::titleLong:
        return "titleLong";
    case FindingKind::sameContents:
        return "sameContents";
    case FindingKind::endsClose:
        return "endsClose";
    case FindingKind::settings:
        return "settings";
    case FindingKind::badHeading:
        return "badHeading";
    case FindingKind::badCompanions:
        return "badCompanions";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to FindingKind.
    return "unknown";
}

namespace {
// Length of the valid UTF-8 sequence at `i`, 0 when there is none.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The lead byte decides the sequence's length and the range its second byte must fall in.
    // Outside the special cases below, that range is the usual continuation range, 0x80 to 0xBF.
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start an over-long form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be 0xA0 or more, or the form is over-long. After 0xED it
        // must be at most 0x9F, which keeps out the surrogates U+D800 to U+DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte must be 0x90 or more, or the form is over-long. After 0xF4 it
        // must be at most 0x8F, so nothing goes past U+10FFFF. Leads from 0xF5 up, and stray
        // continuation bytes, fall to the else.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not valid. This check also keeps the reads
    // below within the string.
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    // The third and fourth bytes, when there are any, may be any continuation byte. For example,
    // E2 82 AC is 3 long, while E2 82 41 gives 0.
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string. Names and titles are 8-bit text with no encoding of their own: valid UTF-8
// passes as it is, and any other byte is written as the code point of the same number.
std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte == '\n') {
            json += "\\n";
        } else if (byte == '\r') {
            json += "\\r";
        } else if (byte == '\t') {
            json += "\\t";
        } else if (byte >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length > 0) {
                json.append(text, i, length);
                i += length;
                continue;
            }
            char escape[8] = {};
            // A byte is at most 0xFF, so the escape is six characters and fits in 8 with its
            // terminator.
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            json += escape;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8] = {};
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            json += escape;
        } else {
            json += static_cast<char>(byte);
        }
        ++i;
    }
    return json + "\"";
}

// JSON has no infinity or not-a-number: those are null (and a finding says which).
std::string jsonNumber(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64] = {};
    // Nine significant digits are enough for any float to read back as the same float. %g drops
    // trailing zeros, so 1.5f is written 1.5, and 1e10f is written 1e+10, which is still a JSON
    // number.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string jsonEndpoint(const EndpointView& end) {
    // The heading member is left out when the end has none, so a reader can tell a missing heading
    // from a non-finite one, which is written as null.
    return "{\"title\": " + jsonString(end.title) + ", \"x\": " + jsonNumber(end.position.x) +
           ", \"y\": " + jsonNumber(end.position.y) + ", \"z\": " + jsonNumber(end.position.z) +
           (end.hasHeading ? ", \"heading\": " + jsonNumber(end.heading) : std::string()) + "}";
}

std::string jsonFinding(const Finding& finding) {
    std::string json = "{\"kind\": \"" + std::string(kindName(finding.kind)) +
                       "\", \"file\": " + jsonString(finding.file);
    if (!finding.key.empty()) {
        json += ", \"key\": " + jsonString(finding.key);
    }
    return json + ", \"message\": " + jsonString(finding.message) + "}";
}

// An empty list is written as [] in place. Otherwise each item, written by `each`, gets its own
// line two spaces deeper than `indent`, with commas between items and the closing bracket back at
// `indent`.
template <typename T, typename F>
std::string jsonList(const std::vector<T>& items, const std::string& indent, F&& each) {
    if (items.empty()) {
        return "[]";
    }
    std::string json = "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        json += indent + "  " + each(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    }
    return json + indent + "]";
}
} // namespace

// Each member after the first is written with its leading comma and newline, so the optional
// members below can be left out without leaving a stray comma.
std::string describeJson(const FolderReport& report) {
    // Paths as the player reads them: with the platform's one separator (platform/paths.h).
    std::string json = "{\n  \"folder\": " + jsonString(shownPath(report.folder)) + ",\n";
    json += "  \"readable\": " + std::string(report.readable ? "true" : "false") + ",\n";
    if (!report.readable) {
        json += "  \"message\": " + jsonString(portalsMissingMessage) + ",\n";
    }
    json += "  \"portals\": " + jsonList(report.portals, "  ", [](const PortalView& portal) {
                return "{\"position\": " + std::to_string(portal.position) +
                       ", \"file\": " + jsonString(portal.file) +
                       ", \"path\": " + jsonString(shownPath(portal.path)) +
                       ", \"first\": " + jsonEndpoint(portal.first) +
                       ", \"second\": " + jsonEndpoint(portal.second) +
                       ", \"companions\": " + (portal.companions ? "true" : "false") +
                       ", \"companionsBy\": " +
                       (portal.companionsByFile ? "\"file\"" : "\"folderOrder\"") +
                       ", \"findings\": " + jsonList(portal.findings, "    ", jsonFinding) + "}";
            });
    json += ",\n  \"notLoaded\": " + jsonList(report.notLoaded, "  ", jsonFinding);
    json += ",\n  \"ignored\": " + jsonList(report.ignored, "  ", jsonString);
    // Only when there are some: most folders never have any.
    if (!report.leftovers.empty()) {
        json += ",\n  \"leftovers\": " + jsonList(report.leftovers, "  ", jsonString);
    }
    // Only a settings file that is there has anything to say.
    if (report.settingsFound) {
        json += ",\n  \"settings\": {\"path\": " + jsonString(shownPath(report.settingsPath)) +
                ", \"companionPortals\": " + std::to_string(report.companionPortals) +
                ", \"findings\": " + jsonList(report.settingsProblems, "    ", jsonFinding) +
                ", \"ignored\": " + jsonList(report.settingsIgnored, "    ", jsonString) + "}";
    }
    // Only when there are some; information, not findings.
    if (!report.hubs.empty()) {
        json += ",\n  \"hubs\": " + jsonList(report.hubs, "  ", [](const HubView& hub) {
                    return "{\"kind\": \"hub\", \"x\": " + jsonNumber(hub.at.x) +
                           ", \"y\": " + jsonNumber(hub.at.y) + ", \"z\": " + jsonNumber(hub.at.z) +
                           ", \"destinations\": " + jsonList(hub.destinations, "    ", jsonString) +
                           ", \"message\": " + jsonString(hub.message) + "}";
                });
    }
    // Both numbers are worked out from the report at the moment it is written, so they agree with
    // the lists above.
    json += ",\n  \"findingCount\": " + std::to_string(findingCount(report));
    json += ",\n  \"exitStatus\": " + std::to_string(exitStatusOf(report)) + "\n}\n";
    return json;
}

} // namespace checker
