// Changes to one portal file made from the game: moving it out of the way into
// Portals/deleted and back, writing a new title for one of its ends, and moving one end.
// Files are named as the folder listing gave them. The loader never looks into sub-folders,
// so a moved file is never loaded again until it is brought back (by the game's undo or by
// hand).
#pragma once

#include "portals/records.h"

#include <functional>
#include <optional>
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
// True for the deleted folder's entry in the Portals folder, in any letter case (as Windows
// names it): the plug-in's own, no portal file, so a load neither counts nor skips it.
bool isDeletedFolderName(std::string_view name);

// The first of `name`, "stem (2).ext", "stem (3).ext", ... for which `isTaken` is false;
// the number goes before the last dot, or at the end of a name without one. Empty when
// every number up to 9999 is taken.
std::string freeFileName(std::string_view name,
                         const std::function<bool(const std::string&)>& isTaken);

// A portal file moved into Portals/deleted: its own name in Portals, and the name it took
// in deleted ("camp (2).ini" when camp.ini was taken there).
struct DeletedPortalFile {
    std::string name;
    std::string nameInDeleted;
};

// Moves Portals/<fileName> into Portals/deleted (made when missing) under the file's own
// name, or the first free numbered one: on Windows its real (long) name also when the
// listing gave its short 8.3 name. False, with nothing moved, when the file is gone or it
// cannot be moved; the system's last error then says why (platform/log_services.h). Deleted
// files never leave the game folder: Portals/deleted must be a real folder inside Portals,
// and a link or a file there refuses the move (isDeletedFolderBlocked tells so).
// `moved`, when given, gets both names of the file moved.
bool movePortalFileToDeleted(std::string_view fileName, DeletedPortalFile* moved = nullptr);
// True when something that is not a real folder stands at Portals/deleted: a link (to a
// folder, to nothing), a junction, a file.
bool isDeletedFolderBlocked();

// How bringing a file back from Portals/deleted ended.
enum class RestoreOutcome {
    restored,
    nameTaken,       // a file of its name (letter case aside) is in Portals: nothing moved
    goneFromDeleted, // nothing of its name is left in Portals/deleted
    deletedBlocked,  // Portals/deleted is not a real folder (isDeletedFolderBlocked): nothing
                     // is read from it
    failed,          // the move was refused; the system's last error says why
};
// Moves Portals/deleted/<file.nameInDeleted> back to Portals/<file.name>, never replacing
// a file; the names as the move into deleted gave them (on Windows in UTF-8, so that a name
// the code page cannot hold comes back whole).
RestoreOutcome restorePortalFile(const DeletedPortalFile& file);

// The INI value text that the INI service reads back as exactly `title`: the title itself,
// or the title in double quotes when the service would otherwise trim its blanks or strip
// its own outer quotes.
std::string iniValueOfTitle(std::string_view title);

// Writes `title` to the key title (first end) or title2 (second end) of Portals/<fileName>.
// False when the file is gone or the INI service refuses the write (a read-only file); the
// system's last error then says why.
bool writePortalTitle(std::string_view fileName, bool secondEnd, std::string_view title);

// Writes one end's position (x, y, z or x2, y2, z2, "%f" as a save writes them), and its
// heading when given (heading or heading2), to
// Portals/<fileName> in one step; every other section, key and comment stays. A link there is
// replaced by a plain file holding what it led to, the file it led to untouched. False, with
// the file as it was, when it is gone, read-only, or the write is refused; the system's last
// error then says why.
bool writePortalEnd(std::string_view fileName, bool secondEnd, const WorldPosition& position,
                    std::optional<float> heading = std::nullopt);

// Writes favourite=1 into Portals/<fileName>, or with `favourite` false removes the key, in one
// step as the end's move does: every other key stays, a link there is replaced by a plain file.
// False, with the file as it was, when it is gone, read-only, or the write is refused; the
// system's last error then says why.
bool writePortalFavourite(std::string_view fileName, bool favourite);
