#!/usr/bin/env python3
"""A person plays the sandbox in a terminal (a tmux pane of its own): makes a portal with
the wizard (CTRL+T, T, a title, T at another spot, a title, a file name), checks the file it
wrote, teleports through it with E (the prompt's key, as in the game), and quits. Every wait is for something to show on
the screen, with a cap so a broken sandbox fails rather than hangs.

usage: sandbox_terminal_test.py PORTALS_SANDBOX EXAMPLES_PORTALS_FOLDER
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

COLUMNS = 100
ROWS = 30
WAIT_CAP_SECONDS = 30


class Terminal:
    def __init__(self, socket):
        self.tmux = ["tmux", "-S", socket, "-f", "/dev/null"]

    def run(self, *args):
        return subprocess.run(self.tmux + list(args), check=True, capture_output=True,
                              text=True).stdout

    def start(self, command):
        self.run("new-session", "-d", "-s", "play", "-x", str(COLUMNS), "-y", str(ROWS),
                 command)
        # Keep the pane after the program ends, to read its last words and status.
        self.run("set-option", "-t", "play", "remain-on-exit", "on")

    def keys(self, *keys):
        self.run("send-keys", "-t", "play", *keys)

    def type(self, text):
        self.run("send-keys", "-t", "play", "-l", text)

    def screen(self, history=False):
        extra = ["-S", "-%d" % ROWS] if history else []
        return self.run("capture-pane", "-p", "-t", "play", *extra).split("\n")

    def wait_for(self, text, history=False):
        deadline = time.monotonic() + WAIT_CAP_SECONDS
        while time.monotonic() < deadline:
            lines = self.screen(history)
            if any(text in line for line in lines):
                return lines
            time.sleep(0.05)
        raise AssertionError("never showed: %r\n%s" % (text, "\n".join(self.screen())))


    def stop(self):
        subprocess.run(self.tmux + ["kill-server"], capture_output=True)


def player_row(lines):
    """The screen row of the player glyph and its column."""
    for row, line in enumerate(lines):
        if "@" in line:
            return row, line.index("@")
    raise AssertionError("no player on the screen:\n" + "\n".join(lines))


def expect(condition, message, lines):
    if not condition:
        raise AssertionError(message + "\n" + "\n".join(lines))


def exit_status(path):
    """The status the pane's shell wrote once the program ended, None if it never does."""
    deadline = time.monotonic() + WAIT_CAP_SECONDS
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path) as written:
                status = written.read()
            if status.endswith("\n"):
                return status.strip()
        time.sleep(0.05)
    return None


def play(terminal, program, work):
    status_file = os.path.join(work, "exit-status")
    terminal.start("%s --dir %s --speed 10; echo $? > %s"
                   % (shlex.quote(program), shlex.quote(work), shlex.quote(status_file)))
    terminal.wait_for("Portals sandbox |")
    terminal.wait_for("player (0.00, 0.00, 0.00) on foot")
    # From the start the screen says where the settings are, beside the portal files.
    terminal.wait_for("folder %s: Portals/, Portals.ini (settings)" % os.path.realpath(work))

    # The first spot, where the player starts.
    terminal.keys("C-t")
    terminal.wait_for("press T to add your current location as the first portal")
    terminal.keys("t")
    terminal.wait_for("> Set a title for the starting portal")
    terminal.wait_for("Keyboard (max 64")
    terminal.type("Ridge")
    terminal.keys("Enter")
    terminal.wait_for("as the second portal")

    # The second spot, ten to the east.
    terminal.keys("D", "D")
    terminal.wait_for("player (10.00, 0.00, 0.00) on foot")
    terminal.keys("t")
    terminal.wait_for("> Set a title for the destination portal")
    terminal.wait_for("Keyboard (max 64")
    terminal.type("Hill")
    terminal.keys("Enter")
    terminal.wait_for("> Set a file name for your portals")
    terminal.wait_for("Keyboard (max 64")
    terminal.type("ridge")
    terminal.keys("Enter")
    lines = terminal.wait_for("> Portals saved to: ./Portals/ridge.ini")

    with open(os.path.join(work, "Portals", "ridge.ini"), "rb") as saved:
        contents = saved.read()
    expect(b"title=Ridge\r\n" in contents and b"title2=Hill\r\n" in contents
           and b"x2=10.000000\r\n" in contents, "ridge.ini holds: %r" % contents, lines)

    # Standing at the new portal's second end: its title and the prompt show, and the first
    # end is 10 west, 25 columns left of the player.
    lines = terminal.wait_for("[E] Teleport")
    row, column = player_row(lines)
    expect("Hill" in lines[row], "no title beside the player", lines)
    expect(lines[row][column - 25] == "o", "no faint marker 10 west of the player", lines)

    # Through the portal on E: the player stands at the first end where it marked it, and
    # the second is now to the east.
    terminal.keys("e")
    lines = terminal.wait_for("player (0.00, 0.00, 0.00) on foot")
    lines = terminal.wait_for("Ridge")
    row, column = player_row(lines)
    expect(lines[row][column + 25] == "o", "no faint marker 10 east of the player", lines)
    expect(lines[row][column - 25] != "o", "the marker did not move with the view", lines)

    terminal.keys("Escape")
    # Back on the terminal's own screen, the sandbox says where the portal files are.
    folder = os.path.join(os.path.realpath(work), "Portals")
    terminal.wait_for("Portal files are in %s" % folder, history=True)
    # And where the plug-in's log is.
    log = os.path.join(os.path.realpath(work), "Portals.log")
    terminal.wait_for("The plug-in's log is %s" % log, history=True)
    settings = os.path.join(os.path.realpath(work), "Portals.ini")
    terminal.wait_for("The settings are in %s" % settings, history=True)
    status = exit_status(status_file)
    expect(status == "0", "the sandbox ended with: %s" % status, terminal.screen())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, examples = sys.argv[1], sys.argv[2]
    if shutil.which("tmux") is None:
        print("tmux is not installed (tools/install-deps.sh installs it): skipped")
        return 77
    work = tempfile.mkdtemp(prefix="portals-terminal-test-")
    terminal = Terminal(os.path.join(work, "tmux.socket"))
    try:
        shutil.copytree(examples, os.path.join(work, "Portals"))
        play(terminal, program, work)
    except AssertionError as failure:
        print(failure)
        return 1
    finally:
        terminal.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("played through: portal made, file written, teleported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
