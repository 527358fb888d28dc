# The resource package: tools/pack archives every asset, generated first, then authored, into
# ${CMAKE_BINARY_DIR}/Velmora.pak (the file package and updatable builds read).
#
# The rule is added at the end of configuration so that it depends on the outputs of every
# other asset rule, whatever order the rule files are read in.
set(VELMORA_PACKAGE_FILE ${CMAKE_BINARY_DIR}/Velmora.pak)

# Which resource mode the game starts in when --resource-mode is not given: editor for
# development builds, package for release builds (what an installed game uses).
if(NOT DEFINED VELMORA_RESOURCE_MODE)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(_velmora_default_mode package)
  else()
    set(_velmora_default_mode editor)
  endif()
  set(VELMORA_RESOURCE_MODE ${_velmora_default_mode} CACHE STRING "Default resource mode: editor, package or updatable")
endif()
set_property(CACHE VELMORA_RESOURCE_MODE PROPERTY STRINGS editor package updatable)
target_compile_definitions(velmora_game PUBLIC
  VELMORA_DEFAULT_RESOURCE_MODE="${VELMORA_RESOURCE_MODE}"
  VELMORA_PACKAGE_FILE="${VELMORA_PACKAGE_FILE}")

function(_velmora_add_package_rule)
  file(GLOB_RECURSE _authored CONFIGURE_DEPENDS ${VELMORA_SOURCE_ASSETS}/*)
  add_custom_command(
    OUTPUT ${VELMORA_PACKAGE_FILE}
    COMMAND $<TARGET_FILE:pack> ${VELMORA_PACKAGE_FILE} ${VELMORA_GENERATED_ASSETS} ${VELMORA_SOURCE_ASSETS}
    DEPENDS pack ${VELMORA_ASSET_OUTPUTS} ${_authored}
    COMMENT "Packing the game's resources"
    VERBATIM)
  add_custom_target(velmora_package ALL DEPENDS ${VELMORA_PACKAGE_FILE})
  add_dependencies(velmora_package velmora_assets)
  add_dependencies(velmora velmora_package)
endfunction()
cmake_language(DEFER CALL _velmora_add_package_rule)
