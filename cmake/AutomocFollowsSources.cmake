# sorel_automoc(target): Qt's moc for the target, rerun when its list of
# sources changes.
#
# The moc step reruns when a file it scanned or a list file of the target's
# own folder changes. A source added from another folder's CMakeLists.txt or
# found by a glob changes neither, and its moc output would be missing from
# the link. So the target's sources are written into a list file of its
# folder, rewritten only when they change: the step rescans exactly then,
# and an up-to-date build runs no moc at all.
function(sorel_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  # At the end of the folder, when every source has been added.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL sorel_list_moc_sources ${target})")
endfunction()

function(sorel_list_moc_sources target)
  get_target_property(sources ${target} SOURCES)
  list(JOIN sources "\n# " listed)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc_sources.cmake")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "# The sources of ${target}, read so that its moc step follows them.\n# ${listed}\n" @ONLY)
  include("${list_file}")
endfunction()
