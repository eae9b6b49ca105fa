dz_fuzz(mathml_import ${CMAKE_CURRENT_LIST_DIR}/mathml_import.cpp DEPENDS dz_mathmlconvert dz_model dz_test_support_model)
