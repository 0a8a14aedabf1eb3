// The sandbox's screen: where the view puts the player, the horse, the wagon, the markers
// and the titles, and what the lines below it say, on an 80 x 24 terminal (a view of 80 x 16
// cells, so one cell is 0.5 across and 1.40625 down in world units).

#include "sandbox/screen_layout.h"
#include "support/game_facts.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
using sandbox::Style;

constexpr int columns = 80;
constexpr int rows = 24;
// Grid rows: the header, 16 rows of view, then the lines below it.
constexpr int statusRow = 17;
constexpr int promptRow = 18;
constexpr int earlierMessagesRow = 19;
constexpr int latestMessageRow = 20;
constexpr int keyboardRow = 21;

// "Creek" at (-5, 3, -1) and "Pond" at (5, -2.625, -1): coordinates whose cells fall well
// inside cell bounds.
void writeCreekPortal() {
    support::writePortalFile("creek.ini",
                             {{-5.0f, 3.0f, -1.0f}, {5.0f, -2.625f, -1.0f}, "Creek", "Pond"});
}

void walkTo(sandbox::Session& session, emu::Vec3 at) {
    sandbox::Command walk;
    walk.kind = sandbox::CommandKind::walkTo;
    walk.vector = at;
    walk.withHeight = true;
    sandbox::applyInput(session.world, walk);
    sandbox::runSessionFrame(session);
}

// The wizard's first spot where the player stands: CTRL+T's byte, then T.
void markFirstSpot(sandbox::Session& session) {
    sandbox::handleKey(session, 0x14);
    sandbox::handleKey(session, 't');
}

void runUntilKeyboard(sandbox::Session& session) {
    for (int i = 0; i < 400 && !sandbox::isKeyboardAwaitingText(); ++i) {
        sandbox::runSessionFrame(session);
    }
}

// Frames until the latest message is `text`, a few at most.
void runUntilMessage(sandbox::Session& session, const std::string& text) {
    for (int i = 0; i < 10 && emu::host().objectives.back().text != text; ++i) {
        sandbox::runSessionFrame(session);
    }
}

sandbox::ScreenGrid screenOf(const sandbox::Session& session) {
    sandbox::ScreenInfo info;
    info.folder = "/work/Portals";
    info.workFolder = "/work";
    return sandbox::composeScreen(session, info, columns, rows);
}

void expectCell(const sandbox::ScreenGrid& grid, int column, int row, char glyph, Style style) {
    SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
    EXPECT_EQ(sandbox::cellAt(grid, column, row).glyph, glyph);
    EXPECT_EQ(sandbox::cellAt(grid, column, row).style, style);
}

std::string textAt(const sandbox::ScreenGrid& grid, int column, int row, std::size_t length) {
    return sandbox::rowText(grid, row).substr(static_cast<std::size_t>(column), length);
}

// The row holds `text` from `column` on.
void expectText(const sandbox::ScreenGrid& grid, int column, int row, const std::string& text) {
    EXPECT_EQ(textAt(grid, column, row, text.size()), text) << "row " << row;
}

TEST(SandboxScreen, screenPointsFallInTheirCells) {
    struct Row {
        float x;
        float y;
        int column;
        int row;
        bool inside;
    };
    const Row cases[] = {
        {0.5f, 0.5f, 40, 8, true},      {0.0f, 0.0f, 0, 0, true},
        {0.99f, 0.99f, 79, 15, true},   {1.0f, 0.5f, 0, 0, false},
        {0.5f, 1.0f, 0, 0, false},      {-0.001f, 0.5f, 0, 0, false},
        {0.4375f, 0.75f, 35, 12, true}, {std::nanf(""), 0.5f, 0, 0, false},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const sandbox::ViewCell cell = sandbox::viewCellOf(c.x, c.y, 80, 16);
        EXPECT_EQ(cell.inside, c.inside);
        EXPECT_EQ(cell.column, c.column);
        EXPECT_EQ(cell.row, c.row);
    }
}

TEST(SandboxScreen, viewShowsTheWorldAroundThePlayer) {
    support::freshHost();
    support::WorkingFolder folder;
    writeCreekPortal();
    sandbox::Session session = support::startedSession();
    // 3.88 from the first end: its title shows, its markers stay strong.
    walkTo(session, {-1.25f, 3.0f, 0.0f});

    const sandbox::ScreenGrid grid = screenOf(session);

    // The header says how many blips the portals have on the game's map.
    EXPECT_EQ(textAt(grid, 0, 0, 65),
              " Portals sandbox | frame 2 | 0.0 s | map blips 2 | /work/Portals ");
    expectCell(grid, 40, 9, '@', Style::player);
    expectCell(grid, 32, 9, 'O', Style::markerStrong);
    EXPECT_EQ(textAt(grid, 33, 9, 7), " Creek ");
    expectCell(grid, 34, 9, 'C', Style::title);
    expectCell(grid, 52, 13, 'O', Style::markerStrong);
    expectCell(grid, 48, 12, 'h', Style::horse);
    expectCell(grid, 36, 12, 'W', Style::wagon);
    expectText(grid, 0, statusRow,
               "player (-1.25, 3.00, 0.00) on foot | nearest end 3.75 away, 0.00 below ");
    EXPECT_EQ(textAt(grid, 0, promptRow, 10), std::string(10, ' '));
    // The legend names every symbol the view above uses, as it draws them; the prompt is on E.
    EXPECT_EQ(sandbox::rowText(grid, 22),
              "@^ you, facing h horse W wagon (edge: off) O end o ends here/1st spot <>^v away ");
    EXPECT_EQ(sandbox::rowText(grid, 23),
              "wasd walk WASD x5 +/-z m horse b wagon g mark E prompt q next Tab card Esc quit ");
}

TEST(SandboxScreen, atAPortalTheMarkersFadeAndThePromptShows) {
    support::freshHost();
    support::WorkingFolder folder;
    writeCreekPortal();
    sandbox::Session session = support::startedSession();
    walkTo(session, {-5.0f, 3.0f, 0.0f});

    const sandbox::ScreenGrid grid = screenOf(session);

    expectCell(grid, 40, 9, '@', Style::player);
    EXPECT_EQ(textAt(grid, 42, 9, 5), "Creek");
    expectCell(grid, 60, 13, 'o', Style::markerFaint);
    // Standing on the end: the player's feet are on its marker.
    expectText(grid, 0, statusRow,
               "player (-5.00, 3.00, 0.00) on foot | nearest end 0.00 away, 0.00 below ");
    // The game's key for the prompt's control.
    EXPECT_EQ(textAt(grid, 0, promptRow, 13), "[E] Teleport ");
    expectCell(grid, 0, promptRow, '[', Style::prompt);
}

// Behind the screen fade the prompt's row says what the player sees: the fade, then the
// world loading at the far end and for how many frames so far.
TEST(SandboxScreen, arrivalShowsTheFadeAndTheLoadingOnThePromptRow) {
    support::freshHost();
    support::WorkingFolder folder;
    writeCreekPortal();
    sandbox::Session session = support::startedSession();
    emu::setLoadFrames(sandbox::neverLoads);
    emu::host().loading.fadeOutFrames = 2;
    walkTo(session, {-5.0f, 3.0f, 0.0f});
    sandbox::handleKey(session, 'e');
    sandbox::runSessionFrame(session);

    expectText(screenOf(session), 0, promptRow, "screen fading   ");
    expectCell(screenOf(session), 0, promptRow, 's', Style::note);
    for (int i = 0; i < 6; ++i) {
        sandbox::runSessionFrame(session);
    }
    expectText(screenOf(session), 0, promptRow,
               "screen dark, loading the world at (5.00, -2.62, -1.00): 4 frames   ");
}

TEST(SandboxScreen, wizardInstructionIsCentredNearTheBottom) {
    support::freshHost();
    support::WorkingFolder folder;
    writeCreekPortal();
    sandbox::Session session = support::startedSession();

    // Left CTRL's frame, then the frame of the chord's T.
    sandbox::handleKey(session, 0x14);
    sandbox::runSessionFrame(session);
    sandbox::runSessionFrame(session);
    const sandbox::ScreenGrid grid = screenOf(session);

    // 0.9 down a 16-row view is row 14; two lines of at most 78 fit from there.
    expectText(grid, 0, 15,
               "   Creating portal: press T to add your current location as the first portal. ");
    EXPECT_EQ(textAt(grid, 26, 16, 28), "  Press CTRL + Y to cancel  ");
    expectCell(grid, 28, 16, 'P', Style::instruction);
    // The tick waits inside the wizard, which keeps the portals in sight: the first end's
    // marker, strong.
    expectCell(grid, 30, 6, 'O', Style::markerStrong);
}

TEST(SandboxScreen, freeKeyboardRowNamesTheActionsKeysOrThePadsChords) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();
    // The actions' keys as the terminal types them, then, in pad mode, the pad's button each
    // of those keys presses with RB.
    expectText(screenOf(session), 0, keyboardRow, "^T create (t: spot) ^Y cancel Del delete x2");
    session.pad = true;
    expectText(screenOf(session), 0, keyboardRow,
               "pad RB+ ^T up ^Y down Del right F2 left F3 x ^Z b F5 y; i up alone (whistle)");
    sandbox::stopWorld();
}

TEST(SandboxScreen, keyboardLineShowsWhatIsBeingTyped) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();
    markFirstSpot(session);
    runUntilKeyboard(session);
    for (char key : std::string("Mill")) {
        sandbox::handleKey(session, key);
    }

    const sandbox::ScreenGrid grid = screenOf(session);

    EXPECT_EQ(textAt(grid, 0, latestMessageRow, 38), "> Set a title for the starting portal ");
    EXPECT_EQ(textAt(grid, 0, keyboardRow, 36), "Keyboard (max 64, Enter/Esc): Mill_ ");
}

TEST(SandboxScreen, thingsOutsideTheViewShowAtItsEdge) {
    struct Row {
        const char* name;
        emu::Vec3 end;
        int column;
        int row;
        char glyph;
    };
    const Row cases[] = {
        {"east", {100.0f, 0.0f, -1.0f}, 79, 9, '>'},
        {"west", {-100.0f, 0.0f, -1.0f}, 0, 9, '<'},
        {"north", {0.0f, 100.0f, -1.0f}, 40, 1, '^'},
        {"south", {0.0f, -100.0f, -1.0f}, 40, 16, 'v'},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        support::freshHost();
        support::WorkingFolder folder;
        const auto text = [](float v) { return std::to_string(v); };
        support::writeFile("Portals/far.ini",
                           support::portalFileBytes(text(c.end.x), text(c.end.y), text(c.end.z),
                                                    text(c.end.x), text(c.end.y), text(c.end.z),
                                                    "Far", "Far"));
        sandbox::Session session = support::startedSession();

        const sandbox::ScreenGrid grid = screenOf(session);

        expectCell(grid, c.column, c.row, c.glyph, Style::markerOffView);
    }
}

TEST(SandboxScreen, titlesAtOneSpotStack) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals/a.ini",
                       support::portalFileBytes("2.5", "0", "-1", "50", "0", "-1", "Mill", "X"));
    support::writeFile("Portals/b.ini",
                       support::portalFileBytes("2.5", "0", "-1", "-50", "0", "-1", "Pond", "Y"));
    sandbox::Session session = support::startedSession();

    const sandbox::ScreenGrid grid = screenOf(session);

    // Both titles start beside the shared marker at column 45, one under the other.
    const std::string first = textAt(grid, 47, 9, 4);
    const std::string second = textAt(grid, 47, 10, 4);
    EXPECT_TRUE((first == "Mill" && second == "Pond") || (first == "Pond" && second == "Mill"))
        << first << " / " << second;
}

TEST(SandboxScreen, whereTwoPortalsMeetBothPromptsShowWithTheirKeys) {
    support::freshHost();
    support::WorkingFolder folder;
    // Both far ends are named alike: the text does not hang on the folder's order.
    support::writeFile("Portals/a.ini",
                       support::portalFileBytes("2.5", "0", "-1", "50", "0", "-1", "Mill", "Far"));
    support::writeFile("Portals/b.ini", support::portalFileBytes("2.5", "0.25", "-1", "-50", "0",
                                                                 "-1", "Pond", "Far"));
    sandbox::Session session = support::startedSession();
    walkTo(session, {2.5f, 0.0f, 0.0f});

    const sandbox::ScreenGrid grid = screenOf(session);

    EXPECT_EQ(textAt(grid, 0, promptRow, 48), "[E] Teleport to Far (1/2)   [Q] Next destination");
    expectCell(grid, 28, promptRow, '[', Style::prompt);
}

TEST(SandboxScreen, tooSmallATerminalSaysSo) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();

    const sandbox::ScreenGrid grid = sandbox::composeScreen(session, {}, 39, 24);

    EXPECT_EQ(sandbox::rowText(grid, 0), "Make the terminal at least 40 x 14     ");
}

} // namespace

TEST(SandboxScreen, startSaysWhereThePlugInsFilesAre) {
    support::freshHost();
    support::WorkingFolder folder;
    // A folder with a portal: a start with none posts messages, which that row shows first.
    support::writePortalFile("camp.ini", support::PortalFields{});
    const sandbox::Session session = support::startedSession();

    expectText(screenOf(session), 0, earlierMessagesRow,
               "folder /work: Portals/, Portals.ini (settings), Portals.log ");
}

// Between "Set a title..." and the keyboard the plug-in pauses 2.5 s: the screen says the
// keyboard is coming and that keys typed meanwhile are the game's.
TEST(SandboxScreen, keyboardOpeningShowsUntilTheKeyboardOpens) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();
    markFirstSpot(session);
    runUntilMessage(session, messages::firstTitle);
    ASSERT_EQ(emu::host().objectives.back().text, messages::firstTitle);

    sandbox::ScreenGrid grid = screenOf(session);
    expectText(grid, 0, promptRow, "keyboard opening...   ");
    expectCell(grid, 0, promptRow, 'k', Style::note);
    expectText(grid, 0, keyboardRow, "typed keys go to the game until the keyboard opens ");

    runUntilKeyboard(session);
    grid = screenOf(session);
    expectText(grid, 0, promptRow, "                   ");
    expectText(grid, 0, keyboardRow, "Keyboard (max 64, Enter/Esc): _");

    // Answered: the next message is no request for text, and nothing is said to be opening.
    for (char key : std::string("Mill\n")) {
        sandbox::handleKey(session, key);
    }
    runUntilMessage(session, messages::firstSaved);
    ASSERT_EQ(emu::host().objectives.back().text, messages::firstSaved);
    EXPECT_FALSE(sandbox::isKeyboardOpening(session));
    expectText(screenOf(session), 0, promptRow, "                   ");
}

// The sandbox knows the wizard's requests for text by their words: every request the
// player meets, and none of the messages that no keyboard follows.
TEST(SandboxScreen, requestsForTextAreTheWizardsOwn) {
    struct Row {
        std::string message;
        bool asks;
    };
    const Row cases[] = {
        {messages::firstTitle, true},
        {messages::secondTitle, true},
        {messages::fileName, true},
        {std::string(messages::existsBefore) + "camp.ini" + messages::existsAfter, true},
        {messages::firstSaved, false},
        {messages::secondSaved, false},
        {messages::invalidInput, false},
        {messages::creationCancelled, false},
        {std::string(messages::loaded) + "2", false},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(sandbox::asksForText(c.message), c.asks);
    }
}
