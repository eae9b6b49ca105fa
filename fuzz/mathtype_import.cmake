dz_fuzz(mathtype_import ${CMAKE_CURRENT_LIST_DIR}/mathtype_import.cpp DEPENDS dz_mathmlconvert dz_model dz_test_support_model)
