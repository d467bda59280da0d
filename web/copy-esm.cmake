# SPDX-License-Identifier: GPL-3.0-or-later
# Copies a package's ES modules (FROM/*.js) to TO, with the bare import
# specifier BARE replaced by the relative PATH, for code that runs where no
# import map applies (a worker).
#   cmake -DFROM=... -DTO=... -DBARE=... -DPATH=... -P copy-esm.cmake
file(GLOB sources "${FROM}/*.js")
file(MAKE_DIRECTORY "${TO}")
foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  file(READ "${source}" text)
  string(REPLACE "'${BARE}'" "'${PATH}'" text "${text}")
  string(REPLACE "\"${BARE}\"" "\"${PATH}\"" text "${text}")
  string(REGEX REPLACE "//# sourceMappingURL=[^\n]*" "" text "${text}")
  file(WRITE "${TO}/${name}" "${text}")
endforeach()
