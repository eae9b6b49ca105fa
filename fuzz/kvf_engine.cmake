dz_fuzz(kvf_engine ${CMAKE_CURRENT_LIST_DIR}/kvf_engine.cpp DEPENDS dz_mathmlconvert)
