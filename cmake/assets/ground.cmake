# Fixed road segments "Env/Map_{id}/Ground_{n}.json", drawn by tools/groundgen.
# One entry per map: id, number of fixed segments, bridge gap between them (maps with bridges),
# hill amplitude. The segment counts must match the MapConfig table (groundgen checks); the last
# segment of each map ends on that table's height formula.
set(VELMORA_GROUND_MAPS
  "1:2:0:2"
  "2:3:0:2.5"
  "3:2:0:1.5"
  "4:3:10:2"
  "5:3:0:3")

set(_ground_outputs "")
set(_ground_args "")
foreach(spec IN LISTS VELMORA_GROUND_MAPS)
  string(REPLACE ":" ";" _parts "${spec}")
  list(GET _parts 0 _id)
  list(GET _parts 1 _count)
  foreach(n RANGE 1 ${_count})
    list(APPEND _ground_outputs ${VELMORA_GENERATED_ASSETS}/Env/Map_${_id}/Ground_${n}.json)
  endforeach()
  list(APPEND _ground_args --map ${spec})
endforeach()

add_custom_command(
  OUTPUT ${_ground_outputs}
  COMMAND groundgen --out ${VELMORA_GENERATED_ASSETS} --map-config ${VELMORA_SOURCE_ASSETS}/DataTables/MapConfig.txt
          ${_ground_args}
  DEPENDS groundgen ${CMAKE_CURRENT_LIST_FILE} ${VELMORA_SOURCE_ASSETS}/DataTables/MapConfig.txt
  COMMENT "Drawing the fixed road segments"
  VERBATIM)
list(APPEND VELMORA_ASSET_OUTPUTS ${_ground_outputs})
