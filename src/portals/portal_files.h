// Changes to one portal file made from the game: moving it out of the way into
// Portals/deleted, and writing a new title for one of its ends. Files are named as the
// folder listing gave them. The loader never looks into sub-folders, so a moved file is
// never loaded again but stays for the player to bring back by hand.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// How an edit of a portal file from the game ended, for the ending every edit shares.
enum class EditOutcome {
    nothingWritten, // cancelled, unchanged, or asked to confirm
    written,        // the file was saved, renamed, moved away
    failed,         // the write was refused; the file is as it was
};

// The folder moved portal files go to, as the player is told of it.
constexpr const char* deletedFolderName = "deleted";

// The first of `name`, "stem (2).ext", "stem (3).ext", ... for which `isTaken` is false;
// the number goes before the last dot, or at the end of a name without one. Empty when
// every number up to 9999 is taken.
std::string freeFileName(std::string_view name,
                         const std::function<bool(const std::string&)>& isTaken);

// Moves Portals/<fileName> into Portals/deleted (made when missing) under the file's own
// name, or the first free numbered one: on Windows its real (long) name also when the
// listing gave its short 8.3 name. False, with nothing moved, when the file is gone or it
// cannot be moved; the system's last error then says why (platform/log_services.h).
bool movePortalFileToDeleted(std::string_view fileName);

// The INI value text that the INI service reads back as exactly `title`: the title itself,
// or the title in double quotes when the service would otherwise trim its blanks or strip
// its own outer quotes.
std::string iniValueOfTitle(std::string_view title);

// Writes `title` to the key title (first end) or title2 (second end) of Portals/<fileName>.
// False when the file is gone or the INI service refuses the write (a read-only file); the
// system's last error then says why.
bool writePortalTitle(std::string_view fileName, bool secondEnd, std::string_view title);
