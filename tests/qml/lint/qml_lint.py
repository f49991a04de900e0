#!/usr/bin/env python3
"""qmllint over every document of the module dwel.vorlane, against the lint-only descriptions of
the C++ types the program registers (qml/types). The documents are copied with the module's
qmldir into a folder whose qmldir also names those descriptions; qmllint runs on each copy with
unqualified access off (documents reach the main window's scope by name, by design) and every
other category a failure. Findings name the source files."""
import argparse
import os
import re
import shutil
import subprocess
import sys

FILE_ENTRY = re.compile(r"^(?:singleton\s+|internal\s+)?[A-Za-z_][\w]*\s+(?:\d+\.\d+\s+)?(\S+\.(?:qml|js|mjs))\s*$")
# Categories whose default is "info" are raised: every finding counts.
# qmllint runs in the work folder, where no .qmllint.ini changes them (its --ignore-settings
# drops the import paths in Qt 6.4).
OPTIONS = ["--unqualified", "disable", "--unused-imports", "warning",
           "--multiline-strings", "warning"]
# Documents per qmllint run.
BATCH = 40


OPAQUE_TYPES_FILE = "opaque.qmltypes"
OPAQUE_TYPES = """import QtQuick.tooling 1.2
Module {
    Component {
        file: "persistor/Persistor.h"
        name: "dwel::persistor::PersistorPtr"
        accessSemantics: "value"
    }
}
"""


def module_files(qmldir):
    files = []
    with open(qmldir, encoding="utf-8") as entries:
        for line in entries:
            match = FILE_ENTRY.match(line.strip())
            if match:
                files.append(match.group(1))
    return files


def copy_module(args, target):
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    source_qmldir = os.path.join(args.module, "qmldir")
    lines = []
    with open(source_qmldir, encoding="utf-8") as entries:
        for line in entries:
            if line.startswith("prefer ") or line.startswith("typeinfo "):
                continue
            lines.append(line.rstrip("\n"))
    documents = []
    for relative in module_files(source_qmldir):
        source = os.path.join(args.sources, relative)
        if not os.path.exists(source):
            source = os.path.join(args.module, relative)
        copy = os.path.join(target, relative)
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        shutil.copyfile(source, copy)
        if relative.endswith(".qml"):
            documents.append((relative, source, copy))
    types = os.path.join(args.types, "dwel", "vorlane")
    for name in sorted(os.listdir(types)):
        if name.endswith(".qmltypes"):
            shutil.copyfile(os.path.join(types, name), os.path.join(target, name))
            lines.append("typeinfo " + name)
    # The stores' handle, a shared pointer the documents only hand on to the list models,
    # described as an opaque value.
    with open(os.path.join(target, OPAQUE_TYPES_FILE), "w", encoding="utf-8") as opaque:
        opaque.write(OPAQUE_TYPES)
    lines.append("typeinfo " + OPAQUE_TYPES_FILE)
    # The descriptions' base classes (QQuickPaintedItem, QMediaPlayer) come from the modules
    # they depend on.
    with open(os.path.join(types, "qmldir"), encoding="utf-8") as entries:
        lines += [line.rstrip("\n") for line in entries if line.startswith("depends ")]
    with open(os.path.join(target, "qmldir"), "w", encoding="utf-8") as qmldir:
        qmldir.write("\n".join(lines) + "\n")
    return documents


def other_modules(args, root):
    """The other modules of the descriptions (dwel.vorlane.controls), placed in the same tree:
    an import path that holds a folder of a module's name without its qmldir hides the module
    from qmllint."""
    base = os.path.join(args.types, "dwel", "vorlane")
    for folder, _, files in os.walk(base):
        if folder == base or "qmldir" not in files:
            continue
        copy = os.path.join(root, os.path.relpath(folder, args.types))
        os.makedirs(copy, exist_ok=True)
        for name in files:
            if name.endswith(".qmltypes"):
                shutil.copyfile(os.path.join(folder, name), os.path.join(copy, name))
        # Without "prefer": the descriptions are read from this folder, not from resources.
        with open(os.path.join(folder, "qmldir"), encoding="utf-8") as source:
            kept = [line for line in source if not line.startswith("prefer ")]
        with open(os.path.join(copy, "qmldir"), "w", encoding="utf-8") as qmldir:
            qmldir.writelines(kept)


# Qt modules whose packaged description is still in the Qt 5 form (QML type names, revision 0
# for version 1.0), which qmllint 6.4 misreads ("Cannot assign literal of type string to
# string"): the lint reads a copy in the Qt 6 form.
QT5_FORM_MODULES = ["QtWebChannel"]
QT5_TYPE_NAMES = {"string": "QString", "bool": "bool", "int": "int", "real": "double",
                  "url": "QUrl", "var": "QVariant", "date": "QDateTime"}


def repaired_qt_modules(qt_qml, root):
    for module in QT5_FORM_MODULES:
        source = os.path.join(qt_qml, module)
        if not os.path.isdir(source):
            continue
        copy = os.path.join(root, module)
        os.makedirs(copy, exist_ok=True)
        lines = []
        with open(os.path.join(source, "qmldir"), encoding="utf-8") as qmldir:
            for line in qmldir:
                if line.split(" ")[0] in ("module", "typeinfo", "depends", "import"):
                    lines.append(line)
        with open(os.path.join(copy, "qmldir"), "w", encoding="utf-8") as qmldir:
            qmldir.writelines(lines)
        for name in os.listdir(source):
            if not name.endswith(".qmltypes"):
                continue
            with open(os.path.join(source, name), encoding="utf-8") as description:
                text = description.read()
            text = re.sub(r'type: "(\w+)"',
                          lambda match: 'type: "%s"' % QT5_TYPE_NAMES.get(match.group(1),
                                                                          match.group(1)),
                          text)
            text = text.replace("exportMetaObjectRevisions: [0]", "exportMetaObjectRevisions: [256]")
            with open(os.path.join(copy, name), "w", encoding="utf-8") as description:
                description.write(text)


# Qt modules packaged without a description that their qmldir names (Debian 12 ships
# Qt5Compat.GraphicalEffects.private without its plugins.qmltypes, so every import of
# Qt5Compat.GraphicalEffects warns): the lint reads a copy of the module's tree with an empty
# description in the missing file's place. Documents use none of the private module's types.
INCOMPLETE_QT_MODULES = ["Qt5Compat/GraphicalEffects"]


def completed_qt_modules(qt_qml, root):
    for module in INCOMPLETE_QT_MODULES:
        source = os.path.join(qt_qml, module)
        if not os.path.isdir(source):
            continue
        copy = os.path.join(root, module)
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(source, copy, ignore=shutil.ignore_patterns("*.so"))
        for folder, _, files in os.walk(copy):
            if "qmldir" not in files:
                continue
            with open(os.path.join(folder, "qmldir"), encoding="utf-8") as qmldir:
                entries = [line.split() for line in qmldir]
            for entry in entries:
                if len(entry) == 2 and entry[0] == "typeinfo":
                    description = os.path.join(folder, entry[1])
                    if not os.path.exists(description):
                        with open(description, "w", encoding="utf-8") as empty:
                            empty.write("import QtQuick.tooling 1.2\nModule {}\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmllint", required=True)
    parser.add_argument("--module", required=True, help="the module's build folder (its qmldir)")
    parser.add_argument("--sources", required=True, help="the module's source folder")
    parser.add_argument("--types", required=True, help="the lint-only import folder")
    parser.add_argument("--qt-qml", required=True, help="Qt's own QML import folder")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    docs = os.path.join(args.work, "docs")
    documents = copy_module(args, os.path.join(docs, "dwel", "vorlane"))
    other_modules(args, docs)
    repaired_qt_modules(args.qt_qml, docs)
    completed_qt_modules(args.qt_qml, docs)
    if not documents:
        print("FAIL!  : qml_lint the module names no documents")
        return 1
    def lint(copies):
        result = subprocess.run([args.qmllint] + OPTIONS + ["--bare", "-I", docs, "-I", args.qt_qml] + copies,
                                capture_output=True, text=True, cwd=args.work)
        return result.returncode == 0 and not (result.stdout + result.stderr).strip(), result

    # qmllint reads the imports once per run: the documents go to it in batches, and a batch that
    # does not pass whole is linted again document by document, for each one's own findings.
    failed = 0
    for start in range(0, len(documents), BATCH):
        batch = documents[start:start + BATCH]
        if lint([copy for _, _, copy in batch])[0]:
            for relative, _, _ in batch:
                print("PASS   : qml_lint " + relative)
            continue
        for relative, source, copy in batch:
            passed, result = lint([copy])
            if passed:
                print("PASS   : qml_lint " + relative)
            else:
                failed += 1
                print("FAIL!  : qml_lint " + relative)
                print((result.stdout + result.stderr).replace(copy, source).strip())
    print("%d passed, %d failed" % (len(documents) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
