dz_fuzz(mathml_import ${CMAKE_CURRENT_LIST_DIR}/mathml_import.cpp DEPENDS dz_mathmlconvert dz_model dz_test_support_model)
target_compile_definitions(fuzz_mathml_import PRIVATE DZ_DTD_FOLDER="${CMAKE_SOURCE_DIR}/resources/dtd")
