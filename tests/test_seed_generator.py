#!/usr/bin/env python3
"""The generator of the schema scripts refuses seed data that the builder
would mangle, and writes values the way the builder reads them back."""
import importlib.util
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
module_source = importlib.util.spec_from_file_location("generate", os.path.join(ROOT, "resources", "seed", "generate.py"))
generate = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(generate)


class SeedGenerator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        generate.HERE = self.dir

    def tearDown(self):
        shutil.rmtree(self.dir)

    def table(self, name, text):
        with open(os.path.join(self.dir, name + ".tsv"), "w", encoding="utf-8") as f:
            f.write(text)

    def refused(self, build):
        with self.assertRaises(generate.SeedError) as e:
            generate.check_files()
            build()
        return str(e.exception)

    def test_values_the_builder_would_mangle(self):
        for value in ("Offset", "по SET", "orbit", "image", "[1]", "IDENTITY", "floating"):
            self.table("NomDoc", "id\tdiscription\turl\n1\t%s\tx.pdf\n" % value)
            self.refused(generate.first_script)

    def test_shape_of_the_files(self):
        self.table("Voltage", "vlt_id\tname\n1\t10\n")
        self.assertIn("Voltage.tsv", self.refused(generate.first_script))
        os.remove(os.path.join(self.dir, "Voltage.tsv"))
        self.table("VOLTAGE", "vlt_id\tname\n1\t10\textra\n")
        self.assertIn("fields", self.refused(generate.first_script))
        self.table("VOLTAGE", "vlt_id\tname\n1,5\t10\n")
        self.assertIn("not a number", self.refused(generate.first_script))
        self.table("VOLTAGE", "name\n10\n")
        self.assertIn("id", self.refused(generate.first_script))
        os.remove(os.path.join(self.dir, "VOLTAGE.tsv"))
        self.table("Users", "Id\tUserName\tUserRole\tUserLan\n1\tadmin\t1\t0\n")
        self.assertIn("server", self.refused(generate.second_script))
        self.table("Users", "UserName\tPassword\tUserRole\tUserLan\nadmin\tx\t1\t0\n")
        self.assertIn("password", self.refused(generate.second_script))

    def test_literals(self):
        self.table("RANGES", "id\tsname\tparametr\tdefaultZnach\tminZnach\tmaxZnach\n"
                             "23\tmAl\tМасса, кг/км \t0\t94\t2769\n24\tit's\t\\N\t-5\t0\t1.5\n")
        text = generate.first_script()[2:].decode("utf-16-le")
        # A trailing blank survives only in a plain literal.
        self.assertIn("VALUES (23,N'mAl','Масса, кг/км ',0,94,2769);\r\n", text)
        self.assertIn("VALUES (24,N'it''s',NULL,-5,0,1.5);\r\n", text)
        self.assertTrue(generate.first_script().startswith(b"\xff\xfe"))
        self.assertTrue(generate.second_script().startswith(b"\xef\xbb\xbf"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
