# Runs scripts/install-deps.sh and install-deps-arm.sh on a machine where
# every package they name is installed, as stand-ins for dpkg and apt tell
# them, and checks that each says so: a run that installs nothing must not
# look like a step that was skipped. apt-get must not be called.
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
file(CHMOD ${bin}/dpkg-query ${bin}/dpkg ${bin}/apt-get ${bin}/sudo
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
set(ENV{PATH} "${bin}:$ENV{PATH}")
foreach(script install-deps.sh install-deps-arm.sh)
  execute_process(COMMAND sh ${SOURCE}/scripts/${script} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${script}: all [1-9][0-9]* packages are installed; nothing to install\n$")
    message(FATAL_ERROR "${script} with everything installed exited ${rc} and printed:\n${out}${err}")
  endif()
  message("${out}")
endforeach()
