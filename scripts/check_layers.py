#!/usr/bin/env python3
"""Checks the include graph the compiler reads against the layers of
ARCHITECTURE.md.

Every translation unit of the program (tests, benchmarks and fuzz harnesses
aside) is run through the compiler's preprocessor with the include paths and
macros of its command in the build folder's compile_commands.json, asking
only for its dependencies (-MM -MG, the system headers left out, so a run
takes well under a second). Each #include of a file the compiler read, in
quotes or angle brackets, with a path from the root, a relative ../ path or
a bare same-folder name, is resolved as the compiler resolves it (the
including file's folder first for quotes, then the -iquote and -I folders)
and taken as an edge between the two files it joins. Every project file the
compiler reports must be reached along these edges, so an include the check
cannot follow (one written through a macro) fails instead of passing unseen;
an include the compiler skips (under a false #if) is no edge.

The check fails when a part includes one it may not, when a part below the
windows includes a window header, when the parts below the windows include
each other in a cycle, or when computation modules (a source and its header,
path without the extension) include each other in a circle.

Between the windows a module is a source and its header, and every include
of another window module's header is an edge, also inside one ui/ folder.
The check fails when a window module other than the main window's own files
includes the main window's header, when the print designer includes a
judgement or an input window, or when window modules include each other in
a circle of more than two. It prints, for the maintainer, the window
modules' edges, the largest circle and the calls through single instances.

    check_layers.py [repository root [build folder]]

The build folder (default: build under the root) must have been configured;
its compile_commands.json may name another checkout of the same sources
(the build's own source folder is read from CMakeCache.txt), so a copy of
the sources is checked with the commands of the original.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
INSTANCE = re.compile(r"\bInstance\(\)")

# What each part below the windows may include (besides itself).
ALLOWED = {
    "engine": set(),
    "platform": set(),
    "platform/qt": {"platform"},
    "chart": {"engine", "platform"},
    "judgement": {"engine", "platform", "chart"},
    "input": {"engine", "platform", "chart"},
    "mainwindow": {"engine", "platform", "chart"},
    "printing": {"platform"},
}
# Single headers a part may take from a part it does not link: the entry
# numbers of the language file are constants only.
HEADER_ONLY = {"mainwindow/uistrings.h"}
# The main window's header and its own files, the only window modules that
# may include it; the other windows are handed the roles of
# mainwindow/ui/windowroles.h.
MAIN_WINDOW = "mainwindow/ui/baseform"
MAIN_WINDOW_FILES = {MAIN_WINDOW, "mainwindow/ui/baseformdb", "mainwindow/ui/databasecommands",
                     "mainwindow/ui/program", "main"}
# Window modules that may not reach the windows of some parts: the print
# designer takes what the judgement and the data input compute from the
# chart session, never from their windows.
WINDOW_FORBIDDEN = {"printing/ui/printdiziner": {"ui:judgement", "ui:input"}}
# The largest circle of window modules allowed (a window and a dialog it
# owns may know each other).
LARGEST_CIRCLE = 2
SOURCE_DIRS = ["engine", "platform", "chart", "judgement", "input", "mainwindow", "printing"]


def part_of(path):
    """The part a repository path belongs to, or None outside the program."""
    pieces = path.split("/")
    if len(pieces) < 2:
        return "main" if path == "main.cpp" else None
    if "ui" in pieces[1:-1]:
        return "ui:" + pieces[0]
    if pieces[0] == "platform":
        return "platform/qt" if pieces[1] == "qt" else "platform"
    return pieces[0] if pieces[0] in SOURCE_DIRS else None


def sources(root):
    for top in SOURCE_DIRS + ["main.cpp"]:
        start = os.path.join(root, top)
        if os.path.isfile(start):
            yield top
            continue
        for folder, _, files in os.walk(start):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root)


# Options of a compile command that say where includes are found or which
# macros hold; the rest (optimisation, warnings, output) do not change the
# include graph. The system folders are left out with the standard ones.
VALUED = {"-I", "-iquote", "-idirafter", "-include", "-D", "-U"}
DROPPED_VALUED = {"-o", "-isystem", "-MF", "-MT", "-MQ", "-x", "-Xclang", "-imacros",
                  "-isysroot", "--sysroot", "-target", "-arch"}
LAUNCHERS = {"ccache", "sccache", "distcc"}


class Unit:
    """A translation unit: the compiler, the options kept and the folders
    searched for quoted and bracketed includes, in the compiler's order."""

    def __init__(self, path, compiler, options):
        self.path = path
        self.compiler = compiler
        self.options = options
        iquote, bracket, after = [], [], []
        for name, value in options:
            {"-iquote": iquote, "-I": bracket, "-idirafter": after}.get(name, []).append(value)
        self.quote = iquote + bracket + after
        self.bracket = bracket + after

    def key(self):
        return (self.compiler, tuple(self.options))


def command_options(entry, original, root):
    """The compiler and kept options of a compile_commands.json entry, with
    the build's source folder replaced by the folder checked."""

    def moved(path):
        if original and (path == original or path.startswith(original + os.sep)):
            return root + path[len(original):]
        return path

    if "arguments" in entry:
        args = entry["arguments"]
    elif any(c in entry["command"] for c in "\"'\\"):
        args = shlex.split(entry["command"])
    else:
        args = entry["command"].split()
    # a launcher written into the command (CXX="ccache g++") is not the compiler
    while len(args) > 1 and os.path.basename(args[0]) in LAUNCHERS:
        args = args[1:]
    kept, i = [], 1
    while i < len(args):
        arg = args[i]
        if arg in VALUED and i + 1 < len(args):
            kept.append((arg, args[i + 1]))
            i += 2
            continue
        if arg in DROPPED_VALUED:
            i += 2
            continue
        for name in ("-I", "-D", "-U", "-iquote", "-idirafter"):
            if arg.startswith(name) and len(arg) > len(name) and not arg.startswith("-include"):
                kept.append((name, arg[len(name):]))
                break
        else:
            if arg.startswith("-std="):
                kept.append((arg, None))
        i += 1
    folder = entry.get("directory", ".")
    options = []
    for name, value in kept:
        if name in ("-I", "-iquote", "-idirafter", "-include"):
            value = moved(os.path.normpath(os.path.join(folder, value)))
        options.append((name, value))
    return args[0], options


def build_source_folder(build):
    """The source folder CMake configured the build folder from, or None."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return os.path.normpath(line.split("=", 1)[1].strip())
    except OSError:
        pass
    return None


def translation_units(root, build, faults):
    """Every source of the program with its compile command. A source the
    build does not know yet (added since the last configure) takes the
    command of a source in its folder, which the glob of CMakeLists.txt
    gives the same options."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    original = build_source_folder(build)
    by_path, by_folder = {}, {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry.get("directory", "."), entry["file"]))
        if original:
            path = os.path.relpath(path, original)
        else:
            path = os.path.relpath(path, root)
        by_path[path] = entry
        by_folder.setdefault(os.path.dirname(path), entry)
    units = []
    for path in sources(root):
        if not path.endswith(".cpp"):
            continue
        entry = by_path.get(path) or by_folder.get(os.path.dirname(path))
        if entry is None:
            faults.append(f"{path}: no compile command in {build}/compile_commands.json "
                          "(configure the build again)")
            continue
        compiler, options = command_options(entry, original, root)
        units.append(Unit(path, compiler, options))
    return units


def split_rules(text):
    """The dependency rules of -M output as lists of paths, the target left out."""
    text = text.replace("\\\n", " ")
    rules = []
    for line in text.splitlines():
        if ":" not in line:
            continue
        _, deps = re.split(r"(?<!\\):(?:\s|$)", line, maxsplit=1)
        rules.append([d.replace("\\ ", " ") for d in re.split(r"(?<!\\)\s+", deps.strip()) if d])
    return rules


def compiler_dependencies(root, units, faults):
    """The project files the compiler reads for each unit (root-relative
    paths), from its preprocessor's dependency output. Units with the same
    options share a run; the runs go in parallel."""
    groups = {}
    for unit in units:
        groups.setdefault(unit.key(), []).append(unit)
    workers = max(1, min(8, os.cpu_count() or 1))
    batches = []
    for (compiler, options), members in groups.items():
        size = max(1, -(-len(members) // workers))
        for start in range(0, len(members), size):
            batches.append((compiler, options, members[start:start + size]))

    def run(batch):
        compiler, options, members = batch
        args = [compiler]
        for name, value in options:
            args += [name] if value is None else [name, value]
        args += ["-nostdinc", "-nostdinc++", "-MM", "-MG"]
        args += [os.path.join(root, unit.path) for unit in members]
        return members, subprocess.run(args, cwd=root, capture_output=True, text=True)

    found = {}
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for members, result in pool.map(run, batches):
            if result.returncode != 0:
                faults.append("the preprocessor failed on " +
                              ", ".join(u.path for u in members) + ":\n" + result.stderr)
                continue
            for deps in split_rules(result.stdout):
                files = set()
                for dep in deps:
                    full = os.path.normpath(os.path.join(root, dep))
                    rel = os.path.relpath(full, root)
                    if not rel.startswith(".." + os.sep) and os.path.isfile(full):
                        files.add(rel)
                if deps:
                    main = os.path.relpath(os.path.normpath(os.path.join(root, deps[0])), root)
                    found[main] = files
    return found


def resolve(root, including, bracket, name, unit, known):
    """The root-relative file an include names, searched as the compiler
    searches it, or None when it is no file under the root. Answers are
    kept in known, as most units share their folders."""
    folders = tuple(unit.bracket if bracket else
                    [os.path.join(root, os.path.dirname(including))] + unit.quote)
    key = (folders, name)
    if key not in known:
        known[key] = None
        for folder in folders:
            full = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(full):
                rel = os.path.relpath(full, root)
                known[key] = None if rel.startswith(".." + os.sep) else rel
                break
    return known[key]


def include_edges(root, units, read, faults):
    """The edges (including file, included file) of every include the
    compiler reads, resolved as it resolves them."""
    directives = {}

    def includes_of(path):
        if path not in directives:
            try:
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    directives[path] = INCLUDE.findall(f.read())
            except OSError:
                directives[path] = []
        return directives[path]

    edges, known = set(), {}
    for unit in units:
        seen = read.get(unit.path)
        if seen is None:
            continue
        reached, todo = {unit.path}, [unit.path]
        while todo:
            path = todo.pop()
            for mark, name in includes_of(path):
                target = resolve(root, path, mark == "<", name, unit, known)
                if target is None or target not in seen:
                    continue
                edges.add((path, target))
                if target not in reached:
                    reached.add(target)
                    todo.append(target)
        for missed in sorted(seen - reached):
            faults.append(f"{unit.path}: the compiler reads {missed} through an include the "
                          "check cannot follow (write it as a plain #include of the file)")
    return edges


def circles(graph):
    """The strongly connected components of the graph with more than one
    node, largest first (Tarjan's algorithm, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]
    nodes = sorted(set(graph) | {n for targets in graph.values() for n in targets})
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(graph.get(root, ()))))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    component.append(top)
                    if top == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found, key=lambda c: (-len(c), c))


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, stack)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    root = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else
                            os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build"))
    if not os.path.isfile(os.path.join(build, "compile_commands.json")):
        print(f"FAULT: no {build}/compile_commands.json: configure the build first "
              f"(cmake -S {root} -B {build})")
        return 1
    faults = []
    units = translation_units(root, build, faults)
    read = compiler_dependencies(root, units, faults)
    edges = include_edges(root, units, read, faults)

    below = {}
    computation_modules = {}
    window_modules = {}
    for path, included in sorted(edges):
        part, target = part_of(path), part_of(included)
        if part is None or target is None:
            continue
        module = os.path.splitext(path)[0]
        other = os.path.splitext(included)[0]
        if part.startswith("ui:") or part == "main":
            if target.startswith("ui:"):
                if module != other:
                    window_modules.setdefault(module, set()).add(other)
                if other == MAIN_WINDOW and module not in MAIN_WINDOW_FILES:
                    faults.append(f"{path}: a window includes the main window's header "
                                  f"{included}")
                if target in WINDOW_FORBIDDEN.get(module, ()):
                    faults.append(f"{path}: may not include the window {included}")
            continue
        if target.startswith("ui:") or target == "main":
            faults.append(f"{path}: a part below the windows includes {included}")
            continue
        if module != other:
            computation_modules.setdefault(module, set()).add(other)
        if target == part:
            continue
        if target not in ALLOWED[part] and included not in HEADER_ONLY:
            faults.append(f"{path}: {part} may not include {included}")
        else:
            below.setdefault(part, set()).add(target)
    cycle = find_cycle(below)
    if cycle:
        faults.append("the parts below the windows include each other: " + " -> ".join(cycle))
    for ring in circles(computation_modules):
        faults.append(f"computation modules include each other in a circle of {len(ring)}: " +
                      ", ".join(ring))

    instance_calls = 0
    for path in sources(root):
        if (part_of(path) or "").startswith("ui:"):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                instance_calls += len(INSTANCE.findall(f.read()))

    edge_count = sum(len(v) for v in window_modules.values())
    print(f"translation units read through the compiler: {len(read)}")
    print(f"window modules including another window module: {len(window_modules)}, "
          f"edges {edge_count}")
    rings = circles(window_modules)
    print("largest circle between window modules: " +
          (f"{len(rings[0])}: " + ", ".join(rings[0]) if rings else "none"))
    for ring in rings:
        if len(ring) > LARGEST_CIRCLE:
            faults.append(f"window modules include each other in a circle of {len(ring)}: " +
                          ", ".join(ring))
    print(f"Instance() calls in the windows: {instance_calls}")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
