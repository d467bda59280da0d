# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the built site's service worker: the page's src/sw.js with the list of
# the site's files, which the worker keeps for offline use, and a version drawn
# from their contents, so that browsers take the new worker (and its new list)
# whenever any file of the site changes. Run by web/CMakeLists.txt once the
# site is complete:
#   cmake -DSITE=DIR -DSOURCE=src/sw.js -P sw-files.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(names "\"./\"")
set(digests "")
foreach(file IN LISTS files)
  # The names go into a script as they are, and into URLs unencoded.
  if(NOT file MATCHES "^[A-Za-z0-9._/@+-]+$")
    message(FATAL_ERROR "sw-files.cmake: the site's file \"${file}\" needs a plainer name")
  endif()
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND names ",\n  \"${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

file(READ "${SOURCE}" worker)
set(blank "const SITE_FILES = []; // written by the build\nconst SITE_VERSION = 'unbuilt';\n")
string(FIND "${worker}" "${blank}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "sw-files.cmake: ${SOURCE} lacks the lines it fills in:\n${blank}")
endif()
list(LENGTH files count)
string(REPLACE "${blank}" "const SITE_FILES = [${names}]; // ${count} files and the site's address, written by the build\nconst SITE_VERSION = '${version}';\n" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")
