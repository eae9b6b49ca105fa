dz_fuzz(clip_folder ${CMAKE_CURRENT_LIST_DIR}/clip_folder.cpp DEPENDS dz_toolwindows dz_test_support_platform)
