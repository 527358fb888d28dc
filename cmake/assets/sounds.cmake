# The game's sounds, synthesised by tools/soundgen into ${VELMORA_GENERATED_ASSETS}/Audio.
target_link_libraries(soundgen PRIVATE ogg)

set(_velmora_sound_dir ${VELMORA_GENERATED_ASSETS}/Audio)
set(_velmora_sounds
  UISound/btn_click
  Sound/camera Sound/engine Sound/engine_turbo Sound/coin Sound/fuel Sound/dead
  Sound/text_popup Sound/fireworks Sound/upgrade
  Music/bgm_menu Music/bgm_battle)
set(_velmora_sound_files "")
foreach(s IN LISTS _velmora_sounds)
  list(APPEND _velmora_sound_files ${_velmora_sound_dir}/${s}.ogg)
endforeach()

add_custom_command(
  OUTPUT ${_velmora_sound_files}
  COMMAND soundgen ${_velmora_sound_dir}
  DEPENDS soundgen
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
list(APPEND VELMORA_ASSET_OUTPUTS ${_velmora_sound_files})
