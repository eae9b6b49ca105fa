dz_fuzz(open_document ${CMAKE_CURRENT_LIST_DIR}/open_document.cpp DEPENDS dz_app dz_test_support_editor GTest::gtest)
