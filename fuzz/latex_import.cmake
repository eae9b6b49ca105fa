dz_fuzz(latex_import ${CMAKE_CURRENT_LIST_DIR}/latex_import.cpp DEPENDS dz_mathmlconvert dz_model dz_test_support_model)
