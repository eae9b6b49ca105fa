dz_fuzz(style_sets ${CMAKE_CURRENT_LIST_DIR}/style_sets.cpp DEPENDS dz_dialogs dz_test_support_model)
