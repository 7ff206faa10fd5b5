# The headless core's sources, one list for the desktop and the browser builds.
# Globbed, so game code added later is picked up. Needs BLOCKRISE_ROOT.
file(GLOB BLOCKRISE_CORE_SOURCES CONFIGURE_DEPENDS
  ${BLOCKRISE_ROOT}/src/scene/*.cpp ${BLOCKRISE_ROOT}/src/data/*.cpp
  ${BLOCKRISE_ROOT}/src/board/*.cpp ${BLOCKRISE_ROOT}/src/tools/*.cpp
  ${BLOCKRISE_ROOT}/src/rewards/*.cpp ${BLOCKRISE_ROOT}/src/shell/*.cpp
  ${BLOCKRISE_ROOT}/src/platform/*.cpp)
