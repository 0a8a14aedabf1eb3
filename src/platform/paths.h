// The path texts of the plug-in's files, the paths the platform's file services take for them,
// and every path as the player reads it. Every path is relative to the current folder, which
// the game sets to its own folder: the plug-in's files sit beside the game.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The folder part of every portal file's path text.
constexpr std::string_view portalsFolderText = ".\\Portals/";
// The path text by which the portals folder is listed.
constexpr const char* portalsListingText = "Portals/";
// Longest path text the 256-byte path buffers carry before their terminator.
constexpr std::size_t maxPathTextLength = 254;

// ".\Portals/" followed by the file name.
std::string portalPathText(std::string_view fileName);
// The path the platform's file services take for a path text: off Windows the leading
// ".\" of the folder part becomes "./"; on Windows the text is taken as it is.
std::string platformPath(std::string_view pathText);
// A path as the player reads it in a message, Portals.log or the checker's report: with one
// separator, the platform's own, never a mix. On Windows, where the slash separates as well,
// every slash is shown as a backslash (".\Portals\camp.ini"); elsewhere the path is shown as
// the platform takes it ("./Portals/camp.ini"), a backslash there being part of a name.
std::string shownPath(std::string_view pathText);
// The path of a file in the Portals folder as the player reads it.
std::string shownPortalPath(std::string_view fileName);
