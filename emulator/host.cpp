// The emulated host's clock, script scheduling, world model and input sources.
//
// Index: host state / script / world / screen fade and world loading / input / frames /
// timing / records / faults

#include "host_internal.h"
#include "script_context.h"

#include "host/world_position.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#if defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#elif defined(__x86_64__)
#include <x86intrin.h>
#endif
#include <stdexcept>

namespace emu {

// ==== host state ==========================================================================
namespace {
// Each runFrame adds this to clockMicros, so 60 frames advance the clock by 1,000,020
// microseconds, a little over a second, because the clock counts whole microseconds.
constexpr std::uint64_t frameMicros = 16667; // 1/60 s
// Turns scriptWait milliseconds into clock microseconds, and clock microseconds back into the game
// timer's milliseconds.
constexpr std::uint64_t microsPerMilli = 1000;
// Where a rider or a passenger lands beside what it leaves, along x: apart, so that a test
// can tell it has left.
constexpr float stepOffMount = 1.0f;
// leaveVehicle subtracts this from x while dismount adds stepOffMount, so a passenger and a rider
// step off to opposite sides.
constexpr float stepOutOfVehicle = 1.5f;
// Either-side Control code: isDown answers it from the left and right codes below, never from its
// own slot.
constexpr int keyControl = 0x11;
constexpr int keyLeftControl = 0xA2;
constexpr int keyRightControl = 0xA3;
// Either-side Shift code, answered by isDown from the left and right Shift slots.
constexpr int keyShift = 0x10;
constexpr int keyLeftShift = 0xA0;
constexpr int keyRightShift = 0xA1;
// Either-side Alt code, answered by isDown from the left and right Alt slots.
constexpr int keyAlt = 0x12;
constexpr int keyLeftAlt = 0xA4;
constexpr int keyRightAlt = 0xA5;

// Written by resetHost and the frame loop on the test's side, and by the natives on the
// script's side; the two sides take strict turns.
Host theHost;

// The script: the context it runs on and when it wants to run next.
struct ScriptSlot {
    // Null while no script exists. ensureScriptContext creates it when there is something to run,
    // and stopScript destroys it.
    ScriptContext* context = nullptr;
    // runScriptBody checks this before registeredEntry, so a test's body wins when both are set.
    std::function<void()> body; // a test's own script, in place of a registered entry
    // Clock time in microseconds at or after which runFrame resumes the script; 0 means the next
    // frame that checks.
    std::uint64_t wakeMicros = 0;
    // Set only by stopScript around its final resume, so a waiting script throws ScriptAbort and
    // unwinds instead of running on.
    bool stopRequested = false;
    std::uint64_t resumedAtTicks = 0; // when timing is on: the clock at the last resume
};
// The one script slot: the host holds at most one script context at a time.
ScriptSlot script;

// Stand-in for the module handle Windows would give the plug-in.
char moduleToken = 0;
} // namespace

// The single Host instance behind every read and write of host state in the emulator.
Host& host() {
    return theHost;
}

// The address of a private byte gives a non-null value, unique in the process, for the plug-in to
// hold as its module handle.
HINSTANCE__* pluginModule() {
    return reinterpret_cast<HINSTANCE__*>(&moduleToken);
}

// ==== script ==============================================================================
namespace {
// The context's entry function runs the body or the registered entry once, and returning ends the
// context, which isScriptFinished then reports.
void runScriptBody(void*) {
    if (script.stopRequested) {
        return; // stopped before its first frame: it never runs
    }
    // ScriptAbort is the ordinary way out when the script is stopped or the host faults, so it is
    // swallowed. Any other exception becomes the host fault, which runFrame rethrows on the test's
    // side.
    try {
        if (script.body) {
            script.body();
        } else if (theHost.registeredEntry != nullptr) {
            theHost.registeredEntry();
        }
    } catch (const ScriptAbort&) {
    } catch (const std::exception& error) {
        // An earlier fault is kept, so the first problem is the one reported.
        if (theHost.fault.empty()) {
            theHost.fault = std::string("the script threw: ") + error.what();
        }
    }
}

// Does nothing without a context. Otherwise it resumes the context once with stopRequested set,
// then destroys it, leaving the slot empty for ensureScriptContext to fill again.
void stopScript() {
    if (script.context == nullptr) {
        return;
    }
    script.stopRequested = true;
    // Only a script that has started needs unwinding; one that never ran has no stack.
    resumeScriptContext(script.context);
    destroyScriptContext(script.context);
    script.context = nullptr;
    // Cleared so that the next context's script is not stopped before its first frame.
    script.stopRequested = false;
}

// Called by startScript and by every runFrame, so a registered entry starts on the next frame
// without a separate start call.
void ensureScriptContext() {
    bool hasScript = script.body || theHost.registeredEntry != nullptr;
    if (script.context == nullptr && hasScript) {
        script.context = createScriptContext(runScriptBody, nullptr);
        // Zero is never later than the clock, so the new script runs on the first frame that
        // checks it.
        script.wakeMicros = 0;
    }
}
} // namespace

// Overwrites any earlier registration without stopping a running script; registrations counts
// every call, repeats included.
void registerScript(HINSTANCE__* module, void (*entry)()) {
    theHost.registeredModule = module;
    theHost.registeredEntry = entry;
    ++theHost.registrations;
}

// Counts every call, even for a module that was never registered, but clears the entry only for
// the registered module.
void unregisterScript(HINSTANCE__* module) {
    ++theHost.unregistrations;
    if (module != theHost.registeredModule) {
        return;
    }
    theHost.registeredModule = nullptr;
    theHost.registeredEntry = nullptr;
    // stopScript resumes and destroys the current context, so the stop is skipped when the script
    // unregisters itself; its context then lives until it ends or is stopped later.
    if (!isOnScriptContext()) {
        stopScript();
    }
}

void waitInScript(std::uint32_t milliseconds) {
    if (!isOnScriptContext()) {
        hostFault("scriptWait called outside the script");
    }
    // A stop requested while the script was running ends it here, before it yields again.
    if (script.stopRequested) {
        throw ScriptAbort{};
    }
    if (theHost.timing.enabled) {
        // The script's time this frame runs from its resume to now, time spent in natives
        // included; runFrame zeroes scriptTicks at each resume.
        theHost.timing.scriptTicks += timingTicks() - script.resumedAtTicks;
    }
    // A zero wait still moves one microsecond past the clock, so the script runs again on the next
    // frame. For example, at clock 16,667 a 20 ms wait sets the wake time to 36,667. Frame 2
    // reaches 33,334, which is too early, and frame 3 reaches 50,001, so the script resumes on
    // frame 3.
    script.wakeMicros = milliseconds == 0
                            ? theHost.clockMicros + 1
                            : theHost.clockMicros + std::uint64_t{milliseconds} * microsPerMilli;
    // Control returns here when runFrame resumes the context, or when stopScript resumes it to end
    // it.
    yieldScriptContext();
    // A fault raised during the frame also ends the script, so it does not keep running against a
    // faulted host.
    if (script.stopRequested || !theHost.fault.empty()) {
        throw ScriptAbort{};
    }
}

// Any previous script, a registered one included, is stopped first; the new body then runs on the
// next runFrame.
void startScript(std::function<void()> body) {
    stopScript();
    script.body = std::move(body);
    ensureScriptContext();
}

// Running means created and not yet returned. Before any context exists, both this and
// isScriptFinished are false.
bool isScriptRunning() {
    return script.context != nullptr && !isScriptContextFinished(script.context);
}

bool isScriptFinished() {
    return script.context != nullptr && isScriptContextFinished(script.context);
}

namespace {
// The game of before the reload is gone: what it handed out is stale, and what it showed
// is gone with it.
void forgetTheGame() {
    // Runs after the script is stopped. Every handle it retires goes to staleHandles, where
    // isStaleHandle finds it.
    Host& game = theHost;
    // The host itself, not the reference: Clang refuses a capture it does not need.
    const auto stale = [](Handle handle) {
        if (handle != 0) {
            theHost.staleHandles.push_back(handle);
        }
    };
    stale(game.prompt.handle);
    for (const PromptState& prompt : game.laterPrompts) {
        stale(prompt.handle);
    }
    game.prompt = PromptState{};
    game.laterPrompts.clear();
    // Dead blips stay in the list, so findBlip still finds them with alive false.
    for (MapBlip& blip : game.blips) {
        if (blip.alive) {
            stale(blip.handle);
            blip.alive = false;
        }
    }
    // The new game's player character: the same person in the world model, a new handle.
    if (Entity* player = findEntity(game.playerPed)) {
        stale(player->handle);
        // The new handle comes from the growing counter, so it never repeats a handle handed out
        // before.
        const Handle fresh = game.nextHandle++;
        // Riders and passengers that point at the player are moved to the new handle, so the world
        // model's links survive the reload.
        for (Entity& other : game.entities) {
            if (other.ridingMount == player->handle) {
                other.ridingMount = fresh;
            }
            if (other.inVehicle == player->handle) {
                other.inVehicle = fresh;
            }
        }
        player->handle = fresh;
        game.playerPed = fresh;
    }
    // The keyboard's queued answers are kept; only the open keyboard's state is dropped.
    OnScreenKeyboard& keyboard = game.keyboard;
    keyboard.open = false;
    keyboard.answered = false;
    keyboard.hasResult = false;
    // The game's loading screen ended on the world: no fade, no scene, no collision asked.
    WorldLoading& loading = game.loading;
    loading.screenDark = false;
    loading.fadingOut = false;
    loading.sceneLoading = false;
    loading.collisionRequests.clear();
}
} // namespace

void reloadGame() {
    // Only the test's side may reload. The script is stopped before its handles are retired, so it
    // never sees them go stale.
    if (isOnScriptContext()) {
        hostFault("the game reloaded from inside the script");
    }
    stopScript();
    forgetTheGame();
    ++theHost.gameReloads;
}

// Handle 0 is never stale. The lookup searches linearly through every handle retired since the
// last reset.
bool isStaleHandle(Handle handle) {
    const std::vector<Handle>& stale = theHost.staleHandles;
    return handle != 0 && std::find(stale.begin(), stale.end(), handle) != stale.end();
}

void resetHost() {
    // The script stops while the old state still exists; then natives and host are reset, and a
    // new player ped is added at the origin.
    stopScript();
    script = ScriptSlot{};
    resetNatives();
    theHost = Host{};
    theHost.playerPed = addPed(Vec3{});
}

// ==== world ===============================================================================
namespace {
// Handles come from a counter that only grows until resetHost, so no two entities share one.
Handle addEntity(EntityKind kind, Vec3 position) {
    Entity entity;
    entity.handle = theHost.nextHandle++;
    entity.kind = kind;
    entity.position = position;
    theHost.entities.push_back(entity);
    return entity.handle;
}

// Faults instead of returning null, so an unknown handle ends the run; findEntity is the lookup
// that tolerates one.
Entity& entityOrFault(Handle handle) {
    Entity* entity = findEntity(handle);
    if (entity == nullptr) {
        hostFault("no entity with handle " + std::to_string(handle));
    }
    return *entity;
}

// Everything that rides or sits in `carrier`, and what rides those, moves with it.
void moveCarried(Handle carrier, Vec3 position) {
    // Recursion also carries a rider on a mount that sits in a wagon when the wagon moves.
    for (Entity& other : theHost.entities) {
        if (other.handle != carrier &&
            (other.ridingMount == carrier || other.inVehicle == carrier)) {
            other.position = position;
            // Stamping the frame restarts the isCollisionLoadedAround wait for each carried entity
            // too.
            other.movedAtFrame = theHost.frame;
            moveCarried(other.handle, position);
        }
    }
}
} // namespace

Handle addPed(Vec3 position) {
    return addEntity(EntityKind::ped, position);
}
Handle addMount(Vec3 position) {
    return addEntity(EntityKind::mount, position);
}
Handle addVehicle(Vec3 position) {
    return addEntity(EntityKind::vehicle, position);
}

Entity* findEntity(Handle handle) {
    for (Entity& entity : theHost.entities) {
        if (entity.handle == handle) {
            return &entity;
        }
    }
    return nullptr;
}

Vec3 positionOf(Handle handle) {
    return entityOrFault(handle).position;
}

void placeEntity(Handle handle, Vec3 position) {
    // Placing an entity takes it off any mount or vehicle first; what it carries stays aboard and
    // moves with it.
    Entity& entity = entityOrFault(handle);
    entity.ridingMount = 0;
    entity.inVehicle = 0;
    entity.position = position;
    entity.movedAtFrame = theHost.frame;
    moveCarried(handle, position);
}

void mountOn(Handle ped, Handle mount) {
    // The rider moves to the horse's position without stamping movedAtFrame, so collision around
    // the rider still counts from its last placement.
    Entity& rider = entityOrFault(ped);
    Entity& horse = entityOrFault(mount);
    rider.inVehicle = 0;
    rider.ridingMount = mount;
    rider.lastMount = mount;
    rider.position = horse.position;
}

void dismount(Handle ped) {
    // The rider lands stepOffMount further along x; lastMount still names the horse.
    Entity& rider = entityOrFault(ped);
    rider.ridingMount = 0;
    rider.position.x += stepOffMount;
}

void boardVehicle(Handle pedOrMount, Handle vehicle) {
    // Moving the passenger also moves whatever rides it. Only for the player does boarding clear
    // ridingMount and set lastVehicle; another ped keeps its mount link.
    Entity& passenger = entityOrFault(pedOrMount);
    Entity& wagon = entityOrFault(vehicle);
    passenger.inVehicle = vehicle;
    passenger.position = wagon.position;
    moveCarried(pedOrMount, wagon.position);
    if (pedOrMount == theHost.playerPed) {
        passenger.ridingMount = 0;
        theHost.lastVehicle = vehicle;
    }
}

void leaveVehicle(Handle pedOrMount) {
    Entity& passenger = entityOrFault(pedOrMount);
    passenger.inVehicle = 0;
    passenger.position.x -= stepOutOfVehicle;
}

float straightDistance(Vec3 a, Vec3 b) {
    // Converts both points to WorldPosition and calls the global straightDistance from
    // host/world_position.h.
    return ::straightDistance(WorldPosition{a.x, a.y, a.z}, WorldPosition{b.x, b.y, b.z});
}

void setLastVehicle(Handle vehicle) {
    theHost.lastVehicle = vehicle;
}

void setLastMount(Handle ped, Handle mount) {
    entityOrFault(ped).lastMount = mount;
}

namespace {
// Everything that rides or sits in `carrier`, and what rides those, turns with it.
void turnCarried(Handle carrier, float heading) {
    for (Entity& other : theHost.entities) {
        if (other.handle != carrier &&
            (other.ridingMount == carrier || other.inVehicle == carrier)) {
            other.heading = heading;
            turnCarried(other.handle, heading);
        }
    }
}
} // namespace

void turnEntity(Handle handle, float heading) {
    Entity& entity = entityOrFault(handle);
    // Normalizes into the range 0 to 360, excluding 360: -90 becomes 270, and 720 becomes 0.
    float within = std::fmod(heading, 360.0f);
    if (within < 0.0f) {
        within += 360.0f;
    }
    // A tiny negative heading such as -1e-6 plus 360 rounds to exactly 360.0f in float, so that
    // case maps to 0.
    entity.heading = within >= 360.0f ? 0.0f : within;
    turnCarried(handle, entity.heading);
}

float headingOf(Handle handle) {
    return entityOrFault(handle).heading;
}

// ==== screen fade and world loading =======================================================
namespace {
// `count` frames after `since`, never for a negative count.
bool framesHavePassed(int count, std::uint64_t since) {
    // With since 10 and count 3, this is true from frame 13 on; a negative count makes a fade or
    // load never finish.
    return count >= 0 && theHost.frame >= since + static_cast<std::uint64_t>(count);
}
} // namespace

bool isScreenFadedOut() {
    const WorldLoading& loading = theHost.loading;
    // The screen is dark already, or a fade-out has been in progress for at least fadeOutFrames
    // frames since fadeOutFrame.
    return loading.screenDark ||
           (loading.fadingOut && framesHavePassed(loading.fadeOutFrames, loading.fadeOutFrame));
}

bool isScreenClear() {
    // A screen in mid-fade is neither clear nor faded out until its frames pass.
    return !theHost.loading.screenDark && !theHost.loading.fadingOut;
}

bool isSceneLoaded() {
    const WorldLoading& loading = theHost.loading;
    if (!loading.sceneLoading) {
        // Asking with no load scene started is a fault, not a false answer.
        hostFault("the load scene is asked about with none started");
    }
    return framesHavePassed(loading.sceneFrames, loading.sceneStartFrame);
}

void setLoadFrames(int frames) {
    // One count serves all three kinds of loading, so a negative value makes every one of them
    // wait forever.
    theHost.loading.sceneFrames = frames;
    theHost.loading.collisionFrames = frames;
    theHost.loading.aroundEntityFrames = frames;
}

namespace {
// Uses exact float comparison, so a point that differs in any coordinate is a separate request.
// The pointer returned points into the vector and stays valid only until another request is added.
const std::pair<Vec3, std::uint64_t>* collisionRequestAt(Vec3 point) {
    for (const auto& request : theHost.loading.collisionRequests) {
        const Vec3 at = request.first;
        if (at.x == point.x && at.y == point.y && at.z == point.z) {
            return &request;
        }
    }
    return nullptr;
}
} // namespace

void requestCollisionAt(Vec3 point) {
    // Collision at a point loads counting from its first request.
    if (collisionRequestAt(point) == nullptr) {
        theHost.loading.collisionRequests.emplace_back(point, theHost.frame);
    }
}

bool isCollisionLoadedAt(Vec3 point) {
    const auto* request = collisionRequestAt(point);
    // A point that was never requested never reads as loaded.
    return request != nullptr && framesHavePassed(theHost.loading.collisionFrames, request->second);
}

bool isCollisionLoadedAround(Handle handle) {
    const Entity* entity = findEntity(handle);
    // Counts from the entity's last move. An unknown handle reads as not loaded, where positionOf
    // would fault.
    return entity != nullptr &&
           framesHavePassed(theHost.loading.aroundEntityFrames, entity->movedAtFrame);
}

const MapBlip* findBlip(Handle handle) {
    for (const MapBlip& blip : theHost.blips) {
        if (blip.handle == handle) {
            return &blip;
        }
    }
    return nullptr;
}

std::size_t liveBlipCount() {
    return static_cast<std::size_t>(std::count_if(theHost.blips.begin(), theHost.blips.end(),
                                                  [](const MapBlip& blip) { return blip.alive; }));
}

void dropBlip(Handle handle) {
    // Dropping a blip marks it dead but keeps the record; a handle that was never made is a fault.
    for (MapBlip& blip : theHost.blips) {
        if (blip.handle == handle) {
            blip.alive = false;
            return;
        }
    }
    hostFault("the test drops blip " + std::to_string(handle) + ", which was never made");
}

ScreenPosition screenPositionOf(Vec3 world) {
    const Camera& camera = theHost.camera;
    // An unknown player (the game's "none") stands at the origin, as its position reads.
    const Entity* player = findEntity(theHost.playerPed);
    const Vec3 centre =
        camera.followPlayer ? (player != nullptr ? player->position : Vec3{}) : camera.centre;
    // Maps world x and y to screen fractions with the centre at 0.5, 0.5; world y grows upward but
    // screen y grows downward. With width 100, a point 25 right of the centre lands at x 0.75.
    return ScreenPosition{0.5f + (world.x - centre.x) / camera.width,
                          0.5f - (world.y - centre.y) / camera.height};
}

bool isOnScreen(ScreenPosition point) {
    // Points on the edges count as on screen.
    return point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f;
}

// ==== input ===============================================================================
namespace {
std::size_t keyIndex(int virtualKey) {
    // Keeps only the low byte, so every code indexes 0 to 255; 0x1A2 would share a slot with 0xA2.
    return static_cast<std::size_t>(virtualKey) & 0xFFu;
}

bool isDown(int virtualKey) {
    // The either-side codes answer for both sides, as Windows' do.
    if (virtualKey == keyControl) {
        return theHost.keyDown[keyLeftControl] || theHost.keyDown[keyRightControl];
    }
    if (virtualKey == keyShift) {
        return theHost.keyDown[keyLeftShift] || theHost.keyDown[keyRightShift];
    }
    if (virtualKey == keyAlt) {
        return theHost.keyDown[keyLeftAlt] || theHost.keyDown[keyRightAlt];
    }
    return theHost.keyDown[keyIndex(virtualKey)];
}

void recordKeyQuery(bool async, int virtualKey) {
    if (theHost.recordCalls) {
        theHost.keyQueries.push_back(KeyQuery{theHost.frame, async, virtualKey});
    }
}
} // namespace

void pressKey(int virtualKey) {
    // Marks the keyboard as the last input. The pressed-since flag is set only on a fresh press,
    // not when a held key is pressed again.
    theHost.pad.lastInputPad = false;
    if (!theHost.keyDown[keyIndex(virtualKey)]) {
        theHost.pressedSinceAsync[keyIndex(virtualKey)] = true;
    }
    theHost.keyDown[keyIndex(virtualKey)] = true;
}

void releaseKey(int virtualKey) {
    theHost.keyDown[keyIndex(virtualKey)] = false;
}

void tapKey(int virtualKey) {
    holdKey(virtualKey, 1);
}

// The release is due at frame + frames, and runFrame fires it at the start of the frame after
// that. So holdKey(k, 1) after frame f leaves the key down for frame f+1's script and up again at
// frame f+2.
void holdKey(int virtualKey, int frames) {
    pressKey(virtualKey);
    theHost.scheduledReleases.emplace_back(theHost.frame + static_cast<std::uint64_t>(frames),
                                           virtualKey);
}

void endKeyHold(int virtualKey) {
    // Releases the key now and cancels every pending scheduled release of it.
    releaseKey(virtualKey);
    auto& releases = theHost.scheduledReleases;
    releases.erase(
        std::remove_if(releases.begin(), releases.end(),
                       [&](const auto& release) { return release.second == virtualKey; }),
        releases.end());
}

std::int16_t keyStateNow(int virtualKey) {
    recordKeyQuery(false, virtualKey);
    // Scripted answers are handed out in order, one per query whatever key is asked, before the
    // real state is consulted.
    if (!theHost.scriptedKeyStates.empty()) {
        std::int16_t answer = theHost.scriptedKeyStates.front();
        theHost.scriptedKeyStates.erase(theHost.scriptedKeyStates.begin());
        return answer;
    }
    // A held key reads as -128, a value with the sign bit set; a key that is up reads as 0.
    return isDown(virtualKey) ? static_cast<std::int16_t>(-128) : std::int16_t{0};
}

std::int16_t asyncKeyState(int virtualKey) {
    recordKeyQuery(true, virtualKey);
    // Bit 15 means held, and bit 0 means pressed since the previous async query of that key,
    // cleared once it is read. A tap followed by two queries while the key is held gives 0x8001
    // and then 0x8000.
    int answer = isDown(virtualKey) ? 0x8000 : 0;
    if (theHost.pressedSinceAsync[keyIndex(virtualKey)]) {
        answer |= 1;
        theHost.pressedSinceAsync[keyIndex(virtualKey)] = false;
    }
    // Going through uint16 keeps 0x8000 as the int16 bit pattern rather than an out-of-range
    // value.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(answer));
}

namespace {
void pressPrompt(PromptState& prompt) {
    // Only a registered, enabled and visible prompt takes the press; runFrame drops the completion
    // later if the prompt stops showing.
    if (prompt.registered && prompt.enabled && prompt.visible) {
        prompt.completionPending = true;
    }
}
} // namespace

void pressPromptControl() {
    pressPrompt(theHost.prompt);
}

void pressControl(std::uint32_t controlHash) {
    // Presses every prompt on that control, both the current one and each later one.
    if (theHost.prompt.controlHash == controlHash) {
        pressPrompt(theHost.prompt);
    }
    for (PromptState& prompt : theHost.laterPrompts) {
        if (prompt.controlHash == controlHash) {
            pressPrompt(prompt);
        }
    }
}

void pressPromptPageNext() {
    pressControl(nameHash(pageNextControl));
}

std::uint32_t gameHashOf(const char* name) {
    return nameHash(name);
}

const PromptState* findPrompt(Handle handle) {
    // Handle 0 never matches the current prompt, but later prompts are compared without that
    // exclusion.
    if (handle != 0 && theHost.prompt.handle == handle) {
        return &theHost.prompt;
    }
    for (const PromptState& prompt : theHost.laterPrompts) {
        if (prompt.handle == handle) {
            return &prompt;
        }
    }
    return nullptr;
}

const PromptState* promptOnControl(std::uint32_t controlHash) {
    if (theHost.prompt.handle != 0 && theHost.prompt.controlHash == controlHash) {
        return &theHost.prompt;
    }
    for (const PromptState& prompt : theHost.laterPrompts) {
        if (prompt.controlHash == controlHash) {
            return &prompt;
        }
    }
    return nullptr;
}

void queueTypedText(const std::string& text, int framesOpen) {
    theHost.keyboard.queue.push_back(KeyboardAnswer{false, text, framesOpen});
}

void queueKeptDefault(int framesOpen) {
    // Default-constructed apart from keepsDefault and framesOpen, so its other fields take
    // KeyboardAnswer's defaults.
    KeyboardAnswer answer;
    answer.keepsDefault = true;
    answer.framesOpen = framesOpen;
    theHost.keyboard.queue.push_back(answer);
}

void queueCancelledInput(int framesOpen) {
    theHost.keyboard.queue.push_back(KeyboardAnswer{true, std::string(), framesOpen});
}

// ==== frames ==============================================================================
void runFrame() {
    // A fault left in theHost.fault by the script stops the run before anything advances.
    if (!theHost.fault.empty()) {
        throw std::logic_error("emulated host fault: " + theHost.fault);
    }
    // The test's hook runs before the frame number and clock move, so it sees the previous frame's
    // state.
    if (theHost.beforeFrame != nullptr) {
        theHost.beforeFrame();
    }
    ++theHost.frame;
    theHost.clockMicros += frameMicros;
    // Per-frame drawings are cleared before the script runs, so afterwards they hold only this
    // frame's.
    theHost.texts.clear();
    theHost.markers.clear();
    theHost.rects.clear();

    auto& releases = theHost.scheduledReleases;
    for (auto it = releases.begin(); it != releases.end();) {
        // Strictly earlier frames only, which lets a key held for n frames stay down through
        // exactly n script runs.
        if (it->first < theHost.frame) {
            releaseKey(it->second);
            it = releases.erase(it);
        } else {
            ++it;
        }
    }
    startPadFrame();

    ensureScriptContext();
    if (script.context != nullptr && !isScriptContextFinished(script.context) &&
        theHost.clockMicros >= script.wakeMicros) {
        // Timing totals cover one resume each: they are zeroed here, then filled by waitInScript
        // and countHookTime.
        if (theHost.timing.enabled) {
            theHost.timing.scriptTicks = 0;
            theHost.timing.hookTicks = 0;
            theHost.timing.hookOperations = 0;
            script.resumedAtTicks = timingTicks();
        }
        resumeScriptContext(script.context);
    }

    endPadFrame();
    // A completion is offered only while the prompt shows; walking away drops it.
    const auto dropUnshown = [](PromptState& prompt) {
        if (!(prompt.enabled && prompt.visible)) {
            prompt.completionPending = false;
        }
    };
    dropUnshown(theHost.prompt);
    for (PromptState& prompt : theHost.laterPrompts) {
        dropUnshown(prompt);
    }
    // The fault is not cleared here, so every later runFrame throws again until resetHost.
    if (!theHost.fault.empty()) {
        throw std::logic_error("emulated host fault: " + theHost.fault);
    }
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        runFrame();
    }
}

bool runUntil(const std::function<bool()>& done, int limit) {
    // The test runs after each frame, never before the first. The result is false after limit
    // frames, or at once for a limit of 0 or less.
    for (int i = 0; i < limit; ++i) {
        runFrame();
        if (done()) {
            return true;
        }
    }
    return false;
}

std::uint32_t gameTimerMillis() {
    // A negative gameTimerStoppedAt means the timer is running. Wrapping example: a base of
    // 4,294,967,000 plus 1,000 ms reads 704.
    if (theHost.gameTimerStoppedAt >= 0) {
        return static_cast<std::uint32_t>(theHost.gameTimerStoppedAt);
    }
    // Wraps as the game's 32-bit count does.
    return theHost.gameTimerBase + static_cast<std::uint32_t>(theHost.clockMicros / microsPerMilli);
}

std::int64_t readPluginClock() {
    PluginClock& clock = theHost.pluginClock;
    // Counts every reading. In machine mode the reading comes from the real steady clock;
    // otherwise it returns the current value and then steps, so a step of 10 from 0 gives 0, 10,
    // 20.
    ++clock.readings;
    if (clock.machine) {
        using Clock = std::chrono::steady_clock;
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   Clock::now().time_since_epoch())
            .count();
    }
    const std::int64_t now = clock.micros;
    clock.micros += clock.stepMicros;
    return now;
}

// ==== timing ==============================================================================
std::uint64_t timingTicks() {
#if defined(__x86_64__) || defined(_M_X64)
    // The CPU timestamp counter on x86-64, nanoseconds elsewhere; measureTimingTicksPerSecond
    // gives the rate in either case.
    return __rdtsc();
#else
    using Clock = std::chrono::steady_clock;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
#endif
}

double measureTimingTicksPerSecond(int millis) {
    using Clock = std::chrono::steady_clock;
    // Busy-waits for at least millis milliseconds and returns timing ticks per second of elapsed
    // time.
    const Clock::time_point start = Clock::now();
    const std::uint64_t startTicks = timingTicks();
    while (Clock::now() - start < std::chrono::milliseconds(millis)) {
    }
    const std::uint64_t endTicks = timingTicks();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Divides by the measured elapsed time, not the requested time, since the loop overshoots.
    return static_cast<double>(endTicks - startTicks) / seconds;
}

void countHookTime(std::uint64_t startTicks) {
    // Adds the ticks from startTicks to now and counts one operation; the hook's timed natives
    // call it after each call.
    theHost.timing.hookTicks += timingTicks() - startTicks;
    ++theHost.timing.hookOperations;
}

// ==== records =============================================================================
std::vector<NativeCallRecord> callsOf(std::uint64_t hash) {
    // Returns copies in call order, so later calls do not change the result.
    std::vector<NativeCallRecord> matching;
    for (const NativeCallRecord& call : theHost.calls) {
        if (call.hash == hash) {
            matching.push_back(call);
        }
    }
    return matching;
}

std::vector<std::string> objectiveTexts() {
    std::vector<std::string> texts;
    for (const ObjectiveMessage& message : theHost.objectives) {
        texts.push_back(message.text);
    }
    return texts;
}

void clearRecords() {
    // Clears records and drawings only; entities, prompts, blips and keys are kept.
    theHost.calls.clear();
    theHost.keyQueries.clear();
    theHost.texts.clear();
    theHost.markers.clear();
    theHost.rects.clear();
    theHost.objectives.clear();
    theHost.sounds.clear();
}

// ==== faults ==============================================================================
void hostFault(const std::string& message) {
    // Only the first fault is kept. On the script's side this throws ScriptAbort and leaves the
    // fault for runFrame to report. On the test's side it throws at once and clears the fault, so
    // it is reported once.
    if (theHost.fault.empty()) {
        theHost.fault = message;
    }
    if (isOnScriptContext()) {
        throw ScriptAbort{};
    }
    std::string text = "emulated host fault: " + message;
    theHost.fault.clear(); // reported here, on the test's side, once
    throw std::logic_error(text);
}

std::uint64_t floatSlot(float value) {
    // Puts the float's raw 32 bits in the low half of the slot, with the upper bits zero.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float slotFloat(std::uint64_t slot) {
    // Reads back only the low 32 bits, so floatSlot followed by slotFloat returns the same float,
    // 1.0f included.
    auto bits = static_cast<std::uint32_t>(slot);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace emu
