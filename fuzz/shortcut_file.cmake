dz_fuzz(shortcut_file ${CMAKE_CURRENT_LIST_DIR}/shortcut_file.cpp DEPENDS dz_toolwindows dz_test_support_platform)
