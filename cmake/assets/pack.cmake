# The resource package: tools/pack archives every asset, generated first, then authored, into
# ${CMAKE_BINARY_DIR}/Velmora.pak (the file package and updatable builds read).
#
# The rule is added at the end of configuration so that it depends on the outputs of every
# other asset rule, whatever order the rule files are read in.
set(VELMORA_PACKAGE_FILE ${CMAKE_BINARY_DIR}/Velmora.pak)

# Which resource mode the game starts in when --resource-mode is not given. Development builds
# read the asset folders; an installed game always reads the package installed beside it.
set(VELMORA_RESOURCE_MODE editor CACHE STRING "Default resource mode: editor, package or updatable")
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
