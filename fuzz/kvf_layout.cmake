dz_fuzz(kvf_layout ${CMAKE_CURRENT_LIST_DIR}/kvf_layout.cpp DEPENDS dz_layout dz_model dz_test_support_layout)
