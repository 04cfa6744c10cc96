# Runs scripts/install-deps.sh and install-deps-arm.sh on a machine where
# every package they name is installed, as stand-ins for dpkg and apt tell
# them, and checks that each says so: a run that installs nothing must not
# look like a step that was skipped. apt-get must not be called. The README
# must quote what install-deps.sh then says (npm is there by then, Node.js's
# own or the one it installed) and name as many packages as it lists where
# no npm is.
#   cmake -DSOURCE=dir -DWORK=dir -P InstallDepsTest.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
set(bin ${WORK}/bin)
file(MAKE_DIRECTORY ${bin})
# dpkg-query -W -f=FORMAT NAME[:ARCH]...: each one installed.
file(WRITE ${bin}/dpkg-query [[#!/bin/sh
shift 2
for p; do
  case $p in *:*) echo "${p%%:*} ${p#*:} installed" ;; *) echo "$p amd64 installed" ;; esac
done
]])
file(WRITE ${bin}/dpkg [[#!/bin/sh
case $1 in --print-architecture) echo amd64 ;; --print-foreign-architectures) echo armhf ;; esac
]])
file(WRITE ${bin}/apt-get "#!/bin/sh\necho \"apt-get was called: $*\" >&2\nexit 1\n")
file(WRITE ${bin}/sudo "#!/bin/sh\nexec \"$@\"\n")
file(WRITE ${bin}/npm "#!/bin/sh\n")
file(CHMOD ${bin}/dpkg-query ${bin}/dpkg ${bin}/apt-get ${bin}/sudo ${bin}/npm
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
# A PATH of the stand-ins and what the script runs besides, without npm.
set(bare ${WORK}/bare)
file(MAKE_DIRECTORY ${bare})
foreach(program id awk dirname)
  find_program(found_${program} ${program} REQUIRED)
  file(CREATE_LINK ${found_${program}} ${bare}/${program} SYMBOLIC)
endforeach()
foreach(program dpkg-query dpkg apt-get sudo)
  file(CREATE_LINK ${bin}/${program} ${bare}/${program} SYMBOLIC)
endforeach()
find_program(shell sh REQUIRED)
set(path "$ENV{PATH}")
set(ENV{PATH} "${bare}")
execute_process(COMMAND ${shell} ${SOURCE}/scripts/install-deps.sh RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^install-deps.sh: all ([1-9][0-9]*) packages are installed; nothing to install\n$")
  message(FATAL_ERROR "install-deps.sh without npm exited ${rc} and printed:\n${out}${err}")
endif()
set(named ${CMAKE_MATCH_1})
set(ENV{PATH} "${bin}:${path}")
foreach(script install-deps.sh install-deps-arm.sh)
  execute_process(COMMAND sh ${SOURCE}/scripts/${script} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${script}: all [1-9][0-9]* packages are installed; nothing to install\n$")
    message(FATAL_ERROR "${script} with everything installed exited ${rc} and printed:\n${out}${err}")
  endif()
  message("${out}")
  set(said_${script} "${out}")
endforeach()

file(READ ${SOURCE}/README.md readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
string(STRIP "${said_install-deps.sh}" said)
string(FIND "${readme}" "`${said}`" quoted)
string(FIND "${readme}" " names ${named} packages" names)
if(quoted EQUAL -1 OR names EQUAL -1)
  message(FATAL_ERROR "the README does not quote \"${said}\" or does not say that install-deps.sh names ${named} packages")
endif()

# Where packages are missing, every apt-get waits for dpkg's lock, which
# another apt (a fresh machine's own upgrade) may hold, rather than fail.
set(none ${WORK}/none)
file(MAKE_DIRECTORY ${none})
file(WRITE ${none}/dpkg-query "#!/bin/sh\n")
file(WRITE ${none}/apt-get "#!/bin/sh\necho \"$*\" >>${WORK}/apt-get.calls\n")
file(CHMOD ${none}/dpkg-query ${none}/apt-get PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${none}:${bin}:${path}")
foreach(script install-deps.sh install-deps-arm.sh)
  file(REMOVE ${WORK}/apt-get.calls)
  execute_process(COMMAND sh ${SOURCE}/scripts/${script} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(calls "apt-get never called")
  if(EXISTS ${WORK}/apt-get.calls)
    file(STRINGS ${WORK}/apt-get.calls calls)
    list(FILTER calls EXCLUDE REGEX "(^| )-o DPkg::Lock::Timeout=600( |$)")
  endif()
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${script}: installing " OR calls)
    message(FATAL_ERROR "${script} with packages missing exited ${rc}, printed:\n${out}${err}\nand called apt-get without waiting for the lock: ${calls}")
  endif()
endforeach()
