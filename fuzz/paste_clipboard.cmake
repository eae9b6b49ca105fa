# The tree checks of the test support report through GoogleTest's assertion results.
find_package(GTest REQUIRED)
dz_fuzz(paste_clipboard ${CMAKE_CURRENT_LIST_DIR}/paste_clipboard.cpp DEPENDS dz_test_support_editor GTest::gtest)
