#!/usr/bin/env python3
"""Tests of the two source checks on copies of the repository's sources.

The layer check passes the sources as they are and fails each planted fault
(a window including the main window's header, a circle of three windows
inside one ui/ folder, the print designer including a judgement window, a
computation part including a window header, a circle of computation
modules, and the same faults written with angle brackets, a relative ../
path or a bare same-folder name, or through a macro the check cannot
follow) while the same copy without the plant passes; an include the
compiler skips is no fault. The layer check reads the compile commands of
the build folder, configured from the repository. The format check fails,
not passes, when clang-format cannot be found.

    test_check_layers.py [repository root [build folder]]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), ".."))
BUILD = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from check_layers import MAIN_WINDOW_FILES, SOURCE_DIRS  # noqa: E402


def copy_sources(into):
    for top in SOURCE_DIRS:
        shutil.copytree(os.path.join(ROOT, top), os.path.join(into, top),
                        ignore=shutil.ignore_patterns("*.o", "*.a"))
    shutil.copy(os.path.join(ROOT, "main.cpp"), into)


def run_layers(tree, build=BUILD):
    return subprocess.run(
        [sys.executable, os.path.join(ROOT, "scripts", "check_layers.py"), tree, build],
        capture_output=True, text=True)


def plant(tree, path, text):
    """Adds lines of text at the top of a file, or makes the file."""
    full = os.path.join(tree, path)
    old = ""
    if os.path.exists(full):
        with open(full, encoding="utf-8", errors="replace") as f:
            old = f.read()
    with open(full, "w", encoding="utf-8") as f:
        f.write(text + "\n" + old)


def first_source(folder, leave_out=()):
    """The first source of a folder of the repository whose module is not
    left out, so the plants follow the sources as they change."""
    for name in sorted(os.listdir(os.path.join(ROOT, folder))):
        module = folder + "/" + os.path.splitext(name)[0]
        if name.endswith(".cpp") and module not in leave_out:
            return folder + "/" + name
    raise AssertionError("no source in " + folder)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="layers-")
        copy_sources(self.tree)

    def tearDown(self):
        shutil.rmtree(self.tree)

    def assertFailsWith(self, words, tree=None):
        result = run_layers(tree or self.tree)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        faults = [l for l in result.stdout.splitlines() if l.startswith("FAULT:")]
        self.assertTrue(any(all(w in l for w in words) for l in faults), result.stdout)

    def test_the_sources_as_they_are_pass(self):
        result = run_layers(self.tree)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("FAULT", result.stdout)
        # every source of the copy went through the compiler
        count = sum(1 for folder, _, files in os.walk(self.tree) for f in files
                    if f.endswith(".cpp"))
        self.assertIn(f"translation units read through the compiler: {count}\n", result.stdout)

    def test_a_window_including_the_main_windows_header_fails(self):
        plant(self.tree, "judgement/ui/radical.cpp", '#include "mainwindow/ui/baseform.h"')
        self.assertFailsWith(["judgement/ui/radical.cpp", "main window's header"])

    def test_the_main_windows_own_files_may_include_its_header(self):
        plant(self.tree, "mainwindow/ui/databasecommands.cpp",
              '#include "mainwindow/ui/baseform.h"')
        self.assertEqual(run_layers(self.tree).returncode, 0)

    def test_an_include_written_in_any_form_is_judged_as_the_compiler_reads_it(self):
        window = first_source("mainwindow/ui", MAIN_WINDOW_FILES)
        printing = first_source("printing")
        plants = [
            ("judgement/session.cpp", "#include <judgement/ui/radical.h>",
             ["judgement/session.cpp", "below the windows", "judgement/ui/radical.h"]),
            ("printing/ui/printdiziner.cpp", "#include <judgement/ui/radical.h>",
             ["printing/ui/printdiziner.cpp", "may not include the window"]),
            ("judgement/ui/radical.cpp", '#include "../../mainwindow/ui/baseform.h"',
             ["judgement/ui/radical.cpp", "main window's header mainwindow/ui/baseform.h"]),
            (printing, '#include "../judgement/session.h"',
             [printing, "printing may not include judgement/session.h"]),
            (window, '#include "baseform.h"',
             [window, "main window's header mainwindow/ui/baseform.h"]),
        ]
        for path, line, words in plants:
            with self.subTest(line=line, path=path):
                tree = tempfile.mkdtemp(prefix="layers-")
                try:
                    copy_sources(tree)
                    plant(tree, path, line)
                    self.assertFailsWith(words, tree)
                finally:
                    shutil.rmtree(tree)

    def test_an_include_through_a_macro_fails(self):
        plant(self.tree, "judgement/session.cpp",
              '#define WINDOW_HEADER "judgement/ui/radical.h"\n#include WINDOW_HEADER')
        self.assertFailsWith(["judgement/session.cpp", "cannot follow", "judgement/ui/radical.h"])

    def test_an_include_the_compiler_skips_passes(self):
        plant(self.tree, "judgement/session.cpp",
              '#if 0\n#include "judgement/ui/radical.h"\n#endif')
        result = run_layers(self.tree)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_circle_of_computation_modules_fails(self):
        # the siege reading the body indices from the significators again:
        # dignities -> siege -> significators -> dignities
        plant(self.tree, "judgement/siege.cpp", '#include "judgement/significators.h"')
        self.assertFailsWith(["computation modules", "circle of 3", "judgement/dignities",
                              "judgement/siege", "judgement/significators"])

    def test_a_circle_of_three_inside_one_ui_folder_fails(self):
        plant(self.tree, "judgement/ui/ringa.h", '#pragma once\n#include "judgement/ui/ringb.h"')
        plant(self.tree, "judgement/ui/ringb.h", '#pragma once\n#include "judgement/ui/ringc.h"')
        plant(self.tree, "judgement/ui/ringc.h", "#pragma once")
        plant(self.tree, "judgement/ui/ringc.cpp", '#include "judgement/ui/ringa.h"')
        self.assertFailsWith(["circle of 3", "judgement/ui/ringa", "judgement/ui/ringc"])

    def test_a_circle_of_two_passes(self):
        plant(self.tree, "judgement/ui/paira.h", "#pragma once")
        plant(self.tree, "judgement/ui/pairb.h", "#pragma once")
        plant(self.tree, "judgement/ui/paira.cpp", '#include "judgement/ui/pairb.h"')
        plant(self.tree, "judgement/ui/pairb.cpp", '#include "judgement/ui/paira.h"')
        result = run_layers(self.tree)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("largest circle between window modules: 2", result.stdout)

    def test_a_circle_through_the_main_window_fails_too(self):
        plant(self.tree, "mainwindow/ui/baseform.h", '#include "chart/ui/circleoptions.h"')
        plant(self.tree, "chart/ui/circleoptions.cpp", '#include "input/ui/aspectation.h"')
        plant(self.tree, "input/ui/aspectation.cpp", '#include "mainwindow/ui/program.h"')
        plant(self.tree, "mainwindow/ui/program.h", '#include "mainwindow/ui/baseform.h"')
        self.assertFailsWith(["circle of", "mainwindow/ui/baseform"])

    def test_the_designer_including_a_judgement_window_fails(self):
        plant(self.tree, "printing/ui/printdiziner.cpp", '#include "judgement/ui/radical.h"')
        self.assertFailsWith(["printing/ui/printdiziner.cpp", "judgement/ui/radical.h"])

    def test_a_computation_part_including_a_window_fails(self):
        plant(self.tree, "judgement/session.cpp", '#include "judgement/ui/radical.h"')
        self.assertFailsWith(["judgement/session.cpp", "below the windows"])

    def test_without_a_configured_build_the_check_fails(self):
        empty = tempfile.mkdtemp(prefix="build-")
        try:
            result = run_layers(self.tree, empty)
        finally:
            shutil.rmtree(empty)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("configure the build", result.stdout)


class FormatCheck(unittest.TestCase):
    def test_without_clang_format_the_check_fails(self):
        tools = tempfile.mkdtemp(prefix="tools-")
        try:
            # the tools the script needs, clang-format left out
            for tool in ["find", "sort", "dirname", "grep", "cut"]:
                found = shutil.which(tool)
                self.assertIsNotNone(found, tool)
                os.symlink(found, os.path.join(tools, tool))
            result = subprocess.run(
                [shutil.which("bash"), os.path.join(ROOT, "scripts", "check_format.sh"), ROOT],
                capture_output=True, text=True, env={"PATH": tools})
        finally:
            shutil.rmtree(tools)
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertIn("clang-format", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
