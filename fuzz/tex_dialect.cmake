dz_fuzz(tex_dialect ${CMAKE_CURRENT_LIST_DIR}/tex_dialect.cpp DEPENDS dz_texdialect dz_test_support_model)
