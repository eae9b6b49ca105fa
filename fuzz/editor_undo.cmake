# The tree checks of the test support report through GoogleTest's assertion results.
find_package(GTest REQUIRED)
dz_fuzz(editor_undo ${CMAKE_CURRENT_LIST_DIR}/editor_undo.cpp DEPENDS dz_test_support_editor GTest::gtest)
