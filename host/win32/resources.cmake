# kestrolan_win32_resources(OUTPUT VERSION BUILD): writes the resource script with the icon,
# the manifest and the version resource, "1.0.1+5" in text and 1.0.1.5 in numbers.
function(kestrolan_win32_resources output version build)
  set(KESTROLAN_WIN32_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(KESTROLAN_VERSION_TEXT "${version}+${build}")
  string(REPLACE "." "," KESTROLAN_VERSION_COMMAS "${version},${build}")
  # The MSVC linker embeds the manifest itself (a second one would be a duplicate resource).
  if(MSVC)
    set(KESTROLAN_MANIFEST_RESOURCE "")
  else()
    set(KESTROLAN_MANIFEST_RESOURCE
        "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${KESTROLAN_WIN32_DIR}/kestrolan.manifest\"")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/kestrolan.rc.in ${output} @ONLY)
endfunction()
