# Data tables: every assets/DataTables/<Name>.txt is compiled by tablec into
# ${VELMORA_GENERATED_ASSETS}/DataTables/<Name>.bytes, the form the game loads.
file(GLOB VELMORA_TABLE_SOURCES CONFIGURE_DEPENDS ${VELMORA_SOURCE_ASSETS}/DataTables/*.txt)
foreach(table_source IN LISTS VELMORA_TABLE_SOURCES)
  get_filename_component(table_name ${table_source} NAME_WE)
  set(table_output ${VELMORA_GENERATED_ASSETS}/DataTables/${table_name}.bytes)
  add_custom_command(
    OUTPUT ${table_output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_GENERATED_ASSETS}/DataTables
    COMMAND $<TARGET_FILE:tablec> ${table_source} ${table_output} --row ${table_name}
    DEPENDS ${table_source} tablec
    COMMENT "Compiling data table ${table_name}"
    VERBATIM)
  list(APPEND VELMORA_ASSET_OUTPUTS ${table_output})
endforeach()
