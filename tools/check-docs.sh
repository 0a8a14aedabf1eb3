#!/usr/bin/env bash
# Checks what a new user reads, README.md, docs/*.md and the players' guide, against the tree
# it describes:
#   - every relative markdown link names a file that exists (and a heading, for a #part);
#   - every repo path in backticks or in a fenced block exists; a build/ path must be one a
#     documented, visible preset of CMakePresets.json makes (a target or output name of the
#     CMake file of that folder), or a folder a script makes (build/try, dist);
#   - the sandbox and the checker are named where the quick start builds them
#     (build/sandbox/tools/), here and on the example scripts' "# Run:" lines;
#   - no line is over 100 characters.
# Prints one line per problem (FILE:LINE: what) and exits 1 when there is any.
# Usage: tools/check-docs.sh [ROOT]   (default: this repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

python3 - <<'CHECK'
import fnmatch
import glob
import json
import os
import re
import sys

MAX_LINE = 100
TOP_FOLDERS = ("src", "tools", "tests", "emulator", "plugin", "bench", "fuzz", "examples",
               "release", "cmake", "docs", "build", "dist", ".ci")
# Folders a script makes, not a preset: the folder, and the script that must name it.
MADE_BY_SCRIPT = {"build/try": "tools/quickstart.sh", "dist": "tools/make-release.sh"}
# Where the quick start builds the sandbox and the checker.
QUICK_START_PRESET = "sandbox"
QUICK_START_PROGRAMS = ("portals-sandbox", "portals-check")

problems = []


def problem(path, number, text):
    problems.append(f"{path}:{number}: {text}")


def visible_presets():
    try:
        with open("CMakePresets.json") as presets:
            configure = json.load(presets).get("configurePresets", [])
    except (OSError, ValueError) as error:
        sys.exit(f"check-docs: cannot read CMakePresets.json: {error}")
    return {p["name"] for p in configure if not p.get("hidden", False)}


def cmake_names(folder):
    """Target and output names the CMake file of a source folder declares."""
    files = [os.path.join(folder, "CMakeLists.txt")] if folder else \
        ["CMakeLists.txt"] + sorted(glob.glob("cmake/*.cmake"))
    names = set()
    for name in files:
        if os.path.isfile(name):
            with open(name) as text:
                body = text.read()
            names.update(
                re.findall(r"add_(?:executable|library|custom_target)\(\s*([\w.+-]+)", body))
            names.update(re.findall(r"OUTPUT_NAME\s+([\w.+-]+)", body))
    return names


def slugs(path):
    """The anchors of a markdown file's headings, as GitHub makes them."""
    with open(path, encoding="utf-8") as text:
        headings = [line.lstrip("#").strip() for line in text if line.startswith("#")]
    return {re.sub(r"[^\w\- ]", "", h.lower()).replace(" ", "-") for h in headings}


PRESETS = visible_presets()
# The players' guide too, for its line lengths (its text has no links or repo paths).
DOCS = ["README.md"] + sorted(glob.glob("docs/*.md")) + sorted(glob.glob("release/*.txt.in"))
DOCUMENTED = set()
for doc in DOCS:
    with open(doc, encoding="utf-8") as text:
        DOCUMENTED.update(re.findall(r"`([\w-]+)`", text.read()))


def check_build_path(doc, number, path):
    parts = path.split("/")
    preset, rest = parts[1] if len(parts) > 1 else "", [p for p in parts[2:] if p]
    if not preset or "<" in preset:
        return  # the build folder itself, or a pattern over every preset: build/<preset>/...
    if preset not in PRESETS:
        problem(doc, number, f"{path}: no visible preset '{preset}' in CMakePresets.json")
        return
    if preset not in DOCUMENTED:
        problem(doc, number, f"{path}: preset '{preset}' is not documented in README or docs/")
    if rest and rest[-1] in QUICK_START_PROGRAMS and preset != QUICK_START_PRESET:
        problem(doc, number, f"{path}: the quick start builds it in build/{QUICK_START_PRESET}/")
    if not rest or path.endswith("/"):
        return
    folder = "/".join(rest[:-1])
    name = re.sub(r"\.(exe|asi|dll)$", "", rest[-1])
    if folder and not os.path.isdir(folder):
        problem(doc, number, f"{path}: no source folder {folder} that builds into it")
    elif not fnmatch.filter(cmake_names(folder), name):
        where = os.path.join(folder, "CMakeLists.txt") if folder else "CMakeLists.txt, cmake/"
        problem(doc, number, f"{path}: no target or output named '{name}' in {where}")


def check_path(doc, number, path):
    path = path.rstrip(".,;:")
    for folder, script in MADE_BY_SCRIPT.items():
        if path == folder or path.startswith(folder + "/"):
            if not os.path.isfile(script) or folder not in open(script).read():
                problem(doc, number, f"{path}: {script} does not make {folder}")
            return
    if path.startswith("build/"):
        check_build_path(doc, number, path)
        return
    if "<" in path:
        return
    if not glob.glob(path):
        problem(doc, number, f"{path}: no such file or folder")


PATH_WORD = re.compile(r"(?:^|(?<=[\s(\[=]))((?:%s)/[\w.*<>/+-]*)" %
                       "|".join(re.escape(f) for f in TOP_FOLDERS))


def check_doc(doc):
    fenced = False
    with open(doc, encoding="utf-8") as text:
        for number, line in enumerate(text.read().split("\n"), 1):
            if len(line) > MAX_LINE:
                problem(doc, number, f"{len(line)} characters, over {MAX_LINE}")
            if line.startswith("```"):
                fenced = not fenced
                continue
            code = [line] if fenced else re.findall(r"`([^`]+)`", line)
            for span in code:
                for path in PATH_WORD.findall(span):
                    check_path(doc, number, path)
            if fenced:
                continue
            for target in re.findall(r"\]\(([^)\s]+)\)", line):
                if re.match(r"[a-z]+:", target) or target.startswith("#"):
                    continue
                file, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(doc), file))
                if not os.path.exists(linked):
                    problem(doc, number, f"link {target}: no such file {linked}")
                elif anchor and linked.endswith(".md") and anchor not in slugs(linked):
                    problem(doc, number, f"link {target}: no heading '{anchor}' in {linked}")


for doc in DOCS:
    check_doc(doc)
# The example scripts' run lines: what a reader copies after the quick start.
for script in sorted(glob.glob("examples/scripts/*.txt")):
    with open(script, encoding="utf-8") as text:
        for number, line in enumerate(text.read().split("\n"), 1):
            if line.startswith("# Run:"):
                for path in PATH_WORD.findall(line):
                    check_path(script, number, path)

for line in problems:
    print(line)
if problems:
    sys.exit(1)
CHECK
