dz_fuzz(speech_import ${CMAKE_CURRENT_LIST_DIR}/speech_import.cpp DEPENDS dz_mathmlconvert dz_model dz_test_support_model)
