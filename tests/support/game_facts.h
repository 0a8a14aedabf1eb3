// The facts of the game and of the player's screen that tests check the plug-in against,
// written out by hand once: native hashes, Windows virtual-key codes, the game's own names
// and every message a player reads. Tests use these and never the plug-in's own constants,
// so that a wrong hash, key or message in the plug-in fails the suites.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// --- The game's natives, one row a native ------------------------------------------------
namespace hashes {
// Screen text and objective line
constexpr std::uint64_t setTextColor = 0x50A41AD966910F03;
constexpr std::uint64_t setTextScale = 0xA1253A3C870B6843;
constexpr std::uint64_t setTextCentre = 0xBE5261939FBECB8C;
constexpr std::uint64_t createVarString = 0xFA925AC00EB830B9;
constexpr std::uint64_t displayText = 0xD79334A4BB99BAD1;
constexpr std::uint64_t setObjectiveText = 0xFA233F8FE190514C;
constexpr std::uint64_t showObjectiveText = 0xE9990552DEC71600;
constexpr std::uint64_t clearObjectiveText = 0xDFF0D417277B41F8;
constexpr std::uint64_t drawMarker = 0x2A32FAA57B937173;
// On-screen keyboard
constexpr std::uint64_t openKeyboard = 0x044131118D8DB3CD;
constexpr std::uint64_t keyboardStatus = 0x37DF360F235A3893;
constexpr std::uint64_t keyboardResult = 0xAFB4CF58A4A292B1;
// Player, entities, positions
constexpr std::uint64_t playerId = 0x217E9DC48139933D;
constexpr std::uint64_t playerPedOfId = 0x275F255ED201B937;
constexpr std::uint64_t playerPed = 0x096275889B8E0EE0;
constexpr std::uint64_t entityCoords = 0xA86D5F069399F44D;
constexpr std::uint64_t distanceBetween = 0x0BE7F4E3CDBAFB28;
constexpr std::uint64_t isPedOnMount = 0x460BC76A0E10655E;
constexpr std::uint64_t mountOfPed = 0xE7E11B8DCBED1058;
constexpr std::uint64_t isPedInAnyVehicle = 0x997ABD671D25CA0B;
constexpr std::uint64_t vehiclePedIsUsing = 0x6094AD011A2EA87D;
constexpr std::uint64_t playersLastVehicle = 0x2F96E7720B0B19EA;
constexpr std::uint64_t lastMountOfPed = 0x4C8B59171957BCF7;
constexpr std::uint64_t setEntityCoords = 0x06843DA7060A026B;
constexpr std::uint64_t worldToScreen = 0xCB50D7AFCC8B0EC6;
// Prompt
constexpr std::uint64_t beginPrompt = 0x04F97DE45A519419;
constexpr std::uint64_t hashOfName = 0xFD340785ADF8CFB7;
constexpr std::uint64_t setPromptControl = 0xB5352B7494A08258;
constexpr std::uint64_t setPromptText = 0x5DD02A8318420DD7;
constexpr std::uint64_t setPromptStandardMode = 0xCC6656799977741B;
constexpr std::uint64_t endPrompt = 0xF7AA2696A22AD8B9;
constexpr std::uint64_t setPromptEnabled = 0x8A0FB4D03A630D21;
constexpr std::uint64_t setPromptVisible = 0x71215ACCFDE075EE;
constexpr std::uint64_t isPromptCompleted = 0xC92AC953F0A982AE;
// The game's controls (slot 1 the control group, 0 the player's; a control as its 32-bit hash)
constexpr std::uint64_t isUsingKeyboardAndMouse = 0xA571D46727E2B718;      // 0 -> bool
constexpr std::uint64_t isControlPressed = 0xF3A21BCD95725A4A;             // 0, control -> bool
constexpr std::uint64_t disableControlAction = 0xFE99B66D079CF6BC;         // 0, control, false
constexpr std::uint64_t isDisabledControlJustPressed = 0x91AEF906BCA88877; // 0, control -> bool
// Game time
constexpr std::uint64_t getGameTimer = 0x4F67E8ECA7D3F667;
// Map blips
constexpr std::uint64_t blipAddForCoords = 0x554D9D53F696D002;
constexpr std::uint64_t setBlipSprite = 0x74F74D3207ED525C;
constexpr std::uint64_t setBlipName = 0x9CB1A1623062F402;
constexpr std::uint64_t doesBlipExist = 0xCD82FA174080B3B1;
constexpr std::uint64_t removeBlip = 0xF2C3C9DA47AAA54A;
// Screen fade and the world's loading
constexpr std::uint64_t doScreenFadeOut = 0x40C719A5E410B9E4;
constexpr std::uint64_t doScreenFadeIn = 0x6A053CF596F67DF7;
constexpr std::uint64_t isScreenFadedOut = 0xF5472C80DF2FF847;
constexpr std::uint64_t requestCollisionAtCoord = 0x0A3720F162A033C9;
constexpr std::uint64_t loadSceneStartSphere = 0x513F8AA5BF2F17CF;
constexpr std::uint64_t isLoadSceneLoaded = 0x0909F71B5C070797;
constexpr std::uint64_t isLoadSceneActive = 0xCF45DF50C7775F2A;
constexpr std::uint64_t loadSceneStop = 0x5A8B01199C3E79C3;
constexpr std::uint64_t hasCollisionLoadedAtCoord = 0xDA8B2EAF29E872E2;
constexpr std::uint64_t hasCollisionLoadedAroundEntity = 0xBEB1600952B9CF5C;
// Headings and the camera: GET_ENTITY_HEADING (entity) -> float; SET_ENTITY_HEADING (entity,
// heading); SET_GAMEPLAY_CAM_RELATIVE_HEADING (heading, pitch scale), given (0.0, 1.0)
constexpr std::uint64_t getEntityHeading = 0xC230DD956E2F5507;
constexpr std::uint64_t setEntityHeading = 0xCF2B9C0645C4651B;
constexpr std::uint64_t setGameplayCamRelativeHeading = 0x5D1EB123EAC5D071;
// The travel rules: _MONEY_GET_CASH_BALANCE () -> cents; _MONEY_DECREMENT_CASH_BALANCE
// (cents); IS_PLAYER_WANTED_LEVEL_GREATER (player, 0); IS_LAW_INCIDENT_ACTIVE (player);
// IS_PED_IN_COMBAT (character, 0); GET_MISSION_FLAG ()
constexpr std::uint64_t moneyGetCashBalance = 0x0C02DABFA3B98176;
constexpr std::uint64_t moneyDecrementCashBalance = 0x466BC8769CF26A7A;
constexpr std::uint64_t isPlayerWantedLevelGreater = 0xE1C0AD4C24324C36;
constexpr std::uint64_t isLawIncidentActive = 0xAD401C63158ACBAA;
constexpr std::uint64_t isPedInCombat = 0x4859F1FC66A6278E;
constexpr std::uint64_t getMissionFlag = 0xB15CD1CF58771DE1;
// The portal list: DRAW_RECT (x, y, width, height as screen fractions, r, g, b, a, then two
// flags pushed 0), IS_PAUSE_MENU_ACTIVE, the GPS multi-route (START: colour hash, 1, 1; ADD:
// x, y, z, 0; RENDER: 1) and PLAY_SOUND_FRONTEND (sound, sound set, 1, 0)
constexpr std::uint64_t drawRect = 0x405224591DF02025;
constexpr std::uint64_t isPauseMenuActive = 0x535384D6067BA42E;
constexpr std::uint64_t clearGpsMultiRoute = 0x9E0AB9AAEE87CE28;
constexpr std::uint64_t startGpsMultiRoute = 0x3D3D15AF7BCAAF83;
constexpr std::uint64_t addPointToGpsMultiRoute = 0x64C59DD6834FA942;
constexpr std::uint64_t setGpsMultiRouteRender = 0x4426D65E029A4DC0;
constexpr std::uint64_t playSoundFrontend = 0x67C540AA08E4A6F5;
} // namespace hashes

// --- The game's names and values the plug-in passes -------------------------------------
namespace gameValues {
constexpr const char* literalString = "LITERAL_STRING"; // the kind of a made-up game string
constexpr int literalStringKind = 10;
constexpr const char* enterControl = "INPUT_ENTER";
constexpr std::uint64_t enterControlHash = 0xCEFD9220; // the game's hash of "INPUT_ENTER"
// The game's page control of prompt groups: Q on the keyboard, the pad's page button
constexpr const char* pageNextControl = "INPUT_PROMPT_PAGE_NEXT";
constexpr std::uint64_t pageNextControlHash = 0x8CF90A9D;
constexpr std::uint64_t portalMarkerType = 0x94FDAE17;
// Map blips: BLIP_STYLE_SHOP, the style the game's own warp blip (its stagecoach scripts)
// pairs with the sprite blip_ambient_warp, the game's warp icon. (0x63351D54 is
// BLIP_STYLE_PICKUP_WEAPON, for weapon pickups: not a portal's style.)
constexpr std::uint64_t blipStyleShop = 0x0A04E692;
constexpr std::uint64_t blipSpriteWarp = 0x2EBE3826;
// The portal list's route and sounds
constexpr std::uint64_t colorYellow = 0x96085F9C; // COLOR_YELLOW, the route's colour
constexpr const char* hudShopSoundSet = "HUD_SHOP_SOUNDSET";
constexpr const char* soundNavUp = "NAV_UP";
constexpr const char* soundNavDown = "NAV_DOWN";
constexpr const char* soundSelect = "SELECT";
constexpr const char* soundBack = "BACK";
} // namespace gameValues

// --- The game's controls, by the hashes of their names, and the pad buttons behind them ----
namespace controls {
constexpr std::uint64_t frontendRb = 0x17BEC168;       // INPUT_FRONTEND_RB: RB / R1
constexpr std::uint64_t frontendUp = 0x6319DB71;       // INPUT_FRONTEND_UP: D-pad up
constexpr std::uint64_t frontendDown = 0x05CA7C52;     // INPUT_FRONTEND_DOWN: D-pad down
constexpr std::uint64_t frontendLeft = 0xA65EBAB4;     // INPUT_FRONTEND_LEFT: D-pad left
constexpr std::uint64_t frontendRight = 0xDEB34313;    // INPUT_FRONTEND_RIGHT: D-pad right
constexpr std::uint64_t frontendRLeft = 0x39336A4F;    // INPUT_FRONTEND_RLEFT: X / Square
constexpr std::uint64_t frontendRRight = 0x5B48F938;   // INPUT_FRONTEND_RRIGHT: B / Circle
constexpr std::uint64_t frontendRUp = 0xD7DE6B1E;      // INPUT_FRONTEND_RUP: Y / Triangle
constexpr std::uint64_t whistle = 0x24978A28;          // INPUT_WHISTLE: D-pad up
constexpr std::uint64_t whistleHorseback = 0xE7EB9185; // INPUT_WHISTLE_HORSEBACK: D-pad up
// The menus' controls: on the pad and, in keyboard frames, on the keys the game maps to them
constexpr std::uint64_t frontendAccept = 0xC7B5340A;         // INPUT_FRONTEND_ACCEPT: A, Enter
constexpr std::uint64_t frontendCancel = 0x156F7119;         // INPUT_FRONTEND_CANCEL: B, Backspace
constexpr std::uint64_t gameMenuOption = 0xFBD7B3E6;         // INPUT_GAME_MENU_OPTION: X, Space
constexpr std::uint64_t gameMenuExtraOption = 0xD596CFB0;    // INPUT_GAME_MENU_EXTRA_OPTION: Y, F
constexpr std::uint64_t frontendPauseAlternate = 0x4A903C11; // INPUT_FRONTEND_PAUSE_ALTERNATE: Esc
} // namespace controls

// --- Windows virtual-key codes ------------------------------------------------------------
namespace vk {
constexpr int leftControl = 0xA2;
constexpr int rightControl = 0xA3;
constexpr int t = 0x54;
constexpr int y = 0x59;
constexpr int del = 0x2E;
constexpr int f2 = 0x71;
constexpr int f3 = 0x72;
constexpr int f5 = 0x74;
constexpr int z = 0x5A;
// Keys the settings may rebind the actions to.
constexpr int control = 0x11; // either CTRL
constexpr int leftShift = 0xA0;
constexpr int rightAlt = 0xA5;
constexpr int k = 0x4B;
constexpr int n = 0x4E;
constexpr int w = 0x57;
constexpr int home = 0x24;
constexpr int numpad5 = 0x65;
constexpr int f6 = 0x75;
constexpr int f7 = 0x76;
constexpr int f8 = 0x77;
// The keys the game puts on its frontend controls: RB on E, the D-pad on the arrows.
constexpr int e = 0x45;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
// The keys the game puts on its menus' controls
constexpr int enter = 0x0D;
constexpr int backspace = 0x08;
constexpr int space = 0x20;
constexpr int f = 0x46;
constexpr int escape = 0x1B;
// The sandbox's key for the game's own reload (a save loaded).
constexpr int f9 = 0x78;
} // namespace vk

// --- Paths in what the player reads: one separator, the platform's own -----------------------
// Windows separates path parts by the backslash (the slash too, but a path is shown with the
// backslash alone); elsewhere only the slash separates.
namespace paths {
constexpr char windowsSeparator = '\\';
#if defined(_WIN32)
constexpr char separator = windowsSeparator;
#else
constexpr char separator = '/';
#endif
// ".\Portals\" on Windows, "./Portals/" elsewhere: before a portal file's name.
inline std::string portalsFolder() {
    return std::string(".") + separator + "Portals" + separator;
}
// ".\Portals.ini" on Windows, "./Portals.ini" elsewhere.
inline std::string settingsFile() {
    return std::string(".") + separator + "Portals.ini";
}
// "Portals\deleted" on Windows, "Portals/deleted" elsewhere.
inline std::string deletedFolder() {
    return std::string("Portals") + separator + "deleted";
}
// A text of this platform as a player reads it on Windows, as the players' guide quotes it.
inline std::string asOnWindows(std::string text) {
    std::replace(text.begin(), text.end(), separator, windowsSeparator);
    return text;
}
} // namespace paths

// --- What the player reads -----------------------------------------------------------------
// A message that ends in ": " or a space is followed by a name, a path or a number.
namespace messages {
// The wizard's instruction line, drawn while a spot is awaited
constexpr const char* instructionFirst = "Creating portal: press T to add your current location "
                                         "as the first portal. Press CTRL + Y to cancel";
constexpr const char* instructionSecond = "Creating portal: press T to add your current location "
                                          "as the second portal. Press CTRL + Y to cancel";
// The same with the keys rebound: Left Shift, F6 and K; Left Shift with T and Y
constexpr const char* instructionFirstRebound = "Creating portal: press F6 to add your current "
                                                "location as the first portal. Press Left Shift "
                                                "+ K to cancel";
constexpr const char* instructionSecondRebound = "Creating portal: press F6 to add your current "
                                                 "location as the second portal. Press Left "
                                                 "Shift + K to cancel";
constexpr const char* instructionFirstShift = "Creating portal: press T to add your current "
                                              "location as the first portal. Press Left Shift + "
                                              "Y to cancel";
// The same on a pad, with the default controls: RB with D-pad up and D-pad down
constexpr const char* instructionFirstPad = "Creating portal: press RB + D-pad up to add your "
                                            "current location as the first portal. Press RB + "
                                            "D-pad down to cancel";
constexpr const char* instructionSecondPad = "Creating portal: press RB + D-pad up to add your "
                                             "current location as the second portal. Press RB + "
                                             "D-pad down to cancel";
// The wizard's objective messages
constexpr const char* creationCancelled = "Portal creation cancelled";
constexpr const char* invalidInput = "Invalid input. Portal creation cancelled";
constexpr const char* firstTitle = "Set a title for the starting portal";
constexpr const char* firstSaved = "Saved coords for the first portal";
constexpr const char* secondTitle = "Set a title for the destination portal";
constexpr const char* secondSaved = "Saved coords for the second portal";
constexpr const char* fileName = "Set a file name for your portals";
constexpr const char* saved = "Portals saved to: ";
constexpr const char* notSaved = "Could not save portals to: ";
// "A portal file named <name>.ini already exists. ..."
constexpr const char* existsBefore = "A portal file named ";
constexpr const char* existsAfter =
    " already exists. Type the same name again to replace it, or a new name";
// The on-screen keyboard
constexpr const char* cancelledInput = "Cancelled input.";
// Loading
constexpr const char* portalsMissing = "Portals folder is missing. No portals were loaded";
// The start, when the last run's log could not be moved aside to Portals.previous.log
constexpr const char* logKeptFromLastRun =
    "Portals.log could not be started: it is kept from the last run";
constexpr const char* loaded = "Portals loaded: ";
// The actions at a portal end
constexpr const char* notAtEnd = "Stand at a portal end to delete, rename or move it";
constexpr const char* confirmDelete = "Press CTRL + Delete again to delete ";
constexpr const char* confirmDeleteRebound = "Press Left Shift + Home again to delete ";
constexpr const char* confirmDeletePad = "Press RB + D-pad right again to delete ";
inline const std::string deleted = "Portal deleted. Its file is kept in " + paths::deletedFolder();
constexpr const char* notDeleted = "Could not delete portal file: ";
constexpr const char* renamed = "Portal renamed: ";
constexpr const char* renameCancelled = "Rename cancelled";
constexpr const char* notRenamed = "Could not rename portal: ";
constexpr const char* titleUnchanged = "Title unchanged";
// Moving an end: "Moving <title>: press T where ...", drawn while the spot is awaited
constexpr const char* movingBefore = "Moving ";
constexpr const char* movingAfter = ": press T where this end should stand. Press CTRL + Y to "
                                    "cancel";
constexpr const char* movingAfterPad = ": press RB + D-pad up where this end should stand. Press "
                                       "RB + D-pad down to cancel";
constexpr const char* moved = "Portal end moved";
constexpr const char* moveCancelled = "Move cancelled";
constexpr const char* notMoved = "Could not move portal end: ";
// Undoing a delete: "Portal restored: camp.ini", "Could not restore camp.ini: ..."
constexpr const char* restored = "Portal restored: ";
constexpr const char* nothingToRestore = "Nothing to restore";
constexpr const char* notRestored = "Could not restore ";
constexpr const char* nameTaken = ": a portal file of that name exists";
inline const std::string goneFromDeleted = ": it is no longer in " + paths::deletedFolder();
// "Could not delete camp.ini: Portals\deleted is not a folder" (a link or a file stands there)
constexpr const char* notDeletedNamed = "Could not delete ";
inline const std::string deletedNotAFolder = ": " + paths::deletedFolder() + " is not a folder";
// After a load that found no portal
constexpr const char* noPortals = "No portals yet: press CTRL + T to make one";
constexpr const char* noPortalsRebound = "No portals yet: press Left Shift + F6 to make one";
constexpr const char* noPortalsPad = "No portals yet: press RB + D-pad up to make one";
// The prompt's label
constexpr const char* teleport = "Teleport";
// The prompt that names its destination: "Teleport to TITLE", at a hub "... (2/3)"
constexpr const char* teleportTo = "Teleport to ";
constexpr const char* nextDestination = "Next destination";
constexpr const char* ellipsis = "\xE2\x80\xA6"; // U+2026 after a title cut to 39 characters
// Portals.ini: what a value the plug-in cannot use gets, shown and logged
constexpr const char* settingsBadKey = "Portals.ini: \"F25\" is not a key name for delete; using "
                                       "Delete";
constexpr const char* settingsCommentedKey =
    "Portals.ini: \"T ; note\" is not a key name for create; using T";
constexpr const char* settingsBadModifier =
    "Portals.ini: \"Windows\" is not a modifier key name; using Left Ctrl";
constexpr const char* settingsOutOfRange =
    "Portals.ini: \"1001\" is out of range for companion portals (0 to 1000); using 7";
constexpr const char* settingsNotNumber =
    "Portals.ini: \"seven\" is not a number for companion portals; using 7";
constexpr const char* settingsBadSwitch = "Portals.ini: \"maybe\" is not on or off for blips; "
                                          "using on";
constexpr const char* settingsTwoActions =
    "Portals.ini: F6 is both rename and reload; using F5 for reload";
constexpr const char* settingsMoveOnReload =
    "Portals.ini: F5 is both reload and move; using F3 for move";
constexpr const char* settingsUndoOnCreate = "Portals.ini: T is both create and undo; using Z for "
                                             "undo";
constexpr const char* settingsBadHints = "Portals.ini: \"sometimes\" is not on or off for hints; "
                                         "using on";
constexpr const char* settingsOnModifier =
    "Portals.ini: create is on the modifier (Left Shift); using T";
constexpr const char* settingsBadControl =
    "Portals.ini: \"INPUT_NOPE\" is not a control for create; using INPUT_FRONTEND_UP";
constexpr const char* settingsTwoControls = "Portals.ini: INPUT_FRONTEND_RUP is both rename and "
                                            "reload; using INPUT_FRONTEND_LEFT for rename";
constexpr const char* settingsControlOnModifier =
    "Portals.ini: delete is on the modifier (INPUT_FRONTEND_RB); using INPUT_FRONTEND_RIGHT";
constexpr const char* settingsModifierOnControl =
    "Portals.ini: modifier is on cancel (INPUT_FRONTEND_DOWN); using INPUT_FRONTEND_RB";
constexpr const char* settingsFolder =
    "Portals.ini is a folder, not a settings file; using the defaults";
constexpr const char* settingsSpacedSwitch = "Portals.ini: \"o f f\" is not on or off for fade; "
                                             "using on";
constexpr const char* settingsUnknownKey = "Portals.ini: unknown key \"jump\" in [keys], ignored";
constexpr const char* settingsUnknownSection = "Portals.ini: unknown section [sounds], ignored";
constexpr const char* settingsMapTwice = "Portals.ini: [map] appears twice; only the first is read";
constexpr const char* settingsKeysThrice =
    "Portals.ini: [keys] appears 3 times; only the first is read";
constexpr const char* settingsBlipsTwice =
    "Portals.ini: blips appears twice in [map]; only the first is read";
// After the one problem shown, when the log holds more: " (N more in Portals.log)".
constexpr const char* settingsMoreBefore = " (";
constexpr const char* settingsMoreAfter = " more in Portals.log)";
// Portals.log: an arrival that reached a limit, after "Teleport to (X, Y, Z): "
constexpr const char* fadeOutTimedOut = "the screen did not fade out within 1 s";
constexpr const char* worldLoadTimedOut = "the world did not load within 10 s";
constexpr const char* groundTimedOut = "the ground around the player did not load within 2 s";
constexpr const char* fadeInRetried =
    "the screen was still dark 1 s after the fade in; faded in again";
constexpr const char* screenStayedDark = "the screen stayed dark 10 s after the fade in";

// The travel rules ([travel] in Portals.ini)
constexpr const char* restBefore = "The portals rest: "; // then the seconds left, and " s"
constexpr const char* refusedWanted = "Portals refuse a wanted outlaw";
constexpr const char* refusedCombat = "Not in the middle of a fight";
constexpr const char* refusedMission = "Not during a mission";
constexpr const char* notEnoughMoneyBefore = "Not enough money: $"; // then "2.50 to travel"
constexpr const char* notEnoughMoneyAfter = " to travel";
constexpr const char* paid = "Paid $";
// The portal list: its header, footers, messages ("Route to TITLE", "TITLE - TITLE2 is a
// favourite", "Could not change favourite: .\Portals\NAME.ini")
constexpr const char* listFooterKeys = "Enter: route  Space: favourite  Backspace: close";
constexpr const char* listFooterKeysTravel =
    "Enter: route  Space: favourite  F: travel  Backspace: close";
constexpr const char* listFooterPad = "A: route  X: favourite  B: close";
constexpr const char* listFooterPadTravel = "A: route  X: favourite  Y: travel  B: close";
constexpr const char* listEmptyHeader = "Portals 0 of 0";
constexpr const char* routeTo = "Route to ";
constexpr const char* routeCleared = "Route cleared";
constexpr const char* noEndToGoTo = " has no end to go to";
constexpr const char* isFavourite = " is a favourite";
constexpr const char* noLongerFavourite = " is no longer a favourite";
constexpr const char* notFavourite = "Could not change favourite: ";

// A message and the name, number or title that follows it.
inline std::string with(const char* message, const std::string& rest) {
    return std::string(message) + rest;
}

// A message and the path of a file in the Portals folder, as the player reads it.
inline std::string withPath(const char* message, const std::string& file) {
    return std::string(message) + paths::portalsFolder() + file;
}

inline std::string moving(const std::string& title) {
    return std::string(movingBefore) + title + movingAfter;
}

inline std::string notRestoredBecause(const std::string& file, const std::string& reason) {
    return std::string(notRestored) + file + reason;
}

inline std::string fileExists(const std::string& file) {
    return std::string(existsBefore) + file + existsAfter;
}
} // namespace messages

// --- What the portal-folder checker tells the player ----------------------------------------
namespace checkerTexts {
// "<key> is N characters long: renaming it in the game shortens it to 64"
inline std::string titleLong(const std::string& key, std::size_t length) {
    return key + " is " + std::to_string(length) +
           " characters long: renaming it in the game shortens it to 64";
}
constexpr const char* leftovers = "Left by an interrupted save (never loaded; safe to delete):";
} // namespace checkerTexts

// --- A misspelled setting, and the suggestion that names the one meant -----------------------
namespace messages {
constexpr const char* settingsMisspelledReload =
    "Portals.ini: \"relaod\" is not a setting in [keys]; did you mean \"reload\"?";
constexpr const char* settingsMisspelledBlips =
    "Portals.ini: \"blip\" is not a setting in [map]; did you mean \"blips\"?";
constexpr const char* settingsMisspelledDestination =
    "Portals.ini: \"destnaton\" is not a setting in [prompt]; did you mean \"destination\"?";
constexpr const char* settingsBlipsInKeys =
    "Portals.ini: \"blips\" is not a setting in [keys]; did you mean \"blips\" in [map]?";
constexpr const char* settingsFadeMisspelledInMap =
    "Portals.ini: \"fdae\" is not a setting in [map]; did you mean \"fade\" in [teleport]?";
constexpr const char* settingsMisspelledTeleport =
    "Portals.ini: [telport] is not a section; did you mean [teleport]?";
constexpr const char* settingsMisspelledMap =
    "Portals.ini: [mop] is not a section; did you mean [map]?";
constexpr const char* settingsUnknownKeyBl = "Portals.ini: unknown key \"bl\" in [map], ignored";
constexpr const char* settingsUnknownSectionMe = "Portals.ini: unknown section [me], ignored";
} // namespace messages

// --- Keys named in every text: the card with a rebound modifier ---------------------------
namespace vk {
constexpr int leftAlt = 0xA4;
constexpr int l = 0x4C;
} // namespace vk
namespace messages {
// The keys card's create line with "[keys] modifier = Left Alt" and "create = K".
constexpr const char* cardCreateLeftAltK = "Left Alt + K: create";
// The keys card's list line: as shipped, on the pad, and with "[keys] list = L" and the modifier
// on Left Alt.
constexpr const char* cardList = "CTRL + K: list";
constexpr const char* cardListPad = "RB + A: list";
constexpr const char* cardListLeftAltL = "Left Alt + L: list";
} // namespace messages
// The keys and buttons the game puts on its menus' controls, as the portal list's footers name
// them: accept (Enter, A), option (Space, X), extra option (F, Y), cancel (Backspace, B).
namespace menuKeys {
constexpr const char* keyboard[] = {"Enter", "Space", "F", "Backspace"};
constexpr const char* pad[] = {"A", "X", "Y", "B"};
} // namespace menuKeys

// --- Settings messages that count only what the log holds ----------------------------------
namespace messages {
// After the one problem shown, when the log holds fewer of the others than there are (full,
// or not started) or names were left unchecked: " (more than N; see Portals.log)".
constexpr const char* settingsMoreThanBefore = " (more than ";
constexpr const char* settingsMoreThanAfter = "; see Portals.log)";
// Portals.log's last line of a run that reached its 1 MB.
constexpr const char* logFull = "Portals.log is full; nothing more is logged until the next start";
// Portals.log: the names past the 32 KB the plug-in lists of them, left unchecked.
constexpr const char* settingsKeysNotChecked =
    "Portals.ini: the keys past the first 32 KB of [keys] were not checked";
constexpr const char* settingsSectionsNotChecked =
    "Portals.ini: the sections past the first 32 KB of section names were not checked";
// An unknown key or section the tests name by number, "x0001": no setting is near it.
constexpr const char* settingsUnknownKeyX0000 =
    "Portals.ini: unknown key \"x0000\" in [keys], ignored";
constexpr const char* settingsUnknownSectionX0000 = "Portals.ini: unknown section [x0000], ignored";
} // namespace messages
