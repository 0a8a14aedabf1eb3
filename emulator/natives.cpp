// Native dispatch: the table of every native the plug-in calls, with its slot count and
// what the emulated game does with it.
//
// Index: call state / helpers / handlers / table / protocol

#include "host_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace emu {

// ==== call state ==========================================================================
namespace {
constexpr std::size_t maxSlots = 32;
// Result slots hold this until a native writes them, so a read before the call shows.
constexpr std::uint64_t unwrittenResult = 0xDEADBEEFDEADBEEFu;
// Text handles made by the string native: a tag in the high half, a ring index below.
constexpr std::uint64_t gameStringTag = 0x57A7000000000000u;
constexpr std::size_t gameStringRing = 64;

struct CallState {
    bool begun = false;
    std::uint64_t hash = 0;
    std::array<std::uint64_t, maxSlots> slots{};
    std::size_t count = 0;
    std::array<std::uint64_t, 3> result{};
};
CallState call;

// Texts behind the handles the string native gave out; each is used at once by the next
// native, so a small ring serves. Copies are kept so the handle outlives the caller's text.
struct GameStrings {
    std::array<std::string, gameStringRing> texts;
    std::uint64_t made = 0;
};
GameStrings strings;

// The style the next text draw uses; every draw resets it.
struct TextStyle {
    bool colourSet = false;
    bool scaleSet = false;
    bool centreSet = false;
    std::array<std::int32_t, 4> colour{};
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    bool centred = false;
};
TextStyle style;
std::string objectivePending;
} // namespace

void resetNatives() {
    call = CallState{};
    strings.made = 0;
    style = TextStyle{};
    objectivePending.clear();
}

// ==== helpers =============================================================================
namespace {
std::uint64_t arg(std::size_t i) {
    return call.slots[i];
}
std::uint32_t argInt(std::size_t i) {
    return static_cast<std::uint32_t>(call.slots[i]);
}
float argFloat(std::size_t i) {
    return slotFloat(call.slots[i]);
}
const char* argText(std::size_t i) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(call.slots[i]));
    if (text == nullptr) {
        hostFault("null text argument in slot " + std::to_string(i + 1));
    }
    return text;
}

void returnInt(std::uint32_t value) {
    call.result[0] = value;
}
void returnFloat(float value) {
    call.result[0] = floatSlot(value);
}
void returnVector(Vec3 v) {
    call.result[0] = floatSlot(v.x);
    call.result[1] = floatSlot(v.y);
    call.result[2] = floatSlot(v.z);
}

// The upper half of a 32-bit slot must be clear: the plug-in pushes them zero-extended.
void requireZeroExtended(std::size_t i) {
    if ((call.slots[i] >> 32) != 0) {
        hostFault("slot " + std::to_string(i + 1) + " is not zero-extended");
    }
}

const std::string& stringOfHandle(std::uint64_t handle) {
    std::uint64_t index = handle & ~gameStringTag;
    if ((handle & gameStringTag) != gameStringTag || index >= strings.made ||
        strings.made - index > gameStringRing) {
        hostFault("unknown or stale game string handle");
    }
    return strings.texts[index % gameStringRing];
}

Vec3 entityPosition(Handle handle) {
    Entity* entity = findEntity(handle);
    return entity != nullptr ? entity->position : Vec3{};
}

// The game's name hash: Jenkins one-at-a-time over the lower-cased name.
std::uint32_t nameHash(const char* name) {
    std::uint32_t hash = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        hash += static_cast<unsigned char>(c);
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

void requirePrompt(std::size_t i) {
    requireZeroExtended(i);
    if (!host().prompt.registered && host().prompt.handle == 0) {
        hostFault("prompt native before the prompt was begun");
    }
    if (argInt(i) != host().prompt.handle) {
        hostFault("prompt native on an unknown prompt handle");
    }
}
} // namespace

// ==== handlers ============================================================================
namespace {
void setTextColor() {
    for (std::size_t i = 0; i < 4; ++i) {
        requireZeroExtended(i);
        style.colour[i] = static_cast<std::int32_t>(argInt(i));
    }
    style.colourSet = true;
}

void setTextScale() {
    style.scaleX = argFloat(0);
    style.scaleY = argFloat(1);
    style.scaleSet = true;
}

void setTextCentre() {
    requireZeroExtended(0);
    style.centred = argInt(0) != 0;
    style.centreSet = true;
}

void createVarString() {
    if (argInt(0) != 10 || std::strcmp(argText(1), "LITERAL_STRING") != 0) {
        hostFault("string native expects 10, \"LITERAL_STRING\", text");
    }
    std::uint64_t index = strings.made++;
    strings.texts[index % gameStringRing] = argText(2);
    call.result[0] = gameStringTag | index;
}

void displayText() {
    const std::string& text = stringOfHandle(arg(0));
    if (host().recordOutput) {
        DrawnText drawn;
        drawn.text = text;
        drawn.x = argFloat(1);
        drawn.y = argFloat(2);
        drawn.centred = style.centred;
        drawn.styled = style.colourSet && style.scaleSet && style.centreSet;
        drawn.colour = style.colour;
        drawn.scaleX = style.scaleX;
        drawn.scaleY = style.scaleY;
        host().texts.push_back(drawn);
    }
    style = TextStyle{};
}

void setObjectiveText() {
    objectivePending = stringOfHandle(arg(0));
}

void showObjectiveText() {
    if (host().recordOutput) {
        host().objectives.push_back(ObjectiveMessage{host().frame, objectivePending});
    }
}

void clearObjectiveText() {
    objectivePending.clear();
}

void drawMarker() {
    if (!host().recordOutput) {
        return;
    }
    DrawnMarker marker;
    std::copy_n(call.slots.begin(), marker.slots.size(), marker.slots.begin());
    marker.position = Vec3{argFloat(1), argFloat(2), argFloat(3)};
    marker.alpha = static_cast<std::int32_t>(argInt(16));
    host().markers.push_back(marker);
}

void openKeyboard() {
    OnScreenKeyboard& keyboard = host().keyboard;
    if (keyboard.open) {
        hostFault("on-screen keyboard opened while one is open");
    }
    keyboard.open = true;
    keyboard.answered = false;
    keyboard.hasResult = false;
    keyboard.maxLength = static_cast<std::int32_t>(argInt(7));
    keyboard.openArgs.assign(call.slots.begin(), call.slots.begin() + 8);
    // The game's keyboard opens showing its default text, cut to the limit.
    keyboard.defaultText =
        std::string(argText(3))
            .substr(0, static_cast<std::size_t>(std::max(keyboard.maxLength, 0)));
    ++keyboard.opened;
}

void keyboardStatus() {
    // 0 while open, 1 confirmed, 2 backed out, 3 no keyboard shown.
    OnScreenKeyboard& keyboard = host().keyboard;
    if (!keyboard.open) {
        returnInt(keyboard.hasResult ? (keyboard.resultCancelled ? 2u : 1u) : 3u);
        return;
    }
    if (!keyboard.answered && !keyboard.queue.empty()) {
        keyboard.answer = keyboard.queue.front();
        keyboard.queue.erase(keyboard.queue.begin());
        keyboard.answered = true;
        keyboard.closesAtFrame =
            host().frame + static_cast<std::uint64_t>(keyboard.answer.framesOpen);
    }
    if (!keyboard.answered || host().frame < keyboard.closesAtFrame) {
        returnInt(0);
        return;
    }
    keyboard.open = false;
    keyboard.hasResult = true;
    keyboard.resultCancelled = keyboard.answer.cancelled;
    // The game's keyboard never takes more than its limit.
    keyboard.resultText = keyboard.answer.keepsDefault
                              ? keyboard.defaultText
                              : keyboard.answer.text.substr(
                                    0, static_cast<std::size_t>(std::max(keyboard.maxLength, 0)));
    returnInt(keyboard.resultCancelled ? 2u : 1u);
}

void keyboardResult() {
    OnScreenKeyboard& keyboard = host().keyboard;
    if (keyboard.open) {
        hostFault("keyboard result read while the keyboard is open");
    }
    if (!keyboard.hasResult || keyboard.resultCancelled) {
        call.result[0] = 0;
        return;
    }
    call.result[0] =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(keyboard.resultText.c_str()));
}

void playerId() {
    returnInt(host().playerId);
}

void playerPedOfId() {
    requireZeroExtended(0);
    returnInt(argInt(0) == host().playerId ? host().playerPed : 0u);
}

void playerPed() {
    returnInt(host().playerPed);
}

void entityCoords() {
    requireZeroExtended(0);
    returnVector(entityPosition(argInt(0)));
}

void distanceBetween() {
    float dx = argFloat(3) - argFloat(0);
    float dy = argFloat(4) - argFloat(1);
    float dz = argInt(6) != 0 ? argFloat(5) - argFloat(2) : 0.0f;
    returnFloat(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void isPedOnMount() {
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr && ped->ridingMount != 0 ? 1u : 0u);
}

void mountOfPed() {
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->ridingMount : 0u);
}

void isPedInAnyVehicle() {
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr && ped->inVehicle != 0 ? 1u : 0u);
}

void vehiclePedIsUsing() {
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->inVehicle : 0u);
}

void playersLastVehicle() {
    returnInt(host().lastVehicle);
}

void lastMountOfPed() {
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->lastMount : 0u);
}

void setEntityCoords() {
    requireZeroExtended(0);
    // An unknown handle (the game's "no entity") moves nothing, as in the game.
    if (findEntity(argInt(0)) != nullptr) {
        placeEntity(argInt(0), Vec3{argFloat(1), argFloat(2), argFloat(3)});
        ++host().teleports;
    }
}

void worldToScreen() {
    const Camera& camera = host().camera;
    Vec3 centre = camera.followPlayer ? entityPosition(host().playerPed) : camera.centre;
    float sx = 0.5f + (argFloat(0) - centre.x) / camera.width;
    float sy = 0.5f - (argFloat(1) - centre.y) / camera.height;
    bool onScreen = sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f;
    // Off the screen the game leaves the two variables as they were.
    if (onScreen) {
        auto* outX = reinterpret_cast<float*>(static_cast<std::uintptr_t>(arg(3)));
        auto* outY = reinterpret_cast<float*>(static_cast<std::uintptr_t>(arg(4)));
        if (outX == nullptr || outY == nullptr) {
            hostFault("null screen point address");
        }
        *outX = sx;
        *outY = sy;
    }
    returnInt(onScreen ? 1u : 0u);
}

void beginPrompt() {
    PromptState& prompt = host().prompt;
    if (prompt.handle != 0) {
        hostFault("a second prompt was begun");
    }
    prompt.handle = 0x7000u + 1u;
    returnInt(prompt.handle);
}

void hashOfName() {
    returnInt(nameHash(argText(0)));
}

void setPromptControl() {
    requirePrompt(0);
    host().prompt.controlHash = argInt(1);
}

void setPromptText() {
    requirePrompt(0);
    host().prompt.label = stringOfHandle(arg(1));
}

void setPromptStandardMode() {
    requirePrompt(0);
    host().prompt.standardMode = argInt(1) != 0;
}

void endPrompt() {
    requirePrompt(0);
    host().prompt.registered = true;
}

void setPromptEnabled() {
    requirePrompt(0);
    host().prompt.enabled = argInt(1) != 0;
}

void setPromptVisible() {
    requirePrompt(0);
    host().prompt.visible = argInt(1) != 0;
}

void isPromptCompleted() {
    requirePrompt(0);
    PromptState& prompt = host().prompt;
    // Reported once per press: the next query after it says no again.
    bool completed = prompt.completionPending && prompt.enabled && prompt.visible;
    if (completed) {
        prompt.completionPending = false;
        ++prompt.completionsReported;
    }
    returnInt(completed ? 1u : 0u);
}
} // namespace

// ==== table ===============================================================================
namespace {
struct NativeEntry {
    std::uint64_t hash;
    std::size_t slots;
    void (*run)();
};

constexpr NativeEntry nativeTable[] = {
    {0x50A41AD966910F03, 4, setTextColor},      {0xA1253A3C870B6843, 2, setTextScale},
    {0xBE5261939FBECB8C, 1, setTextCentre},     {0xFA925AC00EB830B9, 3, createVarString},
    {0xD79334A4BB99BAD1, 3, displayText},       {0xFA233F8FE190514C, 1, setObjectiveText},
    {0xE9990552DEC71600, 0, showObjectiveText}, {0xDFF0D417277B41F8, 0, clearObjectiveText},
    {0x2A32FAA57B937173, 24, drawMarker},       {0x044131118D8DB3CD, 8, openKeyboard},
    {0x37DF360F235A3893, 0, keyboardStatus},    {0xAFB4CF58A4A292B1, 0, keyboardResult},
    {0x217E9DC48139933D, 0, playerId},          {0x275F255ED201B937, 1, playerPedOfId},
    {0x096275889B8E0EE0, 0, playerPed},         {0xA86D5F069399F44D, 3, entityCoords},
    {0x0BE7F4E3CDBAFB28, 7, distanceBetween},   {0x460BC76A0E10655E, 1, isPedOnMount},
    {0xE7E11B8DCBED1058, 1, mountOfPed},        {0x997ABD671D25CA0B, 2, isPedInAnyVehicle},
    {0x6094AD011A2EA87D, 1, vehiclePedIsUsing}, {0x2F96E7720B0B19EA, 0, playersLastVehicle},
    {0x4C8B59171957BCF7, 1, lastMountOfPed},    {0x06843DA7060A026B, 8, setEntityCoords},
    {0xCB50D7AFCC8B0EC6, 5, worldToScreen},     {0x04F97DE45A519419, 0, beginPrompt},
    {0xFD340785ADF8CFB7, 1, hashOfName},        {0xB5352B7494A08258, 2, setPromptControl},
    {0x5DD02A8318420DD7, 2, setPromptText},     {0xCC6656799977741B, 2, setPromptStandardMode},
    {0xF7AA2696A22AD8B9, 1, endPrompt},         {0x8A0FB4D03A630D21, 2, setPromptEnabled},
    {0x71215ACCFDE075EE, 2, setPromptVisible},  {0xC92AC953F0A982AE, 2, isPromptCompleted},
};

const NativeEntry* findNative(std::uint64_t hash) {
    for (const NativeEntry& entry : nativeTable) {
        if (entry.hash == hash) {
            return &entry;
        }
    }
    return nullptr;
}

std::string hexOf(std::uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}
} // namespace

// ==== protocol ============================================================================
void beginNative(std::uint64_t hash) {
    if (call.begun) {
        hostFault("nativeInit " + hexOf(hash) + " while " + hexOf(call.hash) + " is not called");
    }
    call.begun = true;
    call.hash = hash;
    call.count = 0;
    call.result.fill(unwrittenResult);
}

void pushNativeSlot(std::uint64_t slot) {
    if (!call.begun) {
        hostFault("nativePush64 with no native begun");
    }
    if (call.count == maxSlots) {
        hostFault("more than " + std::to_string(maxSlots) + " slots pushed");
    }
    call.slots[call.count++] = slot;
}

std::uint64_t* callNative() {
    if (!call.begun) {
        hostFault("nativeCall with no native begun");
    }
    call.begun = false;
    const NativeEntry* entry = findNative(call.hash);
    if (entry == nullptr) {
        hostFault("unknown native " + hexOf(call.hash));
    }
    if (entry->slots != call.count) {
        hostFault("native " + hexOf(call.hash) + " takes " + std::to_string(entry->slots) +
                  " slots, got " + std::to_string(call.count));
    }
    if (call.hash == host().throwingNative) {
        throw std::runtime_error("injected failure in native " + hexOf(call.hash));
    }
    entry->run();
    if (host().recordCalls) {
        NativeCallRecord record;
        record.frame = host().frame;
        record.hash = call.hash;
        record.args.assign(call.slots.begin(), call.slots.begin() + static_cast<long>(call.count));
        record.result = call.result;
        host().calls.push_back(std::move(record));
    }
    return call.result.data();
}

} // namespace emu
