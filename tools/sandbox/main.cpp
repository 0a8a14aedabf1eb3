// portals-sandbox: the real plug-in in the emulated game, played from a terminal (ncurses)
// or driven by a script of commands with a printed transcript (--script).

#include "sandbox/screen_layout.h"
#include "sandbox/script.h"
#include "sandbox/session.h"
#include "sandbox/world.h"

#include "emulator.h"
#include "input/key_names.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <curses.h>
#include <unistd.h>

namespace {
// 16667 microseconds is one sixtieth of a second, the period of one round of frames.
constexpr auto framePeriod = std::chrono::microseconds(16667);
constexpr int fastSpeed = 10;
// After an Escape byte, curses waits this long for the rest of a key's escape sequence. It is kept
// short so that Escape, which quits, answers at once.
constexpr int escapeDelayMs = 25;
// 36000 frames at 60 a second is ten minutes, the upper bound for --load.
constexpr long maxLoadFrames = 36000;

constexpr const char* usage =
    "usage: portals-sandbox [--dir FOLDER | --keep FOLDER [--fresh]] [--speed N | --fast]\n"
    "                       [--load FRAMES] [--pad] [--script FILE]\n"
    "  --dir FOLDER   run in FOLDER, whose Portals folder the plug-in loads and saves to\n"
    "                 (and whose Portals.ini it reads, and Portals.log it writes)\n"
    "                 (default: a temporary folder with a copy of the bundled examples and\n"
    "                 of the shipped Portals.ini)\n"
    "  --keep FOLDER  run in FOLDER, kept between runs: the first run copies the bundled\n"
    "                 examples and the shipped Portals.ini there, later runs leave the\n"
    "                 portals and the settings as they are (tools/quickstart.sh)\n"
    "  --fresh        with --keep: start FOLDER again from the examples and Portals.ini\n"
    "  --speed N      run N emulated frames per 1/60 s (default 1); --fast is --speed 10\n"
    "  --load FRAMES  frames the world takes to load at a teleport's far end (default 30),\n"
    "                 or 'never'\n"
    "  --pad          play on a pad: an action's key, with CTRL or alone, presses its pad chord\n"
    "                 (^T = RB + D-pad up, ^Y = RB + D-pad down, Del = RB + D-pad right,\n"
    "                 F2 = RB + D-pad left, F3 = RB + X, F5 = RB + Y, ^Z = RB + B), Tab holds\n"
    "                 RB, and i presses D-pad up alone (the game's whistle)\n"
    "  --script FILE  no screen: run the commands in FILE ('-' reads standard input) and\n"
    "                 print what changed in each frame\n"
    "keys: wasd/arrows walk, m horse, b wagon, g next marker, Escape quit; e the prompt\n"
    "  (the game's key for it is E, not Enter); q the next destination where portals meet\n"
    "  (the game's Q); Tab = hold the modifier for 3 s (the keys card shows after 1 s);\n"
    "  F9 reloads the game, as loading a save does: the plug-in's script starts again.\n"
    "  The plug-in's actions are on the keys Portals.ini gives them, as the keyboard's row\n"
    "  shows: a letter alone is that key, CTRL with a letter is the modifier with it, and a\n"
    "  key a terminal shows no CTRL on (F2, Delete) is the modifier with it. As shipped:\n"
    "  CTRL + T the wizard, t marks a spot, CTRL + Y cancels, Delete deletes (twice), F2\n"
    "  renames, F3 moves an end, CTRL + Z undoes a delete, F5 reloads\n";

struct Options {
    std::string folder;
    bool keep = false;  // --keep: the folder is readied and kept between runs
    bool fresh = false; // --fresh: the kept folder starts again
    std::string script;
    int speed = 1;
    int loadFrames = sandbox::defaultLoadFrames;
    bool pad = false;
    bool help = false;
};

// A count of frames up to ten minutes, or "never".
bool readLoadFrames(const std::string& text, int& frames) {
    if (text == "never") {
        frames = sandbox::neverLoads;
        return true;
    }
    char* end = nullptr;
    // strtol alone would take "" as 0 and "30x" as 30. The empty-text and end checks turn both
    // away, and the range check turns away -1 and 36001.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > maxLoadFrames) {
        return false;
    }
    frames = static_cast<int>(value);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Only the first --dir or --keep takes a folder. A second one, or either as the last
        // argument with no value, falls to the final else and is a usage error.
        if ((arg == "--dir" || arg == "--keep") && hasValue && options.folder.empty()) {
            options.folder = argv[++i];
            options.keep = arg == "--keep";
        } else if (arg == "--fresh") {
            options.fresh = true;
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == "--speed" && hasValue) {
            // atoi reads text that is not a number as 0, so --speed abc fails the 1 to 1000 range
            // check.
            options.speed = std::atoi(argv[++i]);
            if (options.speed < 1 || options.speed > 1000) {
                return false;
            }
        } else if (arg == "--load" && hasValue) {
            if (!readLoadFrames(argv[++i], options.loadFrames)) {
                return false;
            }
        } else if (arg == "--pad") {
            options.pad = true;
        } else if (arg == "--fast") {
            options.speed = fastSpeed;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            return false;
        }
    }
    // --fresh only means something with --keep. With --dir, or alone, it makes the whole command a
    // usage error.
    return options.keep || !options.fresh;
}

// The fresh folder a run without --dir plays in: removed, with all it holds, when the
// sandbox ends (the working directory moves back out of it first). Empty: none was made.
struct TemporaryFolder {
    // Declared before `started`, and members are built in declaration order, so it exists when
    // `started`'s initialiser uses it. If the current path cannot be read, `started` is left
    // empty.
    std::error_code unknown; // a starting folder that is gone is not gone back to
    // Taken when the object is made in main, before the working directory changes.
    std::filesystem::path started = std::filesystem::current_path(unknown);
    std::filesystem::path path;

    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // The error_code forms of current_path and remove_all report into `ignored` instead of
    // throwing, so the destructor never throws. The move back comes first so that the process is
    // not left inside the folder it removes.
    ~TemporaryFolder() {
        if (path.empty()) {
            return;
        }
        std::error_code ignored;
        if (!started.empty()) {
            std::filesystem::current_path(started, ignored);
        }
        std::filesystem::remove_all(path, ignored);
    }
};

// ---- terminal ------------------------------------------------------------------------------
enum Pair : short { pairRed = 1, pairYellow, pairCyan, pairGreen, pairMagenta };

chtype attributeOf(sandbox::Style style) {
    using sandbox::Style;
    switch (style) {
    case Style::header:
    case Style::status:
        return A_REVERSE;
    case Style::player:
        return COLOR_PAIR(pairYellow) | A_BOLD;
    case Style::horse:
        return COLOR_PAIR(pairMagenta) | A_BOLD;
    case Style::wagon:
        return COLOR_PAIR(pairCyan) | A_BOLD;
    case Style::markerStrong:
        return COLOR_PAIR(pairRed) | A_BOLD;
    case Style::markerFaint:
        return COLOR_PAIR(pairRed) | A_DIM;
    case Style::markerOffView:
        return COLOR_PAIR(pairRed);
    case Style::title:
    case Style::instruction:
    case Style::latestMessage:
    case Style::input:
        return A_BOLD;
    case Style::prompt:
        return COLOR_PAIR(pairGreen) | A_REVERSE | A_BOLD;
    case Style::note:
        return COLOR_PAIR(pairYellow);
    case Style::message:
    case Style::help:
        return A_DIM;
    case Style::plain:
        return A_NORMAL;
    }
    // Covers a value outside the enumerators.
    return A_NORMAL;
}

// Maps a curses key to the sandbox's own key codes, where -1 means there is nothing to handle.
// getch's ERR after a timeout is -1 and passes through the final line unchanged. Other curses
// codes from 0x100 up, such as a resize, also give -1.
int sandboxKeyOf(int key) {
    switch (key) {
    case KEY_UP:
        return sandbox::keyArrowUp;
    case KEY_DOWN:
        return sandbox::keyArrowDown;
    case KEY_LEFT:
        return sandbox::keyArrowLeft;
    case KEY_RIGHT:
        return sandbox::keyArrowRight;
    case KEY_BACKSPACE:
        return sandbox::keyBackspace;
    case KEY_ENTER:
        return '\n';
    case KEY_DC:
        return sandbox::terminalKeyOf(keyDelete);
    case KEY_IC:
        return sandbox::terminalKeyOf(keyInsert);
    case KEY_HOME:
        return sandbox::terminalKeyOf(keyHome);
    case KEY_END:
        return sandbox::terminalKeyOf(keyEnd);
    case KEY_PPAGE:
        return sandbox::terminalKeyOf(keyPageUp);
    case KEY_NPAGE:
        return sandbox::terminalKeyOf(keyPageDown);
    default:
        // F1 to F12, as a terminal sends them.
        if (key >= KEY_F(1) && key <= KEY_F(12)) {
            // Example: KEY_F(3) gives keyF1 + 2, the F3 key.
            return sandbox::terminalKeyOf(keyF1 + (key - KEY_F(1)));
        }
        return key < 0x100 ? key : -1;
    }
}

// The grid is composed anew for the window's current size at each paint, so a resized terminal is
// drawn at its new size from the next round.
void paint(const sandbox::Session& session, const sandbox::ScreenInfo& info) {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    const sandbox::ScreenGrid grid = sandbox::composeScreen(session, info, columns, rows);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const sandbox::Cell& cell = sandbox::cellAt(grid, column, row);
            // The narrow curses library shows no 8-bit text: such bytes show as '?'.
            const auto byte = static_cast<unsigned char>(cell.glyph);
            const chtype glyph = byte >= 0x80 ? '?' : byte;
            mvaddch(row, column, glyph | attributeOf(cell.style));
        }
    }
    refresh();
}

// raw() lets CTRL + Z, CTRL + C and the like arrive as keys rather than signals, which the
// plug-in's CTRL actions need. keypad() turns arrow and function keys into the KEY_ codes that
// sandboxKeyOf maps.
void startTerminal() {
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(escapeDelayMs);
    if (has_colors()) {
        start_color();
        // use_default_colors lets -1 stand for the terminal's own background in the pairs below.
        use_default_colors();
        init_pair(pairRed, COLOR_RED, -1);
        init_pair(pairYellow, COLOR_YELLOW, -1);
        init_pair(pairCyan, COLOR_CYAN, -1);
        init_pair(pairGreen, COLOR_GREEN, -1);
        init_pair(pairMagenta, COLOR_MAGENTA, -1);
    }
}

// Frames run on a steady clock, `speed` at a time every sixtieth of a second, while keys are
// read in between; a key is handled as it arrives, before the next frame.
void play(const sandbox::ScreenInfo& info, int loadFrames, bool pad) {
    sandbox::Session session;
    session.pad = pad;
    session.world = sandbox::startWorld(loadFrames);
    // Played in real time: the plug-in spreads a long folder read over frames by the
    // machine's clock, as in the game. Scripted runs keep the still clock, frame for frame
    // the same on any machine.
    emu::host().pluginClock.machine = true;
    auto next = std::chrono::steady_clock::now();
    while (!session.quit) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next) {
            // Example: --fast runs 10 frames per round, which is 600 frames a second, and the
            // screen is painted once per round.
            for (int i = 0; i < info.speed; ++i) {
                sandbox::runSessionFrame(session);
            }
            // Stepping `next` by a fixed period, rather than from now, keeps the time spent on
            // frames and painting from slowing the rate.
            next += framePeriod;
            // After a stall (a suspended terminal, say) carry on from now, not in a burst.
            if (next < now) {
                next = now + framePeriod;
            }
            paint(session, info);
            // The clock is read again, so a round that is already due runs before any key is read.
            continue;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
        // getch waits at most until the next round is due. The cast truncates, so with 10.6 ms
        // left it waits 10, and with under 1 ms left it does not wait at all.
        timeout(static_cast<int>(wait.count()));
        const int key = sandboxKeyOf(getch());
        // -1 means the wait ran out or the key has no sandbox code.
        if (key >= 0) {
            sandbox::handleKey(session, key);
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options) || options.help) {
        std::FILE* out = options.help ? stdout : stderr;
        std::fputs(usage, out);
        std::fputs(sandbox::scriptHelp().c_str(), out);
        // --help prints to standard output and exits 0. A usage error prints the same text to
        // standard error and exits 2.
        return options.help ? 0 : 2;
    }
    // Curses play needs both standard input and standard output on a terminal, while a script
    // reads and writes plain streams.
    const bool onTerminal = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
    if (options.script.empty() && !onTerminal) {
        std::fputs("portals-sandbox: needs a terminal; --script FILE runs without one\n", stderr);
        return 2;
    }
    // The checker is built beside the sandbox; name it by a path that works from anywhere.
    const std::filesystem::path checker =
        std::filesystem::absolute(std::filesystem::path(argv[0])).parent_path() / "portals-check";
    // The script is opened from where the sandbox was started, before it moves, and before
    // any folder is made for a run that cannot happen.
    std::ifstream scriptFile;
    // '-' means standard input, which needs no opening.
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "portals-sandbox: cannot read %s\n", options.script.c_str());
            return 2;
        }
    }
    // Made before the try so that its destructor runs on every return below and removes the
    // folder. Its path stays empty for --dir and --keep, so those folders are kept.
    TemporaryFolder temporary;
    std::filesystem::path folder;
    try {
        const sandbox::StartingFiles starting{PORTALS_EXAMPLES_DIR, PORTALS_SHIPPED_SETTINGS};
        if (options.folder.empty()) {
            // The path is stored before changing into the folder, so the folder is still removed
            // even if current_path fails.
            temporary.path = sandbox::makeFreshWorkFolder(starting);
            folder = temporary.path;
        } else if (options.keep) {
            // Each line readyKeptFolder returns is reported on standard error.
            for (const std::string& line :
                 sandbox::readyKeptFolder(options.folder, starting, options.fresh)) {
                std::fprintf(stderr, "portals-sandbox: %s\n", line.c_str());
            }
            folder = options.folder;
        } else {
            folder = options.folder;
        }
        // current_path throws for a folder that is not there, and the catch turns that into exit
        // status 2. Reading the path back turns a relative --dir into an absolute path, so every
        // path printed later works from anywhere. The checker path and the script file were
        // settled above because both depend on the starting directory.
        std::filesystem::current_path(folder);
        folder = std::filesystem::current_path();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "portals-sandbox: %s\n", error.what());
        return 2;
    }
    const char* temporaryNote =
        temporary.path.empty() ? "" : " (a temporary folder, removed on exit)";

    // A scripted run prints only these notes, on standard error, and returns the script's status.
    // Standard output carries the transcript.
    if (!options.script.empty()) {
        std::fprintf(stderr, "portals-sandbox: portal files are in %s%s\n",
                     (folder / "Portals").c_str(), temporaryNote);
        std::fprintf(stderr, "portals-sandbox: settings in %s, the log in %s\n",
                     (folder / "Portals.ini").c_str(), (folder / "Portals.log").c_str());
        std::istream& script = options.script == "-" ? std::cin : scriptFile;
        return sandbox::runScript(script, std::cout, std::cerr, options.loadFrames);
    }

    sandbox::ScreenInfo info;
    info.folder = (folder / "Portals").string();
    info.workFolder = folder.string();
    info.speed = options.speed;
    int status = 0;
    startTerminal();
    try {
        play(info, options.loadFrames, options.pad);
    } catch (const std::exception& error) {
        // The terminal is restored first so that the message shows on the normal screen.
        endwin();
        std::fprintf(stderr, "portals-sandbox: %s\n", error.what());
        status = 2;
    }
    endwin();
    // A failure while stopping the world leaves the status as play set it.
    try {
        sandbox::stopWorld();
    } catch (const std::exception&) {
    }
    // Only a folder that outlives the run is worth a checker command to look at.
    if (temporary.path.empty()) {
        std::printf("Portal files are in %s\nCheck them with: %s %s\nThe settings are in %s\n"
                    "The plug-in's log is %s\n",
                    info.folder.c_str(), checker.c_str(), info.folder.c_str(),
                    (folder / "Portals.ini").c_str(), (folder / "Portals.log").c_str());
    } else {
        std::printf("The portal files were in %s, a temporary folder, now removed.\n"
                    "To keep them, start the sandbox with --dir FOLDER.\n",
                    info.folder.c_str());
    }
    // fflush makes a write failure show now rather than at exit, so it can still change the status
    // to 2.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("portals-sandbox: cannot write to standard output\n", stderr);
        return 2;
    }
    return status;
}
