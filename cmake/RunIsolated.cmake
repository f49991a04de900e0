# Runs TEST_PROGRAM (with the argument TEST_CLASS, when given) with a fresh HOME and XDG folders
# under TEST_HOME and a fresh TMPDIR of its own.
file(REMOVE_RECURSE "${TEST_HOME}")
foreach(dir home config data cache runtime)
    file(MAKE_DIRECTORY "${TEST_HOME}/${dir}")
endforeach()
# TMPDIR is kept short whatever the build folder's path: sockets made in it (Chromium's singleton
# socket among them) hold at most 107 bytes of path, and a test that cannot make one skips.
string(MD5 tmp_key "${TEST_HOME}")
string(SUBSTRING "${tmp_key}" 0 12 tmp_key)
set(tmp "/tmp/vorlane-test-${tmp_key}")
file(REMOVE_RECURSE "${tmp}")
file(MAKE_DIRECTORY "${tmp}")
file(CHMOD "${TEST_HOME}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(ENV{HOME} "${TEST_HOME}/home")
set(ENV{XDG_CONFIG_HOME} "${TEST_HOME}/config")
set(ENV{XDG_DATA_HOME} "${TEST_HOME}/data")
set(ENV{XDG_CACHE_HOME} "${TEST_HOME}/cache")
set(ENV{XDG_RUNTIME_DIR} "${TEST_HOME}/runtime")
set(ENV{TMPDIR} "${tmp}")
# The corrected clock asks a port on this machine where no NTP server listens: no test reaches
# anything off the machine.
set(ENV{VORLANE_NTP_HOST} "127.0.0.1")
set(ENV{VORLANE_NTP_PORT} "9")

execute_process(COMMAND "${TEST_PROGRAM}" ${TEST_CLASS} RESULT_VARIABLE result)
# A failed test's folders stay for a look: what it kept of its programs is in there.
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} ${TEST_CLASS} failed: ${result}; its TMPDIR stays: ${tmp}")
endif()
file(REMOVE_RECURSE "${tmp}")
