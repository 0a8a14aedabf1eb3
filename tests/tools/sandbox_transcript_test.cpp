// The sandbox's transcript: what it tells of a frame is only what changed since the last one.

#include "sandbox/transcript.h"
#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SandboxTranscript, tellsOnlyWhatChanged) {
    support::freshHost();
    sandbox::Snapshot before;
    before.taken = true;
    before.frame = 8;
    before.playerState = "on foot";
    before.markers = {{{1.0f, 2.0f, 3.0f}, 250}};
    before.promptShows = true;
    before.promptLabel = messages::teleport;
    sandbox::Snapshot after = before;
    after.frame = 9;

    EXPECT_TRUE(sandbox::describeChanges(before, after).empty());

    after.promptShows = false;
    after.markers = {{{1.0f, 2.0f, 3.0f}, 75}, {{4.0f, 5.5f, -6.0f}, 75}};
    after.texts = {{"Camp", 0.25f, 0.5f, false}};
    // The message lines come from the host's objectives rather than from the snapshot, so both
    // texts are set on emu::host() alongside the raised messageCount.
    emu::host().objectives = {{9, "first"}, {9, "second"}};
    after.messageCount = 2;
    // Marker coordinates are printed to two decimals and text coordinates to three. The first
    // marker is listed even though only its alpha changed (250 to 75).
    const std::vector<std::string> expected = {
        "frame 9",
        "  marker (1.00, 2.00, 3.00) alpha 75",
        "  marker (4.00, 5.50, -6.00) alpha 75",
        "  text \"Camp\" at (0.250, 0.500)",
        "  prompt: none",
        "  message: first",
        "  message: second",
    };
    EXPECT_EQ(sandbox::describeChanges(before, after), expected);
}
