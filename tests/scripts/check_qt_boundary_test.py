#!/usr/bin/python3
"""The boundary check fails on the includes it forbids, over small source trees."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

script = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-qt-boundary"


def check(files):
    """Runs the check over a tree of {path: text}; (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        run = subprocess.run([sys.executable, str(script), root], capture_output=True, text=True)
        return run.returncode, run.stdout


framework = "src/platform/lexivane/"
demo_header = {framework + "demo/DemoService.h": "#pragma once\n"}


class DemoIncludes(unittest.TestCase):
    def test_framework_source_including_a_demo_header_fails(self):
        for name, include in [
            ("accounts/Session.cpp", '#include "platform/lexivane/demo/DemoService.h"'),
            ("accounts/Session.h", '#include "../demo/DemoService.h"'),
            ("sub/Store.cpp", '#include "../demo/DemoService.h"'),
        ]:
            with self.subTest(name=name):
                code, output = check({**demo_header, framework + name: include + "\n"})
                self.assertEqual(code, 1)
                self.assertIn(framework + name + ": includes", output)
                self.assertIn("demo backend", output)

    def test_demo_sources_and_the_rest_of_the_framework_pass(self):
        code, output = check({
            **demo_header,
            framework + "demo/DemoService.cpp": '#include "platform/lexivane/demo/DemoService.h"\n',
            framework + "demo/DemoRemoteService.h": '#include "platform/lexivane/remote/RemoteService.h"\n',
            framework + "remote/RemoteService.h": "#pragma once\n#include <string>\n",
            framework + "accounts/Session.cpp": '#include "platform/lexivane/remote/RemoteService.h"\n',
        })
        self.assertEqual((code, output), (0, ""))


class SharedCode(unittest.TestCase):
    def test_shared_code_including_the_desktop_application_fails(self):
        for name in ["src/core/shared/viewmodels/UserViewModel.cpp", "src/core/shared/dependencies/SessionClient.h"]:
            with self.subTest(name=name):
                code, output = check({name: '#include "core/mac/configuration/AppConfiguration.h"\n'})
                self.assertEqual(code, 1)
                self.assertIn(name + ": shared code includes core/mac/configuration/AppConfiguration.h", output)

    def test_the_application_including_shared_code_passes(self):
        code, output = check({
            "src/core/mac/app/AppCoordinator.cpp": '#include "core/shared/configuration/AppConfiguration.h"\n',
            "src/core/shared/viewmodels/UserViewModel.cpp": '#include "core/shared/configuration/AppConfiguration.h"\n',
        })
        self.assertEqual((code, output), (0, ""))


class QtInternals(unittest.TestCase):
    def test_a_header_under_src_that_includes_qt_fails(self):
        name = "src/platform/appkit/views/detail/ViewWidget.h"
        code, output = check({name: "#pragma once\n#include <QWidget>\n"})
        self.assertEqual(code, 1)
        self.assertIn(name + ": a header under src/ includes Qt <QWidget>", output)

    def test_qt_in_private_headers_and_platform_sources_passes(self):
        code, output = check({
            "private/platform/appkit/views/detail/ViewWidget.h": "#pragma once\n#include <QWidget>\n",
            "src/platform/appkit/views/NSView.cpp":
                '#include "platform/appkit/views/detail/ViewWidget.h"\n#include <QPainter>\n',
        })
        self.assertEqual((code, output), (0, ""))

    def test_a_header_under_src_including_a_private_header_fails(self):
        private = {"private/platform/appkit/views/detail/ViewWidget.h": "#pragma once\n#include <QWidget>\n"}
        name = "src/platform/webkit/WKWebView.h"
        code, output = check({**private, name: '#include "platform/appkit/views/detail/ViewWidget.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn(name + ": a header under src/ includes the private header", output)

    def test_system_code_including_a_private_header_fails(self):
        private = {"private/platform/appkit/views/detail/ViewWidget.h": "#pragma once\n"}
        for name in ["src/core/mac/View.cpp", "src/app/main.cpp"]:
            with self.subTest(name=name):
                code, output = check({**private, name: '#include "platform/appkit/views/detail/ViewWidget.h"\n'})
                self.assertEqual(code, 1)
                self.assertIn(name + ": includes platform/appkit/views/detail/ViewWidget.h", output)

    def test_private_headers_belong_to_the_platform(self):
        code, output = check({"private/core/Secret.h": "#pragma once\n"})
        self.assertEqual(code, 1)
        self.assertIn("private/core/Secret.h: a private header outside the platform", output)

    def test_layers_are_checked_in_private_headers_too(self):
        code, output = check({"private/platform/appkit/graphics/detail/Port.h":
                              '#include "platform/appkit/views/NSView.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("from a floor above", output)


class Layers(unittest.TestCase):
    def test_an_include_from_above_fails(self):
        for name, include, says in [
            ("src/platform/foundation/Date.cpp", "platform/reactive/Observable.h", "foundation includes"),
            ("src/platform/reactive/Map.h", "platform/dependencies/Dependency.h", "reactive includes"),
            ("src/platform/logging/Log.cpp", "platform/lexivane/accounts/Session.h", "from a layer above"),
            ("src/platform/appkit/views/NSView.cpp", "core/shared/Theme.h", "from a layer above"),
            ("src/platform/webkit/WKWebView.cpp", "platform/lexivane/books/Book.h", "from a layer above"),
            ("src/platform/lexivane/base/JQAppConfig.h", "platform/lexivane/books/JQHighlighter.h", "from a floor above"),
            ("src/platform/lexivane/books/Book.h", "platform/lexivane/viewer/JQAppearance.h", "from a floor above"),
            ("src/platform/appkit/graphics/NSColor.cpp", "platform/appkit/views/NSView.h", "from a floor above"),
            ("src/platform/appkit/text/NSTextStorage.cpp", "platform/appkit/controls/NSButton.h", "from a floor above"),
            ("src/platform/appkit/views/NSView.cpp", "platform/appkit/testing/TestEvents.h", "test support"),
            ("src/core/shared/Theme.cpp", "support/InContext.h", "test support"),
        ]:
            with self.subTest(name=name, include=include):
                code, output = check({name: f'#include "{include}"\n'})
                self.assertEqual(code, 1)
                self.assertIn(says, output)

    def test_a_framework_file_outside_its_floors_fails(self):
        for name, says in [("src/platform/lexivane/Book.h", "lies in no floor"),
                           ("src/platform/lexivane/misc/Book.h", "is no floor")]:
            with self.subTest(name=name):
                code, output = check({name: "#pragma once\n"})
                self.assertEqual(code, 1)
                self.assertIn(says, output)

    def test_includes_that_point_down_pass(self):
        code, output = check({
            "src/platform/reactive/Map.h": '#include "platform/foundation/Date.h"\n',
            "src/platform/lexivane/books/Book.cpp": '#include "platform/appkit/graphics/NSImage.h"\n',
            "src/platform/lexivane/books/Book.h": '#include "platform/lexivane/content/BookContent.h"\n',
            # an implementation file may look up the running session above it
            "src/platform/lexivane/books/JQBook.cpp": '#include "platform/lexivane/accounts/Session.h"\n',
            "src/platform/appkit/views/NSView.cpp": '#include "platform/appkit/graphics/NSColor.h"\n',
            "src/platform/appkit/testing/TestEvents.cpp": '#include "platform/appkit/views/NSView.h"\n',
            "src/core/shared/Theme.cpp": '#include "platform/appkit/graphics/NSColor.h"\n',
        })
        self.assertEqual((code, output), (0, ""))


if __name__ == "__main__":
    unittest.main()
