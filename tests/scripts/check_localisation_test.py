#!/usr/bin/python3
"""The localisation check fails on keys a screen would show as themselves, over small trees."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

script = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-localisation"


def check(files):
    """Runs the check over a tree of {path: text}; (exit code, output lines)."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        run = subprocess.run([sys.executable, str(script), root], capture_output=True, text=True)
        return run.returncode, run.stdout.splitlines()


table = "resources/localisation/en.json"
source = "src/core/mac/Screen.cpp"


class KeysInCode(unittest.TestCase):
    def test_identifier_keys_without_a_text_fail(self):
        for call, key in [
            ('NSLocalizedString("toc_title")', "toc_title"),
            ('NSLocalizedString(\n    "LinkErrorTitle", "comment")', "LinkErrorTitle"),
            ('AlertText::key("SSOErrorNotSignedIn")', "SSOErrorNotSignedIn"),
            ('makeAlertTextState("menu.file.open")', "menu.file.open"),
            ('NSLocalizedString("Empty" "Favorites" "Title")', "EmptyFavoritesTitle"),
        ]:
            with self.subTest(key=key):
                code, lines = check({table: '{"Other_key": "Other"}', source: f"auto text = {call};\n"})
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1)
                self.assertIn(f'"{key}" would be shown as itself', lines[0])
                self.assertTrue(lines[0].startswith(source + ":"))

    def test_english_keys_and_keys_with_texts_pass(self):
        code, lines = check({
            table: '{"toc_title": "Contents", "LinkErrorTitle": "Unable to Open Link"}',
            source: "\n".join([
                'NSLocalizedString("toc_title");',
                'AlertText::key("LinkErrorTitle");',
                'NSLocalizedString("OK"); NSLocalizedString("Cancel"); NSLocalizedString("Quit %@");',
                'NSLocalizedString("Sign Out: %@ ..."); NSLocalizedString("Couldn\'t open \\"%@\\"");',
                'NSLocalizedString(name); std::string("not_a_lookup");',
            ]),
        })
        self.assertEqual((code, lines), (0, []))

    def test_every_table_needs_the_text(self):
        code, lines = check({
            table: '{"toc_title": "Contents"}',
            "resources/localisation/fr.json": '{"Cancel": "Annuler"}',
            source: 'NSLocalizedString("toc_title");\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, [f'{source}:1: "toc_title" would be shown as itself; '
                                 'resources/localisation/fr.json has no text for it'])


class Tables(unittest.TestCase):
    def test_broken_tables_fail(self):
        for text, problem in [
            ("{", "not readable JSON"),
            ("[]", "not a JSON object"),
            ('{"toc_title": ""}', '"toc_title" has no text'),
            ('{"toc_title": 3}', '"toc_title" has no text'),
            ('{"Quit %@": "Quit"}', '"Quit %@" has the placeholders'),
            ('{"%d of %@": "%@ of %@"}', '"%d of %@" has the placeholders'),
        ]:
            with self.subTest(text=text):
                code, lines = check({table: text})
                self.assertEqual(code, 1)
                self.assertTrue(any(problem in line for line in lines), lines)

    def test_a_missing_table_fails(self):
        code, lines = check({source: "int x;\n"})
        self.assertEqual(code, 1)
        self.assertIn("no string table", lines[0])

    def test_placeholders_may_move_and_identifier_keys_have_none(self):
        code, lines = check({table: '{"%@ of %d": "%d: %@", "DefaultTitle": "Open with %@?", "Done": "100%% done"}'})
        self.assertEqual((code, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
