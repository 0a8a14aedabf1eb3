// Delete, rename and reload from the game on left CTRL + Delete / F2 / F5, as the player
// sees them: the messages posted, the on-screen keyboard opened on the current title, the
// files left on disk, the list after the action, the key latches, and the tick's native
// sequence in frames where none of the chords is pressed.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace scenario;

namespace {

// The expected delete question for camp: messages::confirmDelete filled with both titles joined by
// " - ", as camp.ini's title=Camp and title2=Town give them.
const std::string confirmCamp = messages::with(messages::confirmDelete, "Camp - Town");
const std::string notDeletedCamp = messages::withPath(messages::notDeleted, "camp.ini");
const std::string notRenamedCamp = messages::withPath(messages::notRenamed, "camp.ini");

// The first end, the same point campBytes stores as x, y, z; the tests stand the player exactly
// here to be at that end.
constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};
// A point far from both ends of camp and of fort, so any chord made here finds no end.
constexpr emu::Vec3 farAway{-500.0f, -500.0f, 0.0f};

// The bytes startOnFiles writes as Portals/camp.ini, with CRLF lines and six decimals. A file that
// must be untouched after an action is compared against these bytes exactly.
const std::string campBytes = "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
                              "x2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
                              "title=Camp\r\ntitle2=Town\r\n";
const std::string fortBytes = "[portal]\r\nx=2000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
                              "x2=2000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
                              "title=Fort\r\ntitle2=Ford\r\n";

// Camp's coordinates with the two title lines given whole, key included, so a test can set either
// title or a line such as a quoted value. Each line gets its CRLF here.
std::string campWithTitles(const std::string& titleLine, const std::string& title2Line) {
    return "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
           "x2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n" +
           titleLine + "\r\n" + title2Line + "\r\n";
}

// Portals/camp.ini (and any other files), then the plug-in started on them.
void startOnFiles(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    // Cleared first so nothing from an earlier row lingers. camp.ini is then always written, and
    // extra files come after it, so an extra entry for Portals/camp.ini replaces campBytes (the
    // long-title rows rely on this).
    std::filesystem::remove_all("Portals");
    support::writeFile("Portals/camp.ini", campBytes);
    for (const auto& [path, bytes] : extra) {
        support::writeFile(path, bytes);
    }
    // Started only after the files exist, so the load at start sees them.
    startClean();
}

// One path's expected state after an action. With present false the path must not exist and bytes
// is not read.
struct FileAfter {
    std::string path;
    bool present = true;
    std::string bytes;
};

void expectFiles(const std::vector<FileAfter>& files) {
    for (const FileAfter& file : files) {
        SCOPED_TRACE(file.path);
        // An ASSERT here returns from expectFiles, so after one wrong presence no later file in
        // the list is checked.
        ASSERT_EQ(std::filesystem::exists(file.path), file.present);
        if (file.present) {
            EXPECT_EQ(support::readFile(file.path), file.bytes);
        }
    }
}

// camp.ini exactly as written at start.
const FileAfter campUnchanged{"Portals/camp.ini", true, campBytes};
// camp.ini must be gone, whether it was moved into deleted or removed.
const FileAfter campGone{"Portals/camp.ini", false, ""};

// One action scenario: files beside camp.ini, what the player does, then the messages
// posted, the files on disk and the number of portals in the list.
struct ActionCase {
    // Shown by SCOPED_TRACE when a check in the row fails.
    const char* name;
    // Path and bytes pairs written after camp.ini, before the plug-in starts.
    std::vector<std::pair<std::string, std::string>> files;
    std::function<void()> play;
    std::vector<std::string> messages;
    std::vector<FileAfter> after;
    // The size of the plug-in's portal list after the action; most rows leave camp loaded, hence
    // 1.
    std::size_t portalsAfter = 1;
};

// Each row runs from a fresh folder and a fresh start, then plays its input. One more frame runs
// before the messages, files and list are checked, and the plug-in is stopped so the next row
// starts clean.
void runCases(const std::vector<ActionCase>& cases) {
    for (const ActionCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop, so every row gets its own working folder.
        support::WorkingFolder folder;
        startOnFiles(row.files);
        row.play();
        emu::runFrame();
        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        expectFiles(row.after);
        EXPECT_EQ(portalCount(pluginState().portals), row.portalsAfter);
        support::stopPlugin();
    }
}

} // namespace

// ==== delete ==============================================================================

TEST(PortalActions, deleteAsksThenMovesTheFileIntoDeleted) {
    // Each row's messages are every objective text posted since start, in order. Rows whose first
    // press is dropped expect the question twice.
    runCases({
        {"the first press only asks",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
         },
         {confirmCamp},
         {campUnchanged},
         1},
        {"a second press at the same end deletes",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             chord(vk::del);
         },
         {confirmCamp, messages::deleted},
         {campGone, {"Portals/deleted/camp.ini", true, campBytes}},
         0},
        {"the second end works as the first",
         {},
         [] {
             // 1.5 units along y from the second end still counts as standing at it.
             standAt(offset(campSecond, 0.0f, 1.5f, 0.0f));
             chord(vk::del);
             chord(vk::del);
         },
         {confirmCamp, messages::deleted},
         {campGone, {"Portals/deleted/camp.ini", true, campBytes}},
         0},
        {"a taken name in deleted gets a number",
         {{"Portals/deleted/camp.ini", "older"}},
         [] {
             // deleted/camp.ini already exists, so the moved file must take "camp (2).ini" and the
             // older file must stay as it was.
             standAt(campFirst);
             chord(vk::del);
             chord(vk::del);
         },
         {confirmCamp, messages::deleted},
         {campGone,
          {"Portals/deleted/camp.ini", true, "older"},
          {"Portals/deleted/camp (2).ini", true, campBytes}},
         0},
        {"a name taken in deleted in other letters gets a number, as on Windows",
         {{"Portals/deleted/CAMP.ini", "older"}},
         [] {
             // Only the letters' case differs from camp.ini, yet the name counts as taken, and no
             // lower-case camp.ini may appear beside CAMP.ini.
             standAt(campFirst);
             chord(vk::del);
             chord(vk::del);
         },
         {confirmCamp, messages::deleted},
         {campGone,
          {"Portals/deleted/CAMP.ini", true, "older"},
          {"Portals/deleted/camp.ini", false, ""},
          {"Portals/deleted/camp (2).ini", true, campBytes}},
         0},
        {"the second press 4 seconds later still deletes",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // Four seconds at the 60 frames a second these rows count in, inside the
             // confirmation's 5 seconds.
             emu::runFrames(4 * 60);
             chord(vk::del);
         },
         {confirmCamp, messages::deleted},
         {campGone},
         0},
        {"the second press 6 seconds later only asks again",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // Six seconds at 60 frames a second, past the 5 seconds, so the second press asks
             // again.
             emu::runFrames(6 * 60);
             chord(vk::del);
         },
         {confirmCamp, confirmCamp},
         {campUnchanged},
         1},
        {"leaving the portal and coming back drops the first press",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // The frame run here lets the plug-in see the player away from every end before the
             // return.
             standAt(farAway);
             emu::runFrame();
             standAt(campFirst);
             chord(vk::del);
         },
         {confirmCamp, confirmCamp},
         {campUnchanged},
         1},
        {"another action between the presses drops the first",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // A reload between the presses drops the pending delete, so the third press asks
             // again instead of deleting.
             chord(vk::f5);
             chord(vk::del);
         },
         {confirmCamp, messages::with(messages::loaded, "1"), confirmCamp},
         {campUnchanged},
         1},
        {"another portal's end asks for that portal",
         {{"Portals/fort.ini", fortBytes}},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // Fort's first end, as fortBytes stores it. The second press is a first press for
             // fort, and camp is kept.
             standAt(emu::Vec3{2000.0f, 20.0f, 5.0f});
             emu::runFrame();
             chord(vk::del);
         },
         {confirmCamp, messages::with(messages::confirmDelete, "Fort - Ford")},
         {campUnchanged, {"Portals/fort.ini", true, fortBytes}},
         2},
        {"away from any end",
         {},
         [] {
             standAt(farAway);
             chord(vk::del);
         },
         {messages::notAtEnd},
         {campUnchanged},
         1},
        {"a file removed by hand before the second press",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // The file vanishes between the presses. The second press reports the failure, the
             // list drops camp, and no deleted folder is made.
             std::filesystem::remove("Portals/camp.ini");
             chord(vk::del);
         },
         {confirmCamp, notDeletedCamp},
         {campGone, {"Portals/deleted", false, ""}},
         0},
        {"the folder removed by hand: the failure is the last message",
         {},
         [] {
             standAt(campFirst);
             chord(vk::del);
             // The whole folder is gone. Only the failure message follows the question, and
             // nothing is recreated.
             std::filesystem::remove_all("Portals");
             chord(vk::del);
         },
         {confirmCamp, notDeletedCamp},
         {{"Portals", false, ""}},
         0},
        {"deleted is a file, so no folder can be made",
         {{"Portals/deleted", "not a folder"}},
         [] {
             // deleted exists as a plain file. The message is built from
             // messages::notDeletedNamed, the file name and messages::deletedNotAFolder, and
             // camp.ini stays in place and in the list.
             standAt(campFirst);
             chord(vk::del);
             chord(vk::del);
         },
         {confirmCamp,
          std::string(messages::notDeletedNamed) + "camp.ini" + messages::deletedNotAFolder},
         {campUnchanged, {"Portals/deleted", true, "not a folder"}},
         1},
    });
}

// The confirmation's 5 seconds are the game's: the game timer decides, read in the frames of
// the two presses, compared by difference across its wrap.
TEST(PortalActions, deleteConfirmationRunsOnTheGameTimer) {
    // The game timer's start, and how far it is moved between the presses beyond the frames.
    struct Row {
        const char* name;
        // Written to the emulated game timer before the first press.
        std::uint32_t start;
        // Added to start before the second press. It is signed, so a row can set the timer back.
        std::int64_t moved;
        bool deletes;
    };
    // With start 0x7FFFFFFF - 1000 and 4000 ms moved, the second reading lies 3000 past
    // 0x7FFFFFFF. Read as i32 it is negative, but the difference is still 4000 + 33 ms, under 5 s,
    // so the row deletes.
    constexpr std::uint32_t beforeWrap = 0x7FFFFFFFu - 1000u; // the i32 reading turns negative
    // With the two frames' 33 ms added, 4970 gives 5003 ms, past 5 s, and 4960 gives 4993 ms,
    // inside. Setting the timer from 100000 down to 90000 gives a negative difference, which must
    // not delete.
    const Row rows[] = {
        // Two frames (33 ms) pass between the presses besides what the row moves.
        {"5 s more of game time: too late", 0, 4970, false},
        {"just under 5 s more of game time", 0, 4960, true},
        {"4 s across the timer's wrap", beforeWrap, 4000, true},
        {"6 s across the timer's wrap", beforeWrap, 6000, false},
        {"the timer set back", 100000, -10000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        startOnFiles();
        // Set after start-up, so the reading the presses see is this row's start.
        emu::host().gameTimerBase = row.start;
        standAt(campFirst);
        // Records cleared here, so the two timer reads counted at the end are the presses' only.
        emu::clearRecords();
        chord(vk::del);
        // The first press's frame read the timer once; the frame after, with no chord, not.
        EXPECT_EQ(callsOfInFrame(hashes::getGameTimer, frameNow() - 1).size(), 1u);
        EXPECT_TRUE(callsOfInFrame(hashes::getGameTimer, frameNow()).empty());
        // The cast keeps the sum to 32 bits, which is how the wrap rows go past 0xFFFFFFFF...
        // rather past 0x7FFFFFFF, and how the set-back row reaches 90000.
        emu::host().gameTimerBase = static_cast<std::uint32_t>(row.start + row.moved);
        chord(vk::del);
        // One frame after the second chord, so any message it posts is in place before the check.
        emu::runFrame();

        EXPECT_EQ(
            emu::objectiveTexts(),
            (std::vector<std::string>{confirmCamp, row.deletes ? messages::deleted : confirmCamp}));
        EXPECT_EQ(std::filesystem::exists("Portals/camp.ini"), !row.deletes);
        // The timer is read once per press and in no other frame of the run.
        EXPECT_EQ(emu::callsOf(hashes::getGameTimer).size(), 2u);
        support::stopPlugin();
    }
}

// ==== rename ==============================================================================

TEST(PortalActions, renameWritesTheTitleOfTheEndThePlayerStandsAt) {
    // Builds a row's play step. The answer is queued before standing at the end and pressing left
    // CTRL + F2, so the keyboard finds it waiting when it opens.
    const auto rename = [](emu::Vec3 at, std::function<void()> answer) {
        return [at, answer] {
            answer();
            standAt(at);
            chord(vk::f2);
        };
    };
    const auto typed = [](const std::string& text) {
        return [text] { emu::queueTypedText(text, 2); };
    };
    // The 70-character rows compare against a keyboard that holds 64. Keeping the shown text, or
    // typing its first 64 characters again, counts as unchanged and keeps all 70. Typing 63
    // differs and replaces the title.
    runCases({
        {"the first end",
         {},
         rename(campFirst, typed("Fort")),
         {messages::with(messages::renamed, "Fort")},
         {{"Portals/camp.ini", true, campWithTitles("title=Fort", "title2=Town")}},
         1},
        {"the second end",
         {},
         rename(campSecond, typed("City")),
         {messages::with(messages::renamed, "City")},
         {{"Portals/camp.ini", true, campWithTitles("title=Camp", "title2=City")}},
         1},
        {"the title kept as the keyboard showed it",
         {},
         rename(campFirst, [] { emu::queueKeptDefault(2); }),
         {messages::titleUnchanged},
         {campUnchanged},
         1},
        {"the same title typed again",
         {},
         rename(campSecond, typed("Town")),
         {messages::titleUnchanged},
         {campUnchanged},
         1},
        {"a title longer than the keyboard kept as it showed it",
         {{"Portals/camp.ini", campWithTitles("title=" + std::string(70, 'L'), "title2=Town")}},
         rename(campFirst, [] { emu::queueKeptDefault(2); }),
         {messages::titleUnchanged},
         {{"Portals/camp.ini", true,
           campWithTitles("title=" + std::string(70, 'L'), "title2=Town")}},
         1},
        {"a title longer than the keyboard, its first 64 typed again",
         {{"Portals/camp.ini", campWithTitles("title=" + std::string(70, 'L'), "title2=Town")}},
         rename(campFirst, typed(std::string(64, 'L'))),
         {messages::titleUnchanged},
         {{"Portals/camp.ini", true,
           campWithTitles("title=" + std::string(70, 'L'), "title2=Town")}},
         1},
        {"a title longer than the keyboard, edited",
         {{"Portals/camp.ini", campWithTitles("title=" + std::string(70, 'L'), "title2=Town")}},
         rename(campFirst, typed(std::string(63, 'L'))),
         {messages::with(messages::renamed, std::string(63, 'L'))},
         {{"Portals/camp.ini", true,
           campWithTitles("title=" + std::string(63, 'L'), "title2=Town")}},
         1},
        {"control bytes become spaces",
         {},
         rename(campFirst, typed("A\tB\nC")),
         {messages::with(messages::renamed, "A B C")},
         {{"Portals/camp.ini", true, campWithTitles("title=A B C", "title2=Town")}},
         1},
        {"a cancelled keyboard",
         {},
         rename(campFirst, [] { emu::queueCancelledInput(2); }),
         {messages::renameCancelled},
         {campUnchanged},
         1},
        {"an empty title",
         {},
         rename(campFirst, typed("")),
         {messages::renameCancelled},
         {campUnchanged},
         1},
        {"away from any end",
         {},
         rename(farAway, typed("Never")),
         {messages::notAtEnd},
         {campUnchanged},
         1},
        {"a read-only file",
         {},
         rename(campFirst,
                [] {
                    // The typed title is queued, and camp.ini is then made read-only, so the write
                    // fails, the failure names camp.ini, and the file keeps its bytes.
                    emu::queueTypedText("Never", 2);
                    ::chmod("Portals/camp.ini", 0444);
                }),
         {notRenamedCamp},
         {campUnchanged},
         1},
        {"a file removed by hand",
         {},
         rename(campFirst,
                [] {
                    emu::queueTypedText("Never", 2);
                    // The file is gone when the rename writes. The failure is posted and the list
                    // drops camp, so 0 portals are left.
                    std::filesystem::remove("Portals/camp.ini");
                }),
         {notRenamedCamp},
         {campGone},
         0},
        {"the folder removed by hand: the failure is the last message",
         {},
         rename(campFirst,
                [] {
                    emu::queueTypedText("Never", 2);
                    // With the whole folder gone, the failure is still the only message and no
                    // folder is made again.
                    std::filesystem::remove_all("Portals");
                }),
         {notRenamedCamp},
         {{"Portals", false, ""}},
         0},
    });
}

// A portal file that is a link to one elsewhere, as a player keeps portals in another folder:
// the rename starts from what the link leads to, every section and key of it, and leaves a
// plain file in the link's place; the file elsewhere stays as it was. A link to nothing is
// not renamed and nothing is written.
TEST(PortalActions, renameOfALinkedFileKeepsEverythingElse) {
    // A comment line, a [notes] section before [portal] and a key after title2. A rename of the
    // link must keep all of them in order and change only title.
    const std::string elsewhere =
        "; kept by hand\r\n[notes]\r\nseen=yes\r\n" + campBytes + "colour=red\r\n";
    struct Row {
        const char* name;
        // Removed after the plug-in has loaded through the link, so the list still holds camp
        // while the link leads nowhere.
        bool targetRemoved; // after start-up, before the rename
        std::vector<std::string> messages;
        // The expected bytes of Portals/camp.ini after the rename. When empty, the link must still
        // be a link.
        std::string campAfter; // empty: still the link
    };
    const Row rows[] = {
        {"a link to a portal file",
         false,
         {messages::with(messages::renamed, "New")},
         "; kept by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\nx=1000.000000\r\n"
         "y=20.000000\r\nz=5.000000\r\nx2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
         "title=New\r\ntitle2=Town\r\ncolour=red\r\n"},
        {"a link to nothing", true, {notRenamedCamp}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile("Elsewhere/camp.ini", elsewhere);
        std::filesystem::create_directory("Portals");
        // The relative target is resolved from Portals, so the link leads to Elsewhere/camp.ini in
        // the same working folder.
        std::filesystem::create_symlink("../Elsewhere/camp.ini", "Portals/camp.ini");
        startClean();
        if (row.targetRemoved) {
            // Done after start-up, so the rename meets a dangling link while camp is still in the
            // list.
            std::filesystem::remove("Elsewhere/camp.ini");
        }
        emu::queueTypedText("New", 2);
        standAt(campFirst);
        chord(vk::f2);
        emu::runFrame();

        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        std::vector<std::string> names;
        // Every entry left in Portals. Exactly one, camp.ini, proves no temporary file stayed
        // behind in either row.
        for (const auto& entry : std::filesystem::directory_iterator("Portals")) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"camp.ini"}) << "no temporary file is left";
        if (row.campAfter.empty()) {
            EXPECT_TRUE(std::filesystem::is_symlink("Portals/camp.ini"));
            // The link to nothing is not followed into a new file, so the old target stays absent.
            EXPECT_FALSE(std::filesystem::exists("Elsewhere/camp.ini"));
            EXPECT_EQ(portalCount(pluginState().portals), 1u);
        } else {
            EXPECT_FALSE(std::filesystem::is_symlink("Portals/camp.ini"));
            EXPECT_EQ(support::readFile("Portals/camp.ini"), row.campAfter);
            // The link's target keeps its bytes, because the rename writes a plain file in the
            // link's place.
            EXPECT_EQ(support::readFile("Elsewhere/camp.ini"), elsewhere);
            // Both ends stay where they were.
            ASSERT_EQ(portalCount(pluginState().portals), 1u);
            const PortalRecord& record = portalAt(pluginState().portals, 0);
            EXPECT_EQ(record.first.position.x, campFirst.x);
            EXPECT_EQ(record.second.position.y, campSecond.y);
            EXPECT_EQ(std::string(record.second.title), "Town");
        }
        support::stopPlugin();
    }
}

// The prompt pressed while the player types the new title: the keyboard holds the frames, and
// nothing pressed meanwhile teleports once it closes, whether it was confirmed or cancelled.
TEST(PortalActions, renameSwitchesThePromptsOffWhileTheKeyboardIsOpen) {
    // Run once with a confirmed title and once with a cancelled keyboard. Neither outcome may let
    // a press made while the keyboard was open teleport the player.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "confirmed");
        support::WorkingFolder folder;
        startOnFiles();
        teleportInOneFrame();
        if (cancelled) {
            emu::queueCancelledInput(10);
        } else {
            emu::queueTypedText("Fort", 10);
        }
        standAt(campFirst);
        emu::runFrame();
        // The prompt must be up at camp's first end before the rename, or its disappearing below
        // proves nothing.
        ASSERT_TRUE(promptShows());

        chord(vk::f2);
        ASSERT_TRUE(emu::host().keyboard.open);
        EXPECT_FALSE(promptShows());
        // Pressed while the keyboard is open and the prompt is off.
        emu::pressPromptControl();
        // Waits up to 60 frames for the keyboard to close. The three frames after it give a late
        // teleport time to show.
        ASSERT_TRUE(emu::runUntil([] { return !emu::host().keyboard.open; }, 60));
        emu::runFrames(3);

        // Still on camp's first end, with no teleport counted.
        EXPECT_EQ(where(player()), pointText(campFirst));
        EXPECT_EQ(emu::host().teleports, 0u);
        // Once the keyboard has closed, the prompt is shown again.
        EXPECT_TRUE(promptShows());
        support::stopPlugin();
    }
}

TEST(PortalActions, renameOpensTheKeyboardOnTheCurrentTitle) {
    support::WorkingFolder folder;
    startOnFiles();
    emu::queueCancelledInput(2);
    standAt(campSecond);
    emu::clearRecords();
    chord(vk::f2);

    // Records are cleared just before the chord, so this holds only the rename's keyboard.
    const std::vector<emu::NativeCallRecord> opens = emu::callsOf(hashes::openKeyboard);
    ASSERT_EQ(opens.size(), 1u);
    // Reads a recorded argument as the address of a NUL-terminated string.
    const auto text = [&](std::size_t slot) {
        return std::string(
            reinterpret_cast<const char*>(static_cast<std::uintptr_t>(opens[0].args[slot])));
    };
    // Eight arguments are recorded; the first is 0.
    ASSERT_EQ(opens[0].args.size(), 8u);
    EXPECT_EQ(opens[0].args[0], 0u);
    // The fourth argument is the keyboard's default text; the other texts stay empty.
    const std::vector<std::string> texts = {text(1), text(2), text(3), text(4), text(5), text(6)};
    // The player stands at the second end, so the default text is title2, "Town", and the other
    // five texts are empty.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", "Town", "", "", ""}));
    // The 64 that the long-title rename rows treat as the keyboard's length.
    EXPECT_EQ(opens[0].args[7], 64u);
    EXPECT_EQ(emu::host().keyboard.defaultText, "Town");
    support::stopPlugin();
}

// Titles the INI service would trim, unquote or cut, typed and read back by the loader.
TEST(PortalActions, renamedTitlesReadBackExactly) {
    struct Row {
        std::string typed;
        std::string line;
    };
    // From these rows: a title with spaces at either edge, or one that both starts and ends with a
    // quote character, is written inside double quotes. A lone double quote, inner quotes, ';' and
    // '=' are written as typed, and bytes above 0x7F pass unchanged.
    const Row rows[] = {
        {std::string(64, 'w'), "title=" + std::string(64, 'w')},
        {"\"Quoted\"", "title=\"\"Quoted\"\""},
        {"'single'", "title=\"'single'\""},
        {"say \"hi\" there", "title=say \"hi\" there"},
        {"\"", "title=\""},
        {"\"\"", "title=\"\"\"\""},
        {"a;b", "title=a;b"},
        {";starts", "title=;starts"},
        {"x=y=z", "title=x=y=z"},
        {" padded ", "title=\" padded \""},
        {"Caf\xe9 \xc3\xa9 \xa0", "title=Caf\xe9 \xc3\xa9 \xa0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        support::WorkingFolder folder;
        startOnFiles();
        emu::queueTypedText(row.typed, 2);
        standAt(campFirst);
        chord(vk::f2);
        // Two frames, one for the keyboard to return the title and one for the write and message
        // to follow.
        emu::runFrames(2);
        EXPECT_EQ(emu::objectiveTexts(),
                  std::vector<std::string>{messages::with(messages::renamed, row.typed)});
        EXPECT_EQ(support::readFile("Portals/camp.ini"), campWithTitles(row.line, "title2=Town"));
        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        // The title held in the list matches the typed one, so the loader's read-back undoes the
        // quoting.
        EXPECT_EQ(std::string(portalAt(pluginState().portals, 0).first.title), row.typed);
        // The next rename opens on the title exactly as it reads back.
        emu::queueCancelledInput(2);
        // A second rename, cancelled, whose keyboard must open on the title exactly as typed.
        chord(vk::f2);
        EXPECT_EQ(emu::host().keyboard.defaultText, row.typed);
        support::stopPlugin();
    }
}

// ==== reload ==============================================================================

TEST(PortalActions, reloadReadsTheFolderAgainAnywhere) {
    runCases({
        {"a file added by hand",
         {},
         [] {
             // Far from any end, showing the reload works anywhere.
             standAt(farAway);
             // Written after start-up, so only the reload can find the second portal.
             support::writeFile("Portals/fort.ini", fortBytes);
             chord(vk::f5);
         },
         {messages::with(messages::loaded, "2")},
         {campUnchanged},
         2},
        {"files in deleted are never loaded",
         {{"Portals/deleted/old.ini", fortBytes}},
         [] { chord(vk::f5); },
         {messages::with(messages::loaded, "1")},
         {campUnchanged},
         1},
        {"an emptied folder",
         {},
         [] {
             // With no file left, the count is 0 and the no-portals hint follows.
             std::filesystem::remove("Portals/camp.ini");
             chord(vk::f5);
         },
         {messages::with(messages::loaded, "0"), messages::noPortals},
         {campGone},
         0},
        {"a missing folder",
         {},
         [] {
             // A missing folder posts its own message instead of a count, then the hint.
             std::filesystem::remove_all("Portals");
             chord(vk::f5);
         },
         {messages::portalsMissing, messages::noPortals},
         {{"Portals", false, ""}},
         0},
    });
}

TEST(PortalActions, reloadShowsAHandEditedTitle) {
    support::WorkingFolder folder;
    startOnFiles();
    standAt(campFirst);
    // Rewritten while the plug-in runs; the on-screen title changes only through the reload.
    support::writeFile("Portals/camp.ini", campWithTitles("title=Edited", "title2=Town"));
    chord(vk::f5);
    emu::runFrame();
    // The prompt at the first end now shows the edited title.
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Edited"});
    support::stopPlugin();
}

// ==== keys ================================================================================

// Each key counts once per press however long it is held, and only with left CTRL.
TEST(PortalActions, eachChordKeyCountsOncePerPress) {
    struct Row {
        const char* name;
        int key;
        // Counted after each step. Delete and reload are counted by objective texts, and F2 by
        // keyboards opened.
        std::function<int()> actions; // how many times the key's action ran
    };
    // Delete asks, deletes, then finds no end; reload says how many it loaded.
    const auto messages = [] { return static_cast<int>(emu::objectiveTexts().size()); };
    const Row rows[] = {
        {"Delete", vk::del, messages},
        {"F2", vk::f2, [] { return emu::host().keyboard.opened; }},
        {"F5", vk::f5, messages},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        startOnFiles();
        standAt(campFirst);
        // One cancelled answer for each of the four F2 presses expected, so every keyboard closes.
        for (int i = 0; i < 4; ++i) {
            emu::queueCancelledInput(1);
        }
        // Held down together for 30 frames: one action.
        emu::holdKey(vk::leftControl, 30);
        emu::holdKey(row.key, 30);
        // Two frames beyond the 30 held, so both keys are up again before the count.
        emu::runFrames(32);
        EXPECT_EQ(row.actions(), 1);
        // Pressed together again, twice: two more, however the keys came up before (frames
        // between them, as the keyboard takes some).
        chord(row.key);
        // Frames between the chords let the F2 keyboard close before the next press.
        emu::runFrames(3);
        chord(row.key);
        emu::runFrames(3);
        EXPECT_EQ(row.actions(), 3);
        // The key alone does nothing; left CTRL joining it while it is still down counts
        // once, as it does for T.
        emu::pressKey(row.key);
        emu::runFrames(3);
        EXPECT_EQ(row.actions(), 3);
        // CTRL goes down while the key is still held, and that counts once, making 4.
        emu::pressKey(vk::leftControl);
        emu::runFrames(3);
        emu::releaseKey(row.key);
        emu::releaseKey(vk::leftControl);
        emu::runFrames(3);
        EXPECT_EQ(row.actions(), 4);
        support::stopPlugin();
    }
}

TEST(PortalActions, heldLeftCtrlAloneDoesNothing) {
    support::WorkingFolder folder;
    startOnFiles();
    standAt(campFirst);
    // Held for two seconds at 60 frames a second, with the player on an end. No message, no
    // keyboard, and camp.ini untouched.
    emu::holdKey(vk::leftControl, 120);
    emu::runFrames(122);
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_EQ(emu::host().keyboard.opened, 0);
    expectFiles({campUnchanged});
    support::stopPlugin();
}

TEST(PortalActions, wizardKeysStillCountOncePerPress) {
    support::WorkingFolder folder;
    startOnFiles();
    // Away from every end, so the delete later needs the move back to camp.
    standAt(farAway);
    // Left CTRL+T held: the wizard starts once, and the held T marks no spot.
    emu::holdKey(vk::leftControl, 30);
    // T held with CTRL for 30 frames starts the wizard once. The held T marks no spot, so no
    // "first saved" message appears.
    emu::holdKey(vk::t, 30);
    emu::runFrames(32);
    EXPECT_TRUE(wizardInstructionShown());
    EXPECT_TRUE(emu::objectiveTexts().empty());
    // Left CTRL+Y held: one cancel, and no new wizard.
    emu::holdKey(vk::leftControl, 30);
    // Y with CTRL cancels the wizard once, and the T still latched from before starts no new one.
    emu::holdKey(vk::y, 30);
    emu::runFrames(32);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
    EXPECT_FALSE(wizardInstructionShown());
    // A delete chord right after works at once.
    standAt(campFirst);
    // The chord comes straight after the cancel, with no idle frame between, and still asks.
    chord(vk::del);
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::creationCancelled, confirmCamp}));
    support::stopPlugin();
}

// ==== the tick without a chord ==========================================================

// The natives of one frame with the player on camp's first end (scenario.h writes them out).
TEST(PortalActions, framesWithoutAChordMakeTheTicksOwnNativesOnly) {
    // The hash sequence a frame at camp's first end must make, as scenario.h writes it out.
    const std::vector<std::uint64_t> expected = hashesOfAFrameAtAnEnd();
    struct Row {
        const char* name;
        std::function<void()> before; // input for the frame compared
        std::function<void()> after;
    };
    const Row rows[] = {
        {"no key", [] {}, [] {}},
        {"left CTRL held alone", [] { emu::pressKey(vk::leftControl); },
         [] { emu::releaseKey(vk::leftControl); }},
        {"the chord keys without CTRL",
         [] {
             emu::pressKey(vk::del);
             emu::pressKey(vk::f2);
             emu::pressKey(vk::f5);
         },
         [] {
             emu::releaseKey(vk::del);
             emu::releaseKey(vk::f2);
             emu::releaseKey(vk::f5);
         }},
        {"a delete awaiting its second press",
         [] {
             // The first delete press is made in its own frame and then released, so the compared
             // frame has a delete waiting for its second press and no chord held.
             emu::pressKey(vk::leftControl);
             emu::pressKey(vk::del);
             emu::runFrame();
             emu::releaseKey(vk::leftControl);
             emu::releaseKey(vk::del);
         },
         [] {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        startOnFiles();
        // The keys card's timer is asked while the modifier is held: the hints off give
        // today's sequence (the card's own tests show it on).
        pluginState().settings.hints = false;
        standAt(campFirst);
        // The frame of arrival names the destination in the prompt; the next is the idle one.
        emu::runFrames(2);
        const std::vector<emu::NativeCallRecord> idle = callsInFrame(frameNow());
        row.before();
        emu::runFrame();
        const std::uint64_t frame = frameNow();
        // The compared frame must make exactly the expected hashes in order, whatever the row's
        // keys.
        EXPECT_EQ(hashesInFrame(frame), expected);
        const std::vector<emu::NativeCallRecord> calls = callsInFrame(frame);
        // The same count as the idle frame, so the calls can be paired one by one.
        ASSERT_EQ(calls.size(), idle.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // createVarString and displayText are left out of the argument check; every other call
            // must take the idle frame's arguments.
            if (calls[i].hash != hashes::createVarString && calls[i].hash != hashes::displayText) {
                EXPECT_EQ(calls[i].args, idle[i].args) << "call " << i;
            }
        }
        // Keys are released before stopping, so the next row's host starts with none held.
        row.after();
        support::stopPlugin();
    }
}
