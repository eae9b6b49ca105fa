dz_fuzz(texdialect_write ${CMAKE_CURRENT_LIST_DIR}/texdialect_write.cpp DEPENDS dz_texdialect dz_test_support_model)
