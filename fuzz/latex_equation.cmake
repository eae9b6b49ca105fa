dz_fuzz(latex_equation ${CMAKE_CURRENT_LIST_DIR}/latex_equation.cpp DEPENDS dz_exchange dz_test_support_model)
