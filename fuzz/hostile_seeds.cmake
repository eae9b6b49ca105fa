# The hostile inputs of tests/support/HostileInputs.h written as seeds, one
# folder per target under build-fuzz/fuzz/hostile/, each time they are built:
# a second corpus folder for the targets whose inputs' size matters.
add_executable(hostile_seeds ${CMAKE_CURRENT_LIST_DIR}/hostile_seeds.cpp)
target_link_libraries(hostile_seeds PRIVATE dz_test_support_platform)
add_custom_command(TARGET hostile_seeds POST_BUILD
  COMMAND hostile_seeds ${CMAKE_CURRENT_BINARY_DIR}/hostile
  COMMENT "Writing the hostile seeds")
