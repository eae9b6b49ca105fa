dz_fuzz(eqn_nodes ${CMAKE_CURRENT_LIST_DIR}/eqn_nodes.cpp DEPENDS dz_model dz_test_support_model)
