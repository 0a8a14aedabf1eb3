// The portal list in the sandbox: CTRL+K draws it as a box over the view, the menu keys go to
// the game while it is open (Enter routes, and the route's end shows in the view), and the
// script lines "list" and "menu" do the same.

#include "sandbox/screen_layout.h"
#include "sandbox/script.h"
#include "support/game_facts.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr int columns = 80;
constexpr int rows = 24;

void runFrames(sandbox::Session& session, int count) {
    for (int i = 0; i < count; ++i) {
        sandbox::runSessionFrame(session);
    }
}

// The first grid row holding `text`, -1 for none.
int rowWith(const sandbox::ScreenGrid& grid, const std::string& text) {
    for (int row = 0; row < grid.rows; ++row) {
        if (sandbox::rowText(grid, row).find(text) != std::string::npos) {
            return row;
        }
    }
    return -1;
}
} // namespace

TEST(SandboxList, boxOverTheViewAndMenuKeysWhileOpen) {
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::Session session = support::startedSession();
    sandbox::handleKey(session, 0x0B); // CTRL+K
    runFrames(session, 3);
    ASSERT_TRUE(pluginState().list.open);
    sandbox::ScreenGrid grid =
        sandbox::composeScreen(session, sandbox::ScreenInfo{}, columns, rows);
    const int header = rowWith(grid, "|  Portals 1 of 1");
    ASSERT_GE(header, 1);
    EXPECT_NE(sandbox::rowText(grid, header + 1).find("|> Creek - Pond"), std::string::npos);
    EXPECT_NE(sandbox::rowText(grid, header + 2).find(messages::listFooterKeys), std::string::npos);

    // Enter is the game's accept while the list is open: a route, the list closed.
    sandbox::handleKey(session, '\r');
    runFrames(session, 3);
    EXPECT_FALSE(pluginState().list.open);
    EXPECT_TRUE(emu::host().gps.started);
    grid = sandbox::composeScreen(session, sandbox::ScreenInfo{}, columns, rows);
    EXPECT_EQ(rowWith(grid, "Portals 1 of 1"), -1);
    EXPECT_NE(rowWith(grid, std::string(1, sandbox::glyphRouteEnd)), -1);
}

TEST(SandboxList, scriptLinesOpenAndPressTheMenu) {
    std::string error;
    const sandbox::Command list = sandbox::parseScriptLine("list", error);
    EXPECT_EQ(list.kind, sandbox::CommandKind::tapKeys);
    EXPECT_EQ(list.keys, (std::vector<int>{vk::leftControl, vk::k}));
    const struct {
        const char* line;
        int key;
    } menus[] = {{"menu up", vk::up},         {"menu down", vk::down},
                 {"menu accept", vk::enter},  {"menu cancel", vk::backspace},
                 {"menu option", vk::space},  {"menu extra", vk::f},
                 {"menu escape", vk::escape}, {"menu left", vk::left}};
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.line);
        const sandbox::Command command = sandbox::parseScriptLine(menu.line, error);
        EXPECT_EQ(command.kind, sandbox::CommandKind::tapKeys);
        EXPECT_EQ(command.keys, std::vector<int>{menu.key});
    }
}
