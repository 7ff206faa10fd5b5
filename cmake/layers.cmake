# The headless core, one static library per layer, each linking only the
# layers below it (scripts/check-layers.sh refuses an include across a
# forbidden edge). One list for the desktop and the browser builds.
# Needs BLOCKRISE_ROOT and an interface target `blockrise_settings` (include
# folders, JSON, version) from the caller. Leaves the libraries in
# BLOCKRISE_LAYERS and all of them behind `blockrise_core`.
set(BLOCKRISE_LAYERS "")

function(blockrise_layer name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${BLOCKRISE_ROOT}/src/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC blockrise_settings ${ARGN})
  set(BLOCKRISE_LAYERS ${BLOCKRISE_LAYERS} ${name} PARENT_SCOPE)
endfunction()

blockrise_layer(blockrise_scene scene)
blockrise_layer(blockrise_platform platform)
blockrise_layer(blockrise_data data blockrise_platform blockrise_scene)
blockrise_layer(blockrise_rules rules blockrise_data blockrise_platform)
blockrise_layer(blockrise_screen screen blockrise_rules blockrise_data blockrise_platform blockrise_scene)
blockrise_layer(blockrise_board board blockrise_screen blockrise_rules blockrise_data blockrise_platform blockrise_scene)
blockrise_layer(blockrise_rewards rewards blockrise_board)
blockrise_layer(blockrise_tools tools blockrise_rewards blockrise_board)
blockrise_layer(blockrise_shell shell blockrise_tools blockrise_rewards blockrise_board)

add_library(blockrise_core INTERFACE)
target_link_libraries(blockrise_core INTERFACE blockrise_shell)
