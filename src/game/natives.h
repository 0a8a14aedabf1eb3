// The game's natives the plug-in calls, one row a native: hash and what it does.
// Argument orders and slot values stand with the functions that make each call.
#pragma once

#include <cstdint>

namespace native {
// Screen text and objective line
constexpr std::uint64_t setTextColor = 0x50A41AD966910F03;       // r, g, b, a
constexpr std::uint64_t setTextScale = 0xA1253A3C870B6843;       // x scale, y scale
constexpr std::uint64_t setTextCentre = 0xBE5261939FBECB8C;      // centred?
constexpr std::uint64_t createVarString = 0xFA925AC00EB830B9;    // 10, "LITERAL_STRING", text
constexpr std::uint64_t displayText = 0xD79334A4BB99BAD1;        // string, x, y
constexpr std::uint64_t setObjectiveText = 0xFA233F8FE190514C;   // string
constexpr std::uint64_t showObjectiveText = 0xE9990552DEC71600;  // -
constexpr std::uint64_t clearObjectiveText = 0xDFF0D417277B41F8; // -
constexpr std::uint64_t drawMarker = 0x2A32FAA57B937173;         // 24 slots
// On-screen keyboard
constexpr std::uint64_t openKeyboard = 0x044131118D8DB3CD;   // 0, "" x6, max length
constexpr std::uint64_t keyboardStatus = 0x37DF360F235A3893; // 0 while open
constexpr std::uint64_t keyboardResult = 0xAFB4CF58A4A292B1; // text address or null
// Player, entities, positions
constexpr std::uint64_t playerId = 0x217E9DC48139933D;           // -> player id
constexpr std::uint64_t playerPedOfId = 0x275F255ED201B937;      // player id -> ped
constexpr std::uint64_t playerPed = 0x096275889B8E0EE0;          // -> ped
constexpr std::uint64_t entityCoords = 0xA86D5F069399F44D;       // entity, 1, 1 -> vector
constexpr std::uint64_t distanceBetween = 0x0BE7F4E3CDBAFB28;    // x1..z2, 1 -> float
constexpr std::uint64_t isPedOnMount = 0x460BC76A0E10655E;       // ped
constexpr std::uint64_t mountOfPed = 0xE7E11B8DCBED1058;         // ped -> mount
constexpr std::uint64_t isPedInAnyVehicle = 0x997ABD671D25CA0B;  // ped, 0
constexpr std::uint64_t vehiclePedIsUsing = 0x6094AD011A2EA87D;  // ped -> vehicle
constexpr std::uint64_t playersLastVehicle = 0x2F96E7720B0B19EA; // -> vehicle
constexpr std::uint64_t lastMountOfPed = 0x4C8B59171957BCF7;     // ped -> mount
constexpr std::uint64_t setEntityCoords = 0x06843DA7060A026B;    // entity, x, y, z, 0, 0, 1, 0
constexpr std::uint64_t worldToScreen = 0xCB50D7AFCC8B0EC6;      // x, y, z, &sx, &sy
// Prompt
constexpr std::uint64_t beginPrompt = 0x04F97DE45A519419;           // -> prompt
constexpr std::uint64_t hashOfName = 0xFD340785ADF8CFB7;            // text -> hash
constexpr std::uint64_t setPromptControl = 0xB5352B7494A08258;      // prompt, control hash
constexpr std::uint64_t setPromptText = 0x5DD02A8318420DD7;         // prompt, string
constexpr std::uint64_t setPromptStandardMode = 0xCC6656799977741B; // prompt, 1
constexpr std::uint64_t endPrompt = 0xF7AA2696A22AD8B9;             // prompt
constexpr std::uint64_t setPromptEnabled = 0x8A0FB4D03A630D21;      // prompt, on
constexpr std::uint64_t setPromptVisible = 0x71215ACCFDE075EE;      // prompt, on
constexpr std::uint64_t isPromptCompleted = 0xC92AC953F0A982AE;     // prompt, 0
// The game's controls: the pad's buttons, or the keys standing in for them. The first slot
// of each is the control group, 0 (the player's).
constexpr std::uint64_t isUsingKeyboardAndMouse = 0xA571D46727E2B718;      // 0 -> bool
constexpr std::uint64_t isControlPressed = 0xF3A21BCD95725A4A;             // 0, control -> bool
constexpr std::uint64_t disableControlAction = 0xFE99B66D079CF6BC;         // 0, control, false
constexpr std::uint64_t isDisabledControlJustPressed = 0x91AEF906BCA88877; // 0, control -> bool
// Game time
constexpr std::uint64_t getGameTimer = 0x4F67E8ECA7D3F667; // -> milliseconds
// Map blips
constexpr std::uint64_t blipAddForCoords = 0x554D9D53F696D002; // style, x, y, z -> blip
constexpr std::uint64_t setBlipSprite = 0x74F74D3207ED525C;    // blip, sprite, 1
constexpr std::uint64_t setBlipName = 0x9CB1A1623062F402;      // blip, string
constexpr std::uint64_t doesBlipExist = 0xCD82FA174080B3B1;    // blip -> exists
constexpr std::uint64_t removeBlip = 0xF2C3C9DA47AAA54A;       // &blip
// Screen fade and the world's loading around a point
constexpr std::uint64_t doScreenFadeOut = 0x40C719A5E410B9E4;                // duration ms
constexpr std::uint64_t doScreenFadeIn = 0x6A053CF596F67DF7;                 // duration ms
constexpr std::uint64_t isScreenFadedOut = 0xF5472C80DF2FF847;               // -> bool
constexpr std::uint64_t requestCollisionAtCoord = 0x0A3720F162A033C9;        // x, y, z
constexpr std::uint64_t loadSceneStartSphere = 0x513F8AA5BF2F17CF;           // x, y, z, r, 0
constexpr std::uint64_t isLoadSceneLoaded = 0x0909F71B5C070797;              // -> bool
constexpr std::uint64_t isLoadSceneActive = 0xCF45DF50C7775F2A;              // -> bool
constexpr std::uint64_t loadSceneStop = 0x5A8B01199C3E79C3;                  // -
constexpr std::uint64_t hasCollisionLoadedAtCoord = 0xDA8B2EAF29E872E2;      // x, y, z -> bool
constexpr std::uint64_t hasCollisionLoadedAroundEntity = 0xBEB1600952B9CF5C; // entity -> bool
// Headings and the camera behind the player
constexpr std::uint64_t getEntityHeading = 0xC230DD956E2F5507;              // entity -> float
constexpr std::uint64_t setEntityHeading = 0xCF2B9C0645C4651B;              // entity, heading
constexpr std::uint64_t setGameplayCamRelativeHeading = 0x5D1EB123EAC5D071; // heading, 1.0
// The travel rules: money in cents, the law, a fight, a mission
constexpr std::uint64_t moneyGetCashBalance = 0x0C02DABFA3B98176;        // -> cents
constexpr std::uint64_t moneyDecrementCashBalance = 0x466BC8769CF26A7A;  // cents
constexpr std::uint64_t isPlayerWantedLevelGreater = 0xE1C0AD4C24324C36; // player, 0 -> bool
constexpr std::uint64_t isLawIncidentActive = 0xAD401C63158ACBAA;        // player -> bool
constexpr std::uint64_t isPedInCombat = 0x4859F1FC66A6278E;              // ped, 0 -> bool
constexpr std::uint64_t getMissionFlag = 0xB15CD1CF58771DE1;             // -> bool
// The portal list: its panel, the pause menu it stays out of, the GPS route and its sounds
constexpr std::uint64_t drawRect = 0x405224591DF02025;           // x, y, w, h, r, g, b, a, 0, 0
constexpr std::uint64_t isPauseMenuActive = 0x535384D6067BA42E;  // -> bool
constexpr std::uint64_t clearGpsMultiRoute = 0x9E0AB9AAEE87CE28; // -
constexpr std::uint64_t startGpsMultiRoute = 0x3D3D15AF7BCAAF83; // colour, 1, 1
constexpr std::uint64_t addPointToGpsMultiRoute = 0x64C59DD6834FA942; // x, y, z, 0
constexpr std::uint64_t setGpsMultiRouteRender = 0x4426D65E029A4DC0;  // 1
constexpr std::uint64_t playSoundFrontend = 0x67C540AA08E4A6F5;       // name, set, 1, 0
} // namespace native
