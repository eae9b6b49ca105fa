dz_fuzz(kvf_content ${CMAKE_CURRENT_LIST_DIR}/kvf_content.cpp DEPENDS dz_model dz_test_support_model)
