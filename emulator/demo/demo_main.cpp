// A few frames of the real plug-in in the emulated host, printed: start-up, a walk to the
// first portal, the prompt, a teleport behind the screen fade. Run it in a folder that holds a
// Portals folder.

#include "emulator.h"
#include "runtime/entry.h"

#include <cstdio>

int main() {
    emu::resetHost();
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrames(2);
    for (const std::string& text : emu::objectiveTexts()) {
        std::printf("message: %s\n", text.c_str());
    }
    std::printf("frame %llu: %zu markers\n", static_cast<unsigned long long>(emu::host().frame),
                emu::host().markers.size());
    for (const emu::DrawnMarker& marker : emu::host().markers) {
        std::printf("  marker at (%.2f, %.2f, %.2f) alpha %d\n",
                    static_cast<double>(marker.position.x), static_cast<double>(marker.position.y),
                    static_cast<double>(marker.position.z), marker.alpha);
    }
    if (!emu::host().markers.empty()) {
        emu::Vec3 target = emu::host().markers.front().position;
        emu::placeEntity(emu::host().playerPed, target);
        emu::runFrame();
        std::printf("player at the first portal end: prompt %s\n",
                    emu::host().prompt.visible ? "shows" : "hidden");
        for (const emu::DrawnText& text : emu::host().texts) {
            std::printf("  title \"%s\" at (%.2f, %.2f)\n", text.text.c_str(),
                        static_cast<double>(text.x), static_cast<double>(text.y));
        }
        emu::pressPromptControl();
        emu::runFrame();
        // The arrival goes on behind the screen fade until the screen is clear again.
        const std::uint64_t pressed = emu::host().frame;
        emu::runUntil([] { return emu::isScreenClear(); }, 1000);
        emu::Vec3 at = emu::positionOf(emu::host().playerPed);
        std::printf("after Enter and %llu frames behind the fade: player at (%.2f, %.2f, %.2f)\n",
                    static_cast<unsigned long long>(emu::host().frame - pressed),
                    static_cast<double>(at.x), static_cast<double>(at.y),
                    static_cast<double>(at.z));
    }
    handleModuleEvent(emu::pluginModule(), processDetach);
    return 0;
}
