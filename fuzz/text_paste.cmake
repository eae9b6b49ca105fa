dz_fuzz(text_paste ${CMAKE_CURRENT_LIST_DIR}/text_paste.cpp DEPENDS dz_model dz_test_support_model)
