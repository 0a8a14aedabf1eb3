// The portal file: one INI section "portal" with the keys x, y, z, x2, y2, z2, title,
// title2, one portal pair per file in the folder Portals. Numbers are written as "%f" of
// the value widened to double and read as the C library's atof reads them (the full strtod
// syntax, the same on every platform), then narrowed to float.
#pragma once

#include "platform/file_replace.h"
#include "platform/paths.h"
#include "portals/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Size of the buffers INI values pass through.
constexpr std::size_t iniBufferSize = 256;

// ---- The file's section and keys, and what a missing key reads as ----------------------
constexpr const char* portalSection = "portal";
// The coordinates in file order: the first end's x, y, z, then the second end's.
constexpr std::array<const char*, 6> coordinateKeys = {"x", "y", "z", "x2", "y2", "z2"};
constexpr const char* firstTitleKey = "title";
constexpr const char* secondTitleKey = "title2";
// Optional: the way a player arriving at each end faces, in degrees ("%f", as the
// coordinates); and whether the portal takes the nearby wagon and horse ("on" or "off").
constexpr const char* firstHeadingKey = "heading";
constexpr const char* secondHeadingKey = "heading2";
constexpr const char* companionsKey = "companions";
// Optional: "1", "on" or "yes" (any letter case) pins the portal to the top of the list; the
// game writes "1" and removes the key.
constexpr const char* favouriteKey = "favourite";
constexpr const char* favouriteOnValue = "1";
constexpr const char* coordinateDefault = "0.000000";
constexpr const char* titleDefault = " ";
// The size every read of the file passes, numbers and titles alike: the title buffer's, so
// a title keeps at most its first titleBufferSize - 1 characters.
constexpr std::uint32_t portalReadSize = static_cast<std::uint32_t>(titleBufferSize);

// "%f" of the value widened to double; `out` holds iniBufferSize bytes.
void formatFloat(float value, char* out);

// How a number text converts: the value and how many characters formed the number
// (0 when none did, and the value is then 0.0).
struct NumberText {
    double value = 0.0;
    std::size_t consumed = 0;
};
// Converts as atof does: leading white space skipped, the longest prefix in strtod syntax
// (decimal, hexadecimal, exponent, infinity and not-a-number words), 0.0 when none.
NumberText parseNumberText(const char* text);
// Narrows to float, rounding to nearest; beyond float's range gives an infinity.
float narrowToFloat(double value);
// A finite heading taken into 0 up to 360 degrees (-90 is 270, 450 is 90).
float headingWithinCircle(float heading);

struct ValueFindings;

// Reads one portal file into a record whose titles are fresh buffers owned by `list`.
// Missing keys take their defaults (0.0 and " "); an unreadable path gives all defaults.
// `findings`, when given, gets what the read found wrong with the file's values. One INI
// read of the whole section "portal", its values taken by the rules of a read by key; a
// section past the service's limit is read key by key. `sectionBuffer` is scratch that a
// folder's files share, so that a load grows it once.
PortalRecord readPortalFile(PortalList& list, const char* path, ValueFindings* findings,
                            std::string& sectionBuffer);
PortalRecord readPortalFile(PortalList& list, const char* path, ValueFindings* findings = nullptr);
// The same record and findings from one INI read per key, in file order: the way a section
// past the service's limit is read, and the measure the section read is held to.
PortalRecord readPortalFileKeyByKey(PortalList& list, const char* path,
                                    ValueFindings* findings = nullptr);
// Whether the file's section "portal" fits the service's section limit, so that
// readPortalFile reads it in one call. For tests and measurements.
bool isPortalSectionReadWhole(const char* path);

// Makes the INI service forget what it holds of the file, without writing it, so that the
// next read sees what the file holds now.
void flushIniCache(const char* path);

// Edits a copy of the file and puts it in place of the file in one step. `edit` makes its
// INI writes into the path it is given (a temporary file beside `path`, holding the file's
// bytes, so its other sections and keys stay) and says whether all of them succeeded. The
// file is replaced only then; on any failure it is left untouched and the copy is removed.
// A link at `path` is replaced by a plain file; the copy starts as `link` says.
bool editFileInOneStep(const char* path, const std::function<bool(const char* tempPath)>& edit,
                       LinkAtTarget link = LinkAtTarget::startEmpty);
// One key of the "portal" section written in one step, as editFileInOneStep does; a null
// `value` removes the key. Every other section and key stays, also those of a file a link at
// `path` leads to (the INI service reads through the link); a link to nothing fails with
// nothing written.
bool writePortalValue(const char* path, const char* key, const char* value);

// True for a favourite key's value that pins the portal: "1", "on" or "yes", in any letter
// case.
bool isFavouriteValue(const char* text);

// Writes one end's three coordinates (x, y, z or x2, y2, z2) into the file at `path` in
// place, first failure last; for the edit an editFileInOneStep makes. True when all three
// were written.
bool writeEndCoordinates(const char* path, bool secondEnd, const WorldPosition& position);

// Writes the eight keys in order, in one step: the file holds either all eight new values
// or, when anything fails, exactly what it held before. True when it was written.
// With headings, heading and heading2 follow the titles.
bool writePortalFile(const char* path, const WorldPosition& first, const WorldPosition& second,
                     const char* firstTitle, const char* secondTitle,
                     std::optional<float> firstHeading = std::nullopt,
                     std::optional<float> secondHeading = std::nullopt);
// Writes one end's heading (heading or heading2) into the file at `path` in place, for the
// edit an editFileInOneStep makes.
bool writeEndHeading(const char* path, bool secondEnd, float heading);
