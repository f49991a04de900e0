# cmake -DINPUT=<.proto> -DOUTPUT=<.proto> -DPACKAGE=<name> -P RenamePackage.cmake
# Copies a schema file under another package name.
file(READ "${INPUT}" schema)
string(REGEX REPLACE "\npackage [A-Za-z0-9_.]+;" "\npackage ${PACKAGE};" schema "${schema}")
file(WRITE "${OUTPUT}" "${schema}")
