// The sandbox's world: setting it up and taking it down, what carries the player, and the
// commands' input applied to it (walking, getting on and off, going to a marker).
//
// Index: world / commands

#include "sandbox/world.h"

#include "runtime/entry.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <stdlib.h>

namespace sandbox {

namespace {
// Prints one double into a 64-byte buffer, which snprintf truncates rather than overruns; for
// example "%.1f" with 7.23 gives "7.2".
std::string formatted(const char* format, double a) {
    char text[64] = {};
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// Every handle the sandbox keeps should exist, so a failed lookup throws logic_error instead of
// becoming a remark; callers can then rely on the returned reference.
const emu::Entity& entity(emu::Handle handle) {
    const emu::Entity* found = emu::findEntity(handle);
    if (found == nullptr) {
        throw std::logic_error("the sandbox lost entity " + std::to_string(handle));
    }
    return *found;
}
} // namespace

// ==== world ===================================================================================
World startWorld(int loadFrames) {
    // Resetting first drops the entities and standing of any earlier run; the host is configured
    // and the horse and wagon are added before processAttach, so they already exist when the
    // plug-in is attached.
    emu::resetHost();
    emu::host().recordCalls = false;
    emu::setLoadFrames(loadFrames);
    // Teleporting back and forth, or marking a spot where a teleport arrived, keeps the
    // player's height, as in the game.
    emu::host().pedHeightAboveFeet = standingHeight;
    emu::host().gameExecutableVersion = sandboxGameVersion;
    // Some cash, for portals that cost a fare ("cash DOLLARS" sets it).
    emu::host().standing.cashCents = sandboxStartingCashCents;
    World world;
    // The player's handle comes from the host after the reset; reloadGame replaces it later.
    world.player = emu::host().playerPed;
    world.horse = emu::addMount(horseStart);
    world.wagon = emu::addVehicle(wagonStart);
    handleModuleEvent(emu::pluginModule(), processAttach);
    return world;
}

void stopWorld() {
    // Only detaches: the emulated host is left as it is until the next startWorld resets it.
    handleModuleEvent(emu::pluginModule(), processDetach);
}

namespace {
// The starting files that `folder` lacks; returns what it copied.
std::vector<std::string> copyStartingFiles(const std::filesystem::path& folder,
                                           const StartingFiles& starting) {
    // Copies only what is missing, so an existing Portals folder, even an empty one, is never
    // touched. Creating an empty Portals folder adds no line; only real copies do.
    std::vector<std::string> copied;
    if (!std::filesystem::exists(folder / "Portals")) {
        if (std::filesystem::is_directory(starting.examples)) {
            std::filesystem::copy(starting.examples, folder / "Portals",
                                  std::filesystem::copy_options::recursive);
            copied.push_back("a copy of the example portals in " + (folder / "Portals").string());
        } else {
            std::filesystem::create_directory(folder / "Portals");
        }
    }
    // Portals.ini is copied only when the folder lacks it and the source is a regular file;
    // otherwise nothing happens and no line is added.
    if (!std::filesystem::exists(folder / "Portals.ini") &&
        std::filesystem::is_regular_file(starting.settings)) {
        // The same bytes as the players' zip holds: the file the sandbox names exists at once.
        std::filesystem::copy_file(starting.settings, folder / "Portals.ini");
        copied.push_back("the shipped settings in " + (folder / "Portals.ini").string());
    }
    return copied;
}
} // namespace

std::filesystem::path makeFreshWorkFolder(const StartingFiles& starting) {
    // mkdtemp replaces the trailing XXXXXX in place through the string's writable buffer, so after
    // success `pattern` holds the new folder's path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "portals-sandbox-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder under " +
                                 std::filesystem::temp_directory_path().string());
    }
    const std::filesystem::path folder(pattern);
    try {
        // The list of copies is not needed here, since a new folder always lacks both starting
        // files.
        copyStartingFiles(folder, starting);
    } catch (const std::filesystem::filesystem_error&) {
        // A copy that failed half-way leaves nothing behind.
        std::error_code ignored;
        // The error_code overload keeps a failing removal from throwing over the original error,
        // which the bare throw then rethrows unchanged.
        std::filesystem::remove_all(folder, ignored);
        throw;
    }
    return folder;
}

std::vector<std::string> readyKeptFolder(const std::filesystem::path& folder,
                                         const StartingFiles& starting, bool fresh) {
    // Succeeds quietly when the folder already exists.
    std::filesystem::create_directories(folder);
    if (fresh) {
        // Only what the plug-in keeps: the folder itself may hold the player's own files.
        for (const char* name : {"Portals", "Portals.ini", "Portals.log", "Portals.previous.log"}) {
            // A name that is not there removes nothing, so a first run with `fresh` is harmless.
            std::filesystem::remove_all(folder / name);
        }
    }
    std::vector<std::string> done = copyStartingFiles(folder, starting);
    // Empty means nothing was copied: the folder already held its files, or the starting files
    // were missing. A single line is still returned, so the caller always has something to report.
    if (done.empty()) {
        done.push_back("keeping the portals and the settings in " + folder.string() +
                       " (--fresh starts again from the examples)");
    }
    return done;
}

// A mount is checked before a vehicle. If the player rides a horse that sits in a wagon, the wagon
// is returned; if the horse stands free, the horse; on foot, the player. A handle of 0 means none.
emu::Handle carrierOf(const World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.ridingMount != 0) {
        const emu::Entity& mount = entity(player.ridingMount);
        return mount.inVehicle != 0 ? mount.inVehicle : mount.handle;
    }
    return player.inVehicle != 0 ? player.inVehicle : player.handle;
}

// Riding wins over sitting in a vehicle. A mount or vehicle other than the world's own horse and
// wagon gets the generic wording.
std::string playerStateText(const World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.ridingMount != 0) {
        return player.ridingMount == world.horse ? "riding the horse" : "riding a mount";
    }
    if (player.inVehicle != 0) {
        return player.inVehicle == world.wagon ? "in the wagon" : "in a vehicle";
    }
    return "on foot";
}

// ==== commands ================================================================================
namespace {
// Puts the player on or into `target` with `getOn` when it is within reach; else leaves it
// and returns the remark saying how far it is.
std::string getOnWithinReach(World& world, emu::Handle target, const char* what, const char* verb,
                             void (*getOn)(emu::Handle, emu::Handle)) {
    // Measured from the player's own position, even while the player rides. The check is strict,
    // so a distance of exactly 3 is within reach; at 7.2 the remark reads "the horse is 7.2 away:
    // walk within 3 to mount".
    const float away =
        emu::straightDistance(entity(world.player).position, emu::positionOf(target));
    if (away > reachDistance) {
        return std::string("the ") + what + " is " + formatted("%.1f", static_cast<double>(away)) +
               " away: walk within " + formatted("%.0f", static_cast<double>(reachDistance)) +
               " to " + verb;
    }
    getOn(world.player, target);
    return "";
}

std::string mount(World& world) {
    // Only riding is checked, so a player in the wagon may still mount a horse that is within
    // reach.
    if (entity(world.player).ridingMount != 0) {
        return "already riding";
    }
    return getOnWithinReach(world, world.horse, "horse", "mount", emu::mountOn);
}

std::string dismount(World& world) {
    if (entity(world.player).ridingMount == 0) {
        return "not riding";
    }
    emu::dismount(world.player);
    return "";
}

std::string board(World& world) {
    // Any vehicle blocks boarding, but the remark always names the wagon.
    if (entity(world.player).inVehicle != 0) {
        return "already in the wagon";
    }
    return getOnWithinReach(world, world.wagon, "wagon", "board", emu::boardVehicle);
}

std::string leave(World& world) {
    if (entity(world.player).inVehicle == 0) {
        return "not in the wagon";
    }
    emu::leaveVehicle(world.player);
    return "";
}

std::string goToMarker(World& world) {
    const std::vector<emu::DrawnMarker>& markers = emu::host().markers;
    if (markers.empty()) {
        return "no marker drawn in this frame";
    }
    // The modulo cycles through the markers and copes with their count shrinking between frames.
    // With three markers and nextMarker 4, index 1 is chosen, the remark says "marker 2 of 3", and
    // nextMarker becomes 2.
    const std::size_t index = world.nextMarker % markers.size();
    world.nextMarker = index + 1;
    const emu::Vec3 at = markers[index].position;
    // The carrier is moved, so a horse or wagon comes along. The point is raised by standingHeight
    // because a character's position sits that far above its feet.
    emu::placeEntity(carrierOf(world), emu::Vec3{at.x, at.y, at.z + standingHeight});
    return "went to marker " + std::to_string(index + 1) + " of " + std::to_string(markers.size());
}
} // namespace

float headingOfStep(float dx, float dy) {
    // 180 divided by pi.
    constexpr double degreesPerRadian = 57.29577951308232;
    // atan2(-dx, dy) puts north at 0. A step (0,1) gives 0, (-1,0) gives 90, and (1,0) gives -90,
    // which the wrap turns into 270, so results lie in [0, 360).
    double heading =
        std::atan2(-static_cast<double>(dx), static_cast<double>(dy)) * degreesPerRadian;
    if (heading < 0.0) {
        heading += 360.0;
    }
    return static_cast<float>(heading);
}

namespace {
std::string setStanding(const Command& command) {
    emu::PlayerStanding& standing = emu::host().standing;
    if (command.text == "cash") {
        // Truncates toward zero, so 1234.9 cents becomes 1234.
        standing.cashCents = static_cast<std::int64_t>(command.amount);
    } else if (command.text == "wanted") {
        standing.wantedLevel = static_cast<int>(command.amount);
    } else if (command.text == "law") {
        // Any nonzero amount means on, here and for combat and mission.
        standing.lawIncident = command.amount != 0.0;
    } else if (command.text == "combat") {
        standing.inCombat = command.amount != 0.0;
    } else if (command.text == "mission") {
        standing.onMission = command.amount != 0.0;
    }
    return "";
}
} // namespace

std::string applyInput(World& world, const Command& command) {
    switch (command.kind) {
    case CommandKind::walkTo:
    case CommandKind::walkBy: {
        // Both walks start from the carrier's current position. walkTo keeps the current height
        // unless withHeight is set; walkBy adds all three components.
        const emu::Handle carrier = carrierOf(world);
        emu::Vec3 at = emu::positionOf(carrier);
        if (command.kind == CommandKind::walkBy) {
            at = emu::Vec3{at.x + command.vector.x, at.y + command.vector.y,
                           at.z + command.vector.z};
        } else {
            at = emu::Vec3{command.vector.x, command.vector.y,
                           command.withHeight ? command.vector.z : at.z};
        }
        const emu::Vec3 from = emu::positionOf(carrier);
        emu::placeEntity(carrier, at);
        // A walk faces the way it goes; a step straight up or down turns no one.
        if (at.x != from.x || at.y != from.y) {
            // The heading uses only the horizontal step; for example, walkBy (0,-2,0) faces 180.
            emu::turnEntity(carrier, headingOfStep(at.x - from.x, at.y - from.y));
        }
        return "";
    }
    case CommandKind::face:
        emu::turnEntity(carrierOf(world), static_cast<float>(command.amount));
        return "";
    case CommandKind::setStanding:
        return setStanding(command);
    case CommandKind::tapKeys:
        for (int key : command.keys) {
            // Each key is sent in list order. A hold is used only when the keys stay down longer
            // than one frame.
            if (command.holdFrames > 1) {
                emu::holdKey(key, command.holdFrames);
            } else {
                emu::tapKey(key);
            }
        }
        return "";
    case CommandKind::tapPad:
        for (emu::PadButton button : command.padButtons) {
            // Pad buttons always go through a hold, even for a single frame.
            emu::holdPadButton(button, command.holdFrames);
        }
        return "";
    case CommandKind::promptControl: {
        const emu::PromptState& prompt = emu::host().prompt;
        // The press is only sent when the prompt is both enabled and visible.
        if (!(prompt.enabled && prompt.visible)) {
            return "no prompt shows: E does nothing";
        }
        emu::pressPromptControl();
        return "";
    }
    case CommandKind::nextControl: {
        // Looks up the prompt bound to the page-next control by its game hash; null means no such
        // prompt exists.
        const emu::PromptState* next = emu::promptOnControl(emu::gameHashOf(emu::pageNextControl));
        if (next == nullptr || !(next->enabled && next->visible)) {
            return "no second prompt shows: Q chooses where portals meet";
        }
        emu::pressPromptPageNext();
        return "";
    }
    case CommandKind::mount:
        return mount(world);
    case CommandKind::dismount:
        return dismount(world);
    case CommandKind::board:
        return board(world);
    case CommandKind::leave:
        return leave(world);
    case CommandKind::toggleMount:
        // Chooses by the current state, so a toggle never returns "already riding" or "not
        // riding".
        return entity(world.player).ridingMount != 0 ? dismount(world) : mount(world);
    case CommandKind::toggleWagon:
        return entity(world.player).inVehicle != 0 ? leave(world) : board(world);
    case CommandKind::goToMarker:
        return goToMarker(world);
    case CommandKind::reloadGame:
        emu::reloadGame();
        // The same person in the world, under the new game's handle.
        world.player = emu::host().playerPed;
        return "the game reloaded: the plug-in's script starts again";
    // These kinds are carried out by the session and give no input here.
    case CommandKind::none:
    case CommandKind::type:
    case CommandKind::keepInput:
    case CommandKind::cancelInput:
    case CommandKind::wait:
    case CommandKind::listBlips:
    case CommandKind::quit:
        return "";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

} // namespace sandbox
