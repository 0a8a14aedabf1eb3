// Native dispatch: the table of every native the plug-in calls, with its slot count and
// what the emulated game does with it.
//
// Index: call state / helpers / handlers / table / name hash / protocol

#include "host_internal.h"

#include "game/natives.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace emu {

// ==== call state ==========================================================================
namespace {
// Room for one call's arguments; pushNativeSlot faults on the 33rd push, and the widest row in the
// table, drawMarker, takes 24.
constexpr std::size_t maxSlots = 32;
// Result slots hold this until a native writes them, so a read before the call shows.
constexpr std::uint64_t unwrittenResult = 0xDEADBEEFDEADBEEFu;
// Text handles made by the string native: a tag in the high half, a ring index below.
constexpr std::uint64_t gameStringTag = 0x57A7000000000000u;
// Only the latest 64 handles stay readable: stringOfHandle rejects any handle made 65 or more
// strings ago, since its ring entry has been reused.
constexpr std::size_t gameStringRing = 64;
// The string native's only kind of string: literal text.
constexpr std::uint32_t literalStringKind = 10;
constexpr const char* literalStringName = "LITERAL_STRING";
// The marker native's slots: type, position (x, y, z), ..., alpha.
constexpr std::size_t markerPositionSlot = 1;
constexpr std::size_t markerAlphaSlot = 16;
// The keyboard native's slots: kind, five texts (the default text the third), the limit.
constexpr std::size_t keyboardDefaultTextSlot = 3;
constexpr std::size_t keyboardLimitSlot = 7;
// openKeyboard keeps this many slots, the whole call, as openArgs.
constexpr std::size_t keyboardArgCount = 8;
// The keyboard's status: open, then how it closed; "none" when no keyboard was shown.
constexpr std::uint32_t keyboardOpen = 0;
constexpr std::uint32_t keyboardConfirmed = 1;
constexpr std::uint32_t keyboardBackedOut = 2;
constexpr std::uint32_t keyboardNone = 3;
// The distance native's last slot: whether height counts.
constexpr std::size_t distanceUseZSlot = 6;
// The projection native's slots after the point: where to write the screen x and y.
constexpr std::size_t screenXAddressSlot = 3;
constexpr std::size_t screenYAddressSlot = 4;
// The first prompt's handle, later ones counting on over the host's life (a reloaded game
// never hands out an earlier game's handle); any non-zero numbers the plug-in could not
// guess would do.
constexpr Handle firstPromptHandle = 0x7001;

// One native in flight: begun is true from beginNative until callNative, slots and count fill from
// pushNativeSlot, result is what callNative hands back, and pointee is the value removeBlip read
// through its pointer, kept for the call record.
struct CallState {
    bool begun = false;
    std::uint64_t hash = 0;
    std::array<std::uint64_t, maxSlots> slots{};
    std::size_t count = 0;
    std::array<std::uint64_t, 3> result{};
    std::uint64_t pointee = 0;
};
// A single shared call state: beginNative faults if a native is begun again before it is called,
// so calls never nest.
CallState call;

// Texts behind the handles the string native gave out; each is used at once by the next
// native, so a small ring serves. Copies are kept so the handle outlives the caller's text.
struct GameStrings {
    std::array<std::string, gameStringRing> texts;
    // Counts every handle given since the last reset; text number n lives at texts[n % 64], and
    // the handle is the tag ORed with n.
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
// Text set by setObjectiveText and recorded by each showObjectiveText until cleared, so two shows
// with no new set record the same text twice.
std::string objectivePending;
} // namespace

// The ring's texts are left in place, but setting made to 0 makes every earlier handle fail
// stringOfHandle's index check, so no handle survives a reset.
void resetNatives() {
    call = CallState{};
    strings.made = 0;
    style = TextStyle{};
    objectivePending.clear();
}

// ==== helpers =============================================================================
namespace {
// These read the raw slot array by index without a bound check; callNative's check that the pushed
// count matches the row's count is what ties them to this call's slots.
std::uint64_t arg(std::size_t i) {
    return call.slots[i];
}
std::uint32_t argInt(std::size_t i) {
    return static_cast<std::uint32_t>(call.slots[i]);
}
float argFloat(std::size_t i) {
    return slotFloat(call.slots[i]);
}
// The slot carries a char pointer from the plug-in; the fault message numbers slots from 1, so
// slot index 1 is reported as slot 2.
const char* argText(std::size_t i) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(call.slots[i]));
    if (text == nullptr) {
        hostFault("null text argument in slot " + std::to_string(i + 1));
    }
    return text;
}

// Writes only result[0]; result[1] and result[2] keep the unwritten marker beginNative put there.
void returnInt(std::uint32_t value) {
    call.result[0] = value;
}
void returnFloat(float value) {
    call.result[0] = floatSlot(value);
}
// The only helper that fills all three result slots, for natives that answer a position.
void returnVector(Vec3 v) {
    call.result[0] = floatSlot(v.x);
    call.result[1] = floatSlot(v.y);
    call.result[2] = floatSlot(v.z);
}

// The upper half of a 32-bit slot must be clear: the plug-in pushes them zero-extended.
void requireZeroExtended(std::size_t i) {
    // For example 0x100000005 faults here, though argInt would read it as 5.
    if ((call.slots[i] >> 32) != 0) {
        hostFault("slot " + std::to_string(i + 1) + " is not zero-extended");
    }
}

const std::string& stringOfHandle(std::uint64_t handle) {
    // Example: with made at 70, the handle for index 6 is rejected because 70 - 6 = 64 is allowed
    // but index 5 gives 65; index 70 or above is rejected as not yet made, as is any handle
    // lacking the tag.
    std::uint64_t index = handle & ~gameStringTag;
    if ((handle & gameStringTag) != gameStringTag || index >= strings.made ||
        strings.made - index > gameStringRing) {
        hostFault("unknown or stale game string handle");
    }
    return strings.texts[index % gameStringRing];
}

// A handle of the game before its reload names nothing the game has now.
void requireCurrentHandle(std::size_t i, const char* what) {
    // Zero-extension is checked before the stale test, so high bits cannot be lost to argInt's
    // truncation and let a bad handle pass.
    requireZeroExtended(i);
    if (isStaleHandle(argInt(i))) {
        hostFault(std::string(what) + " on handle " + std::to_string(argInt(i)) +
                  ", which the game gave before it reloaded");
    }
}

// An unknown handle answers a default-built Vec3 rather than faulting.
Vec3 entityPosition(Handle handle) {
    Entity* entity = findEntity(handle);
    return entity != nullptr ? entity->position : Vec3{};
}

// The live blip with this handle; any other handle is a fault, since the plug-in only names
// or removes blips it made and the game still has.
MapBlip& requireLiveBlip(Handle handle, const char* native) {
    // The stale check comes before the search, so an old game's handle faults with the reload
    // message even if a current blip happens to share its number.
    if (isStaleHandle(handle)) {
        hostFault(std::string(native) + " on blip " + std::to_string(handle) +
                  ", which the game made before it reloaded");
    }
    for (MapBlip& blip : host().blips) {
        if (blip.handle == handle) {
            if (!blip.alive) {
                hostFault(std::string(native) + " on blip " + std::to_string(handle) +
                          ", which no longer exists");
            }
            return blip;
        }
    }
    hostFault(std::string(native) + " on unknown blip handle " + std::to_string(handle));
}

// The begun prompt the slot names.
PromptState& requirePrompt(std::size_t i) {
    requireCurrentHandle(i, "prompt native");
    // A prompt handle of 0 means no beginPrompt has run since the host state was made.
    if (host().prompt.handle == 0) {
        hostFault("prompt native before the prompt was begun");
    }
    if (argInt(i) == host().prompt.handle) {
        return host().prompt;
    }
    // Prompts after the first are kept in begin order in laterPrompts.
    for (PromptState& prompt : host().laterPrompts) {
        if (argInt(i) == prompt.handle) {
            return prompt;
        }
    }
    hostFault("prompt native on an unknown prompt handle");
}
} // namespace

// ==== handlers ============================================================================
namespace {
void setTextColor() {
    // Each of the four colour slots must be zero-extended; a fault on any leaves colourSet false.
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

// Only kind 10 with the exact name is accepted; the third string made gets index 2, so its handle
// is the tag ORed with 2.
void createVarString() {
    if (argInt(0) != literalStringKind || std::strcmp(argText(1), literalStringName) != 0) {
        hostFault("string native expects 10, \"LITERAL_STRING\", text");
    }
    // The text is copied into the ring, so the caller may free or reuse its buffer once this
    // returns.
    std::uint64_t index = strings.made++;
    strings.texts[index % gameStringRing] = argText(2);
    call.result[0] = gameStringTag | index;
}

void displayText() {
    // The handle is checked even when output is not recorded, so a stale handle faults in every
    // run.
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
    // The style is cleared after every draw, recorded or not, so each draw needs its own colour,
    // scale and centre calls to count as styled.
    style = TextStyle{};
}

void setObjectiveText() {
    objectivePending = stringOfHandle(arg(0));
}

void showObjectiveText() {
    if (host().recordOutput) {
        // Stamped with the current frame so tests can tell on which frame the objective showed.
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
    // The first slots are kept raw so a test can read any of them, not just position and alpha.
    std::copy_n(call.slots.begin(), marker.slots.size(), marker.slots.begin());
    marker.position = Vec3{argFloat(markerPositionSlot), argFloat(markerPositionSlot + 1),
                           argFloat(markerPositionSlot + 2)};
    marker.alpha = static_cast<std::int32_t>(argInt(markerAlphaSlot));
    host().markers.push_back(marker);
}

void openKeyboard() {
    OnScreenKeyboard& keyboard = host().keyboard;
    // Only one keyboard at a time; the plug-in must see it closed through keyboardStatus before
    // opening another.
    if (keyboard.open) {
        hostFault("on-screen keyboard opened while one is open");
    }
    keyboard.open = true;
    keyboard.answered = false;
    keyboard.hasResult = false;
    keyboard.maxLength = static_cast<std::int32_t>(argInt(keyboardLimitSlot));
    keyboard.openArgs.assign(call.slots.begin(), call.slots.begin() + keyboardArgCount);
    // The game's keyboard opens showing its default text, cut to the limit.
    keyboard.defaultText =
        std::string(argText(keyboardDefaultTextSlot))
            .substr(0, static_cast<std::size_t>(std::max(keyboard.maxLength, 0)));
    ++keyboard.opened;
}

void keyboardStatus() {
    OnScreenKeyboard& keyboard = host().keyboard;
    if (!keyboard.open) {
        returnInt(keyboard.hasResult
                      ? (keyboard.resultCancelled ? keyboardBackedOut : keyboardConfirmed)
                      : keyboardNone);
        return;
    }
    // The first poll after opening takes the next scripted answer from the queue; with no answer
    // queued the keyboard stays open on every poll.
    if (!keyboard.answered && !keyboard.queue.empty()) {
        keyboard.answer = keyboard.queue.front();
        keyboard.queue.erase(keyboard.queue.begin());
        keyboard.answered = true;
        // Example: answered on frame 100 with framesOpen 3, polls on frames 100 to 102 report open
        // and the poll on frame 103 closes it.
        keyboard.closesAtFrame =
            host().frame + static_cast<std::uint64_t>(keyboard.answer.framesOpen);
    }
    if (!keyboard.answered || host().frame < keyboard.closesAtFrame) {
        returnInt(keyboardOpen);
        return;
    }
    // Closing happens inside a status poll, so the result exists only after the plug-in has polled
    // on or after the closing frame.
    keyboard.open = false;
    keyboard.hasResult = true;
    keyboard.resultCancelled = keyboard.answer.cancelled;
    // The game's keyboard never takes more than its limit.
    keyboard.resultText = keyboard.answer.keepsDefault
                              ? keyboard.defaultText
                              : keyboard.answer.text.substr(
                                    0, static_cast<std::size_t>(std::max(keyboard.maxLength, 0)));
    returnInt(keyboard.resultCancelled ? keyboardBackedOut : keyboardConfirmed);
}

void keyboardResult() {
    OnScreenKeyboard& keyboard = host().keyboard;
    if (keyboard.open) {
        hostFault("keyboard result read while the keyboard is open");
    }
    // No result and a cancelled one both answer 0, the null text pointer.
    if (!keyboard.hasResult || keyboard.resultCancelled) {
        call.result[0] = 0;
        return;
    }
    // The pointer aims into resultText and stays valid until that string next changes, when
    // another keyboard closes.
    call.result[0] =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(keyboard.resultText.c_str()));
}

void playerId() {
    returnInt(host().playerId);
}

void playerPedOfId() {
    requireZeroExtended(0);
    // Any id but the host's player id answers 0.
    returnInt(argInt(0) == host().playerId ? host().playerPed : 0u);
}

void playerPed() {
    returnInt(host().playerPed);
}

void entityCoords() {
    requireCurrentHandle(0, "entityCoords");
    returnVector(entityPosition(argInt(0)));
}

void distanceBetween() {
    // Without height both points stand at height 0.
    const bool useZ = argInt(distanceUseZSlot) != 0;
    // Example: (0,0,0) to (3,4,12) gives 13 with height and 5 without.
    const Vec3 from{argFloat(0), argFloat(1), useZ ? argFloat(2) : 0.0f};
    const Vec3 to{argFloat(3), argFloat(4), useZ ? argFloat(5) : 0.0f};
    returnFloat(straightDistance(from, to));
}

void isPedOnMount() {
    requireCurrentHandle(0, "isPedOnMount");
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr && ped->ridingMount != 0 ? 1u : 0u);
}

void mountOfPed() {
    requireCurrentHandle(0, "mountOfPed");
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->ridingMount : 0u);
}

void isPedInAnyVehicle() {
    requireCurrentHandle(0, "isPedInAnyVehicle");
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr && ped->inVehicle != 0 ? 1u : 0u);
}

void vehiclePedIsUsing() {
    requireCurrentHandle(0, "vehiclePedIsUsing");
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->inVehicle : 0u);
}

void playersLastVehicle() {
    returnInt(host().lastVehicle);
}

void lastMountOfPed() {
    requireCurrentHandle(0, "lastMountOfPed");
    Entity* ped = findEntity(argInt(0));
    returnInt(ped != nullptr ? ped->lastMount : 0u);
}

void setEntityCoords() {
    requireCurrentHandle(0, "setEntityCoords");
    // An unknown handle (the game's "no entity") moves nothing, as in the game.
    const Entity* entity = findEntity(argInt(0));
    if (entity != nullptr) {
        // Peds are placed with their position raised by the host's pedHeightAboveFeet; other kinds
        // go exactly where asked.
        const float lift = entity->kind == EntityKind::ped ? host().pedHeightAboveFeet : 0.0f;
        placeEntity(argInt(0), Vec3{argFloat(1), argFloat(2), argFloat(3) + lift});
        // Only moves of a known entity are counted as teleports.
        ++host().teleports;
    }
}

void worldToScreen() {
    const ScreenPosition screen = screenPositionOf(Vec3{argFloat(0), argFloat(1), argFloat(2)});
    const bool onScreen = isOnScreen(screen);
    // Off the screen the game leaves the two variables as they were.
    if (onScreen) {
        auto* outX = reinterpret_cast<float*>(static_cast<std::uintptr_t>(arg(screenXAddressSlot)));
        auto* outY = reinterpret_cast<float*>(static_cast<std::uintptr_t>(arg(screenYAddressSlot)));
        // The addresses are checked only when on screen, so null addresses pass unnoticed while
        // the point is off screen.
        if (outX == nullptr || outY == nullptr) {
            hostFault("null screen point address");
        }
        *outX = screen.x;
        *outY = screen.y;
    }
    returnInt(onScreen ? 1u : 0u);
}

void beginPrompt() {
    Host& game = host();
    // The first begin fills the host's main prompt; each later one needs the previous prompt
    // ended, that is registered by endPrompt.
    if (game.prompt.handle == 0) {
        game.prompt.handle = firstPromptHandle + game.promptsBegun++;
        returnInt(game.prompt.handle);
        return;
    }
    const bool lastEnded =
        game.laterPrompts.empty() ? game.prompt.registered : game.laterPrompts.back().registered;
    if (!lastEnded) {
        hostFault("a prompt was begun before the last one was ended");
    }
    PromptState prompt;
    // promptsBegun keeps counting, so handles run 0x7001, 0x7002 and so on.
    prompt.handle = firstPromptHandle + game.promptsBegun++;
    game.laterPrompts.push_back(prompt);
    returnInt(prompt.handle);
}

void hashOfName() {
    returnInt(nameHash(argText(0)));
}

void setPromptControl() {
    requirePrompt(0).controlHash = argInt(1);
}

void setPromptText() {
    PromptState& prompt = requirePrompt(0);
    // label holds the latest text; texts keeps every text ever set, in order.
    prompt.label = stringOfHandle(arg(1));
    prompt.texts.push_back(prompt.label);
}

void setPromptStandardMode() {
    requirePrompt(0).standardMode = argInt(1) != 0;
}

void endPrompt() {
    requirePrompt(0).registered = true;
}

void setPromptEnabled() {
    requirePrompt(0).enabled = argInt(1) != 0;
}

void setPromptVisible() {
    requirePrompt(0).visible = argInt(1) != 0;
}

void getGameTimer() {
    returnInt(gameTimerMillis());
}

void blipAddForCoords() {
    requireZeroExtended(0);
    const int limit = host().blipLimit;
    // A negative limit means no limit; at the limit nothing is added and the answer is handle 0.
    if (limit >= 0 && liveBlipCount() >= static_cast<std::size_t>(limit)) {
        returnInt(0);
        return;
    }
    MapBlip blip;
    // Blip handles come from the host's nextHandle counter.
    blip.handle = host().nextHandle++;
    blip.style = argInt(0);
    blip.position = Vec3{argFloat(1), argFloat(2), argFloat(3)};
    host().blips.push_back(blip);
    returnInt(blip.handle);
}

void setBlipSprite() {
    requireZeroExtended(0);
    MapBlip& blip = requireLiveBlip(argInt(0), "setBlipSprite");
    // Slot 2 is checked but not stored; only slot 1 becomes the sprite.
    requireZeroExtended(1);
    requireZeroExtended(2);
    blip.sprite = argInt(1);
}

void setBlipName() {
    requireZeroExtended(0);
    MapBlip& blip = requireLiveBlip(argInt(0), "setBlipName");
    blip.name = stringOfHandle(arg(1));
    blip.named = true;
}

void doesBlipExist() {
    requireCurrentHandle(0, "doesBlipExist");
    // Unlike the name and sprite natives, an unknown or removed blip answers 0 here instead of
    // faulting; only a stale handle faults.
    const MapBlip* blip = findBlip(argInt(0));
    returnInt(blip != nullptr && blip->alive ? 1u : 0u);
}

void removeBlip() {
    // The slot holds the address of the plug-in's handle variable, not the handle itself.
    auto* handle = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(arg(0)));
    if (handle == nullptr) {
        hostFault("removeBlip with a null blip address");
    }
    // The value read is recorded as the call's pointee, so tests see which handle was passed by
    // address.
    call.pointee = static_cast<std::uint32_t>(*handle);
    // The blip stays in the list marked dead, so a later remove or rename of it faults as no
    // longer existing.
    requireLiveBlip(static_cast<Handle>(*handle), "removeBlip").alive = false;
}

// ---- screen fade and world loading ----
Vec3 argPoint() {
    return Vec3{argFloat(0), argFloat(1), argFloat(2)};
}

void doScreenFadeOut() {
    requireZeroExtended(0);
    WorldLoading& loading = host().loading;
    loading.fadingOut = true;
    // The frame of the last fade-out is kept for the host's fade timing.
    loading.fadeOutFrame = host().frame;
    ++loading.fadeOuts;
}

void doScreenFadeIn() {
    requireZeroExtended(0);
    WorldLoading& loading = host().loading;
    ++loading.fadeIns;
    // Tests can make the next fadeInsIgnored fade-ins do nothing; they are still counted in
    // fadeIns.
    if (loading.fadeInsIgnored > 0) {
        --loading.fadeInsIgnored;
        return;
    }
    loading.fadingOut = false;
    loading.screenDark = false;
}

void isScreenFadedOutNative() {
    returnInt(isScreenFadedOut() ? 1u : 0u);
}

void requestCollisionAtCoord() {
    requestCollisionAt(argPoint());
}

void loadSceneStartSphere() {
    WorldLoading& loading = host().loading;
    requireZeroExtended(4);
    // Either this plug-in's scene or one the host marks as started elsewhere blocks a new start.
    if (loading.sceneLoading || loading.otherSceneActive) {
        hostFault("a load scene started while another is loading");
    }
    ++loading.sceneStarts;
    // A refused start is still counted and answers 0 without starting a scene.
    if (loading.sceneStartRefused) {
        returnInt(0);
        return;
    }
    loading.sceneLoading = true;
    loading.sceneCentre = argPoint();
    loading.sceneRadius = argFloat(3);
    loading.sceneStartFrame = host().frame;
    returnInt(1);
}

void isLoadSceneActive() {
    const WorldLoading& loading = host().loading;
    returnInt(loading.sceneLoading || loading.otherSceneActive ? 1u : 0u);
}

void isLoadSceneLoaded() {
    returnInt(isSceneLoaded() ? 1u : 0u);
}

void loadSceneStop() {
    WorldLoading& loading = host().loading;
    if (!loading.sceneLoading) {
        hostFault("a load scene stopped that never started");
    }
    // Whether the scene had loaded is taken before sceneLoading is cleared, since isSceneLoaded
    // may depend on it.
    loading.sceneLoadedAtStop = isSceneLoaded();
    loading.sceneLoading = false;
    loading.sceneStopFrame = host().frame;
    ++loading.scenesStopped;
}

void hasCollisionLoadedAtCoord() {
    returnInt(isCollisionLoadedAt(argPoint()) ? 1u : 0u);
}

void hasCollisionLoadedAroundEntity() {
    requireCurrentHandle(0, "hasCollisionLoadedAroundEntity");
    returnInt(isCollisionLoadedAround(argInt(0)) ? 1u : 0u);
}

// ---- the game's controls ----
// The player's control group is the only one the plug-in reads.
void requirePlayerControls() {
    requireZeroExtended(0);
    // Group 0 only; any other group faults.
    if (argInt(0) != 0) {
        hostFault("control native on group " + std::to_string(argInt(0)) + ", not the player's 0");
    }
}

void isUsingKeyboardAndMouse() {
    requirePlayerControls();
    // Answers 1 unless the last input came from a pad.
    returnInt(host().pad.lastInputPad ? 0u : 1u);
}

void isControlPressed() {
    requirePlayerControls();
    requireZeroExtended(1);
    const std::uint32_t control = argInt(1);
    // A control disabled this frame reads as not pressed here.
    returnInt(isControlDown(control) && !isControlDisabled(control) ? 1u : 0u);
}

void disableControlAction() {
    requirePlayerControls();
    requireZeroExtended(1);
    requireZeroExtended(2);
    // Slot 2 is checked for zero-extension but not used.
    disableControl(argInt(1));
}

void isDisabledControlJustPressed() {
    requirePlayerControls();
    requireZeroExtended(1);
    // This reads the press even when the control is disabled.
    returnInt(isControlJustPressed(argInt(1)) ? 1u : 0u);
}

void isPromptCompleted() {
    PromptState& prompt = requirePrompt(0);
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
// hash is matched against the call's hash, slots must equal the pushed count, and run is the
// handler for that native.
struct NativeEntry {
    std::uint64_t hash;
    const char* name;
    std::size_t slots;
    void (*run)();
};

// One row a native: its hash (from the plug-in's game/natives.h), its name for fault
// messages, how many slots it takes, and its handler above. Adding a native takes four
// steps: the hash in game/natives.h, the plug-in's wrapper in game/, a handler here that
// reads its slots and writes its result, and its row in this table.
constexpr NativeEntry nativeTable[] = {
    {native::setTextColor, "setTextColor", 4, setTextColor},
    {native::setTextScale, "setTextScale", 2, setTextScale},
    {native::setTextCentre, "setTextCentre", 1, setTextCentre},
    {native::createVarString, "createVarString", 3, createVarString},
    {native::displayText, "displayText", 3, displayText},
    {native::setObjectiveText, "setObjectiveText", 1, setObjectiveText},
    {native::showObjectiveText, "showObjectiveText", 0, showObjectiveText},
    {native::clearObjectiveText, "clearObjectiveText", 0, clearObjectiveText},
    {native::drawMarker, "drawMarker", 24, drawMarker},
    {native::openKeyboard, "openKeyboard", 8, openKeyboard},
    {native::keyboardStatus, "keyboardStatus", 0, keyboardStatus},
    {native::keyboardResult, "keyboardResult", 0, keyboardResult},
    {native::playerId, "playerId", 0, playerId},
    {native::playerPedOfId, "playerPedOfId", 1, playerPedOfId},
    {native::playerPed, "playerPed", 0, playerPed},
    {native::entityCoords, "entityCoords", 3, entityCoords},
    {native::distanceBetween, "distanceBetween", 7, distanceBetween},
    {native::isPedOnMount, "isPedOnMount", 1, isPedOnMount},
    {native::mountOfPed, "mountOfPed", 1, mountOfPed},
    {native::isPedInAnyVehicle, "isPedInAnyVehicle", 2, isPedInAnyVehicle},
    {native::vehiclePedIsUsing, "vehiclePedIsUsing", 1, vehiclePedIsUsing},
    {native::playersLastVehicle, "playersLastVehicle", 0, playersLastVehicle},
    {native::lastMountOfPed, "lastMountOfPed", 1, lastMountOfPed},
    {native::setEntityCoords, "setEntityCoords", 8, setEntityCoords},
    {native::worldToScreen, "worldToScreen", 5, worldToScreen},
    {native::beginPrompt, "beginPrompt", 0, beginPrompt},
    {native::hashOfName, "hashOfName", 1, hashOfName},
    {native::setPromptControl, "setPromptControl", 2, setPromptControl},
    {native::setPromptText, "setPromptText", 2, setPromptText},
    {native::setPromptStandardMode, "setPromptStandardMode", 2, setPromptStandardMode},
    {native::endPrompt, "endPrompt", 1, endPrompt},
    {native::getGameTimer, "getGameTimer", 0, getGameTimer},
    {native::setPromptEnabled, "setPromptEnabled", 2, setPromptEnabled},
    {native::setPromptVisible, "setPromptVisible", 2, setPromptVisible},
    {native::isPromptCompleted, "isPromptCompleted", 2, isPromptCompleted},
    // The game's controls
    {native::isUsingKeyboardAndMouse, "isUsingKeyboardAndMouse", 1, isUsingKeyboardAndMouse},
    {native::isControlPressed, "isControlPressed", 2, isControlPressed},
    {native::disableControlAction, "disableControlAction", 3, disableControlAction},
    {native::isDisabledControlJustPressed, "isDisabledControlJustPressed", 2,
     isDisabledControlJustPressed},
    // Map blips
    {native::blipAddForCoords, "blipAddForCoords", 4, blipAddForCoords},
    {native::setBlipSprite, "setBlipSprite", 3, setBlipSprite},
    {native::setBlipName, "setBlipName", 2, setBlipName},
    {native::doesBlipExist, "doesBlipExist", 1, doesBlipExist},
    {native::removeBlip, "removeBlip", 1, removeBlip},
    // Screen fade and world loading
    {native::doScreenFadeOut, "doScreenFadeOut", 1, doScreenFadeOut},
    {native::doScreenFadeIn, "doScreenFadeIn", 1, doScreenFadeIn},
    {native::isScreenFadedOut, "isScreenFadedOut", 0, isScreenFadedOutNative},
    {native::requestCollisionAtCoord, "requestCollisionAtCoord", 3, requestCollisionAtCoord},
    {native::loadSceneStartSphere, "loadSceneStartSphere", 5, loadSceneStartSphere},
    {native::isLoadSceneLoaded, "isLoadSceneLoaded", 0, isLoadSceneLoaded},
    {native::isLoadSceneActive, "isLoadSceneActive", 0, isLoadSceneActive},
    {native::loadSceneStop, "loadSceneStop", 0, loadSceneStop},
    {native::hasCollisionLoadedAtCoord, "hasCollisionLoadedAtCoord", 3, hasCollisionLoadedAtCoord},
    {native::hasCollisionLoadedAroundEntity, "hasCollisionLoadedAroundEntity", 1,
     hasCollisionLoadedAroundEntity},
};

// A linear scan; the first row with a matching hash wins.
const NativeEntry* findNative(std::uint64_t hash) {
    for (const NativeEntry& entry : nativeTable) {
        if (entry.hash == hash) {
            return &entry;
        }
    }
    return nullptr;
}

// Always 16 upper-case digits after 0x, zero padded: 0x1F gives 0x000000000000001F.
std::string hexOf(std::uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}
} // namespace

// ==== name hash =========================================================================
// The game's name hash: Jenkins one-at-a-time over the lower-cased name.
std::uint32_t nameHash(const char* name) {
    std::uint32_t hash = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // Each byte is lower-cased first, so "A" and "a" hash the same.
        hash += static_cast<unsigned char>(lowerAscii(*p));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

// ==== protocol ============================================================================
void beginNative(std::uint64_t hash) {
    // A begin while another native is begun faults, naming both hashes.
    if (call.begun) {
        hostFault("nativeInit " + hexOf(hash) + " while " + hexOf(call.hash) + " is not called");
    }
    call.begun = true;
    call.hash = hash;
    call.count = 0;
    // Every result slot starts as the marker, so a result the handler did not write is visible in
    // records and to the caller.
    call.result.fill(unwrittenResult);
    call.pointee = 0;
}

void pushNativeSlot(std::uint64_t slot) {
    if (!call.begun) {
        hostFault("nativePush64 with no native begun");
    }
    // The full count faults before the write, so slots beyond 32 are never written.
    if (call.count == maxSlots) {
        hostFault("more than " + std::to_string(maxSlots) + " slots pushed");
    }
    call.slots[call.count++] = slot;
}

std::uint64_t* callNative() {
    if (!call.begun) {
        hostFault("nativeCall with no native begun");
    }
    // Cleared before any check, so whichever way this call ends the next beginNative is not taken
    // for a nested call.
    call.begun = false;
    const NativeEntry* entry = findNative(call.hash);
    if (entry == nullptr) {
        hostFault("unknown native " + hexOf(call.hash));
    }
    // A wrong count faults before the handler runs, so handlers see exactly the slots their row
    // declares.
    if (entry->slots != call.count) {
        hostFault("native " + std::string(entry->name) + " (" + hexOf(call.hash) + ") takes " +
                  std::to_string(entry->slots) + " slots, got " + std::to_string(call.count));
    }
    // The injected failure is a std::exception thrown before the handler, so none of its effects
    // happen and no call record is kept.
    if (call.hash == host().throwingNative) {
        throw std::runtime_error("injected failure in native " + std::string(entry->name) + " (" +
                                 hexOf(call.hash) + ")");
    }
    entry->run();
    // The record copies only the pushed slots, all three result slots and the pointee.
    if (host().recordCalls) {
        NativeCallRecord record;
        record.frame = host().frame;
        record.hash = call.hash;
        record.args.assign(call.slots.begin(), call.slots.begin() + static_cast<long>(call.count));
        record.result = call.result;
        record.pointee = call.pointee;
        host().calls.push_back(std::move(record));
    }
    // The pointer aims into the shared call state and is overwritten by the next beginNative.
    return call.result.data();
}

} // namespace emu
